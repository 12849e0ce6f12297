/*
 * Turns the command line into `options` and the two console flags, and prints the help and version
 * texts. readCommandLine walks the arguments once; an option that needs a value gets it from
 * valueAfter, which moves the walk on, and passes it to readScale or readFileValue. Faults do not
 * stop the walk: refuse keeps the first message in `options.error`, and acting on it is left to
 * the caller.
 */
#include "shell/options.h"

#include <SDL/SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/controls.h"
#include "platform/presentation_layout.h"
#include "platform/shown_bytes.h"
#include "shell/shell.h"

// A scale of 0 or an empty path means the option was not given; requestedWindowScale and runGame
// rely on that.
GameOptions options;

// The console's game compared every argument with its two words, the
// program's name and an option's value included: so do we.
static void readConsoleWord(const char* arg) {
    // Holds SDL's own flag value, though openDisplay only asks whether it is non-zero.
    if (strcmp(arg, "-fullscreen") == 0) fullscreenRequested = SDL_FULLSCREEN;
    if (strcmp(arg, "-scanlines") == 0) scanlinesRequested = 1;
}

// The first fault of the command line is the one told.
static void refuse(const std::string& message) {
    if (options.error.empty()) options.error = message;
}

// `i` is the caller's loop index, moved on so that the value is not read as an option too: in
// "--scale 3 --fast" it goes from 1 to 2, and the loop resumes at "--fast". The value may look
// like an option itself: "--record --fast" records to a file named "--fast". Null means the line
// ended first, and the fault is already noted.
static const char* valueAfter(int& i, int argc, char** argv) {
    if (i + 1 >= argc) {
        refuse(std::string(argv[i]) + " needs a value");
        return nullptr;
    }
    const char* value = argv[++i];
    // The main loop skips this argument, so it is compared with the console's words here:
    // "--record -scanlines" names a file and turns scan lines on as well.
    readConsoleWord(value);
    return value;
}

static void readFileValue(const char* option, const char* value, std::string& into) {
    if (!value) return;
    // An empty path would look the same as an option never given, so it has to be told as a fault.
    if (!*value) refuse(std::string(option) + " needs a file name, not an empty one");
    into = value;
}

// A whole number from 1 to MAX_WINDOW_SCALE, nothing before or after it.
static void readScale(const char* value) {
    if (!value) return;
    char* end = nullptr;
    errno = 0;
    long scale = strtol(value, &end, 10);
    // strtol alone would accept " 3" and "+3", so the first character must be a digit, which also
    // rules out an empty value. In "3x" `end` stops at the x, and errno catches a number too big
    // for a long.
    bool whole = *value >= '0' && *value <= '9' && *end == '\0' && errno == 0;
    if (!whole || scale < 1 || scale > MAX_WINDOW_SCALE) {
        refuse("--scale needs a whole number from 1 to " + std::to_string(MAX_WINDOW_SCALE) + ", not \"" +
               platformShownBytes(value) + "\"");
        return;
    }
    // Reached only within the range, so the narrowing to int loses nothing. A refused value leaves
    // the earlier scale, and of two good ones the last counts.
    options.scale = int(scale);
}

void readCommandLine(int argc, char** argv) {
    // Values from an earlier call are dropped, but the console's two flags stay set.
    options = GameOptions();
    // The loop starts at 1, so the program's name gets its comparison here, if there is one.
    if (argc > 0) readConsoleWord(argv[0]);
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        // Comes before the chain of options, which has no branch for the console's words and
        // passes over them like unknown arguments.
        readConsoleWord(arg);
        if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            options.help = true;
        } else if (strcmp(arg, "--version") == 0) {
            options.version = true;
        } else if (strcmp(arg, "--scale") == 0) {
            readScale(valueAfter(i, argc, argv));
        } else if (strcmp(arg, "--record") == 0) {
            readFileValue(arg, valueAfter(i, argc, argv), options.recordPath);
        } else if (strcmp(arg, "--replay") == 0) {
            readFileValue(arg, valueAfter(i, argc, argv), options.replayPath);
        } else if (strcmp(arg, "--fast") == 0) {
            options.fast = true;
        }
    }
#ifdef BRAKKAL2_CONSOLE
    // The console's launcher passes no options; what it cannot use it ignores.
    options.error.clear();
#endif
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

// The text is printf's format, so a percent sign in it has to be doubled. The scale's range is
// written out here, while readScale takes it from MAX_WINDOW_SCALE: change both together.
void printUsage() {
    printf(
        "Usage: brakkal2 [options]\n"
        "\n"
        "Climb the heap of falling rocks to the exit.\n"
        "\n"
        "Options:\n"
        "  -fullscreen      play full screen, scaled by whole numbers\n"
        "  -scanlines       scan lines, in a window of at least 640x480\n"
        "  --scale N        a window N times 320x240, N from 1 to 8 (by default the\n"
        "                   largest that fits in two thirds of the desktop)\n"
        "  --record FILE    record a replay of this session\n"
        "  --replay FILE    play a recorded session back on a private copy of the\n"
        "                   card and score table it was recorded with\n"
        "  --fast           with --replay: no waiting between frames\n"
        "  --help           show this help\n"
        "  --version        show the version\n"
        "Other arguments are ignored, as the console's game always did; an option\n"
        "above that lacks its value, or has one it cannot use, is an error.\n"
        "Relative paths, here and in BRAKKAL2_CARD, are taken from the folder the\n"
        "game is started in.\n"
        "\n"
        "Exit status: 0 when the game ends (its window closed, the menu's exit, or\n"
        "a signal: HUP, INT, QUIT or TERM end it as the menu's exit does); 1 when\n"
        "it cannot start; 2 for a faulty command line; 3 when a replay is stopped\n"
        "before its recorded end.\n"
        "\n");
    printControls();
    printf("\nBRAKKAL2_CARD names the directory that stands for the console's SD card.\n");
}

void printVersion() { printf("Brakkal 2 %s\n", BRAKKAL2_VERSION); }
