// State that every screen shares, and the program's start, loop and end.
#pragma once
#include <cstdint>

struct SDL_Surface;
struct _SDL_Joystick;
struct _TTF_Font;

// The top-level screen; its handler runs once per frame.
typedef int32_t ScreenState;
enum : ScreenState {
    SCREEN_SPLASH = 0,
    SCREEN_MENU = 1,
    SCREEN_PLAY = 2,
    SCREEN_PAUSE = 3,
    SCREEN_ACHIEVEMENTS = 4
};

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;
constexpr int SCREEN_BPP = 16;
constexpr uint32_t FRAME_MS = 16;
constexpr const char* GAME_CAPTION = "Brakkal 2";

extern ScreenState screenState;
extern int32_t quitRequested;
// The game's picture, 320×240 at 16 bits: every screen and the overlay draw
// into it. It stays the same surface from start-up to shutdown.
extern SDL_Surface* screen;
extern _SDL_Joystick* joystick;
extern _TTF_Font* uiFont;
extern int32_t masterVolume;
extern uint32_t fullscreenRequested;
extern int32_t scanlinesRequested;

// The whole program: start-up, the main loop, shutdown and the hand-over to
// the launcher. Returns the process's exit status.
int runGame(int argc, char** argv);

// The pieces of runGame, in the order it runs them, so that tests can drive
// them frame by frame. startGame returns false when SDL, the video mode or
// the buttons cannot be set up.
void readCommandLine(int argc, char** argv);
// Starts the replay or the recording that the options ask for, before
// anything reads the clock; false when its file cannot be used.
bool startSessionRecording();
bool startGame(int argc, char** argv);
void runFrame();  // one turn of the main loop
void runMainLoop();
void shutDownGame();  // everything of the shutdown but the launcher

// How long the main loop sleeps after a frame whose work took `elapsed`
// milliseconds; 0 means no sleep.
uint32_t frameWait(uint32_t elapsed);
