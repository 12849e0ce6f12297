#include "shell/options.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/controls.h"
#include "shell/shell.h"

GameOptions options;

// The console's game compared every argument with its two words, the
// program's name and an option's value included: so do we.
static void readConsoleWord(const char* arg) {
    if (strcmp(arg, "-fullscreen") == 0) fullscreenRequested = SDL_FULLSCREEN;
    if (strcmp(arg, "-scanlines") == 0) scanlinesRequested = 1;
}

static const char* valueAfter(int& i, int argc, char** argv) {
    if (i + 1 >= argc) return nullptr;
    const char* value = argv[++i];
    readConsoleWord(value);
    return value;
}

void readCommandLine(int argc, char** argv) {
    options = GameOptions();
    if (argc > 0) readConsoleWord(argv[0]);
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        readConsoleWord(arg);
        if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            options.help = true;
        } else if (strcmp(arg, "--version") == 0) {
            options.version = true;
        } else if (strcmp(arg, "--scale") == 0) {
            if (const char* value = valueAfter(i, argc, argv)) options.scale = atoi(value);
        } else if (strcmp(arg, "--record") == 0) {
            if (const char* value = valueAfter(i, argc, argv)) options.recordPath = value;
        } else if (strcmp(arg, "--replay") == 0) {
            if (const char* value = valueAfter(i, argc, argv)) options.replayPath = value;
        } else if (strcmp(arg, "--fast") == 0) {
            options.fast = true;
        }
    }
    if (options.scale < 0 || options.scale > 8) options.scale = 0;
}

static void printControls() {
#ifdef BRAKKAL2_CONSOLE
    printf("Controls: the console's buttons.\n");
#else
    printf(
        "Controls (console button: keys; pad):\n"
        "  directions       arrows, keypad 1-4 and 6-9; the pad's hat and left stick\n"
        "  A                Space, A; pad button 0 (jump, choose)\n"
        "  B, X, Y          B, X, Y; pad buttons 1, 2, 3 (jump)\n"
        "  Start            Return, P; pad button 7 or 9 (pause, resume)\n"
        "  Select           Escape, Backspace; pad button 6 or 8 (leave a paused game)\n"
        "  L                Q; pad button 4\n"
        "  R                E, Tab; pad button 5 (the menu's achievements)\n"
        "  Volume up, down  + and -\n"
        "Alt+Enter switches full screen, F12 saves a screenshot.\n"
        "The file %s changes keys and pad\n"
        "buttons, a line each, for example \"key j a\" or \"pad 11 start\" (see README.md).\n",
        controlsFilePath().c_str());
#endif
}

void printUsage() {
    printf(
        "Usage: brakkal2 [options]\n"
        "\n"
        "Climb the heap of falling rocks to the exit.\n"
        "\n"
        "Options:\n"
        "  -fullscreen      play full screen, scaled by whole numbers\n"
        "  -scanlines       a 640x480 window with scan lines\n"
        "  --scale N        a window N times 320x240 (2 or 3 for large screens)\n"
        "  --record FILE    record a replay of this session\n"
        "  --replay FILE    play a recorded session back on a private copy of the\n"
        "                   card and score table it was recorded with\n"
        "  --fast           with --replay: no waiting between frames\n"
        "  --help           show this help\n"
        "  --version        show the version\n"
        "\n");
    printControls();
    printf("\nBRAKKAL2_CARD names the directory that stands for the console's SD card.\n");
}

void printVersion() { printf("Brakkal 2 %s\n", BRAKKAL2_VERSION); }
