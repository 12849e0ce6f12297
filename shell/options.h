// The desktop's command-line options, beside the console's "-fullscreen" and
// "-scanlines" (which readCommandLine reads).
#pragma once
#include <string>

struct GameOptions {
    bool help = false;
    bool version = false;
    int scale = 0;            // window scale; 0 = the default
    std::string recordPath;   // --record FILE
    std::string replayPath;   // --replay FILE
    bool fast = false;        // --fast: replay without waiting
};

extern GameOptions options;

// The console's "-fullscreen" and "-scanlines", compared with every
// argument, the program's name included.
void readCommandLine(int argc, char** argv);

// Reads the options; unknown arguments are ignored, as the console's game
// always did.
void readOptions(int argc, char** argv);

void printUsage();
void printVersion();
