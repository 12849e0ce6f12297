// The program: start-up, the main loop with its screen handlers, shutdown
// and the hand-over to the launcher.
#pragma once
#include <cstdint>

// The pieces of the program (app/main.cpp), in the order it runs them; the
// tests, the benchmark and the bot drive them frame by frame. startGame
// returns false when SDL, the video mode or the buttons cannot be set up.
// Starts the replay or the recording that the options ask for, before
// anything reads the clock; false when its file cannot be used.
bool startSessionRecording();
// Ends them: the replay's report printed, the recording finished and in
// place. True when a replay was stopped before its recorded end.
bool finishSessionRecording();
bool startGame(int argc, char** argv);
// The first frame's time stamp: the main loop paces its frames from here.
void startFramePacing();
void runFrame();  // one turn of the main loop
void runMainLoop();
void shutDownGame();  // everything of the shutdown but the launcher

// How long the main loop sleeps after a frame whose work took `elapsed`
// milliseconds; 0 means no sleep.
uint32_t frameWait(uint32_t elapsed);
