// The command line: the console's "-fullscreen" and "-scanlines", and the
// desktop's options, read by one parser.
#pragma once
#include <string>

struct GameOptions {
    bool help = false;
    bool version = false;
    int scale = 0;            // window scale; 0 = the default
    std::string recordPath;   // --record FILE
    std::string replayPath;   // --replay FILE
    bool fast = false;        // --fast: replay without waiting
    std::string error;        // on a desktop, what is wrong with the command line
};

// The exit status of a command line the game cannot use.
constexpr int STATUS_MISUSED = 2;

extern GameOptions options;

// Reads the whole command line: `options` anew, and the console's
// "-fullscreen" and "-scanlines" into `fullscreenRequested` and
// `scanlinesRequested` (set, never cleared), compared with every argument,
// the program's name included. Unknown arguments are ignored, as the
// console's game always did. On a desktop an option of the game without its
// value, or with one it cannot use, sets `options.error` to a one-line
// message naming it (its bytes shown safely).
void readCommandLine(int argc, char** argv);

void printUsage();
void printVersion();
