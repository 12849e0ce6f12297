// The whole program: start-up, the main loop, shutdown and the hand-over to
// the console's launcher.
#include <cstdio>

#include "app/app.h"
#include "app/replay_world.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "platform/quit_signals.h"
#include "platform/replay.h"
#include "platform/shown_bytes.h"
#include "shell/options.h"
#include "shell/shell.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"

static bool quitWasRequested() { return quitRequested != 0; }
#endif

// The exit statuses that --help tells (STATUS_MISUSED is the command line's).
enum : int { STATUS_ENDED = 0, STATUS_CANNOT_START = 1, STATUS_REPLAY_STOPPED = 3 };

// The language list is read while static objects are built, so the move to
// the game's directory has to come before them; the folder the player
// started in is kept, for the paths they give.
__attribute__((constructor(101))) static void enterGameDirectory() { platformEnterGameDirectory(); }

// Without its pictures, sounds and texts a desktop game would show a black
// window; the console's game goes on and skips what is missing.
static bool gameDataFound() {
    const GameDataSearch& search = platformGameData();
    if (search.place != DATA_NOT_FOUND) return true;
    fprintf(stderr, "brakkal2: the game's data (the directories data and lang) is not in any of:\n");
    for (const std::string& dir : search.searched) fprintf(stderr, "  %s\n", platformShownBytes(dir).c_str());
#ifdef BRAKKAL2_CONSOLE
    return true;
#else
    return false;
#endif
}

// A session of its own keeps the player's files; without a home folder that
// needs a private one (a replay plays on a private copy anyway).
static bool playerFilesReady() {
#ifdef BRAKKAL2_CONSOLE
    return true;
#else
    return !options.replayPath.empty() || platformPersonalDataReady();
#endif
}

static bool openSession() {
    bool replay = !options.replayPath.empty();
    const std::string& given = replay ? options.replayPath : options.recordPath;
    if (!startSessionRecording()) {
        const std::string& why = platformReplayError().empty() ? replayWorldError() : platformReplayError();
        fprintf(stderr, "brakkal2: cannot %s %s: %s\n", replay ? "play the replay" : "record to",
                platformShownBytes(given).c_str(), platformShownBytes(why).c_str());
        return false;
    }
    for (const std::string& warning : platformReplayWarnings())
        fprintf(stderr, "brakkal2: %s: %s\n", platformShownBytes(given).c_str(), warning.c_str());
    return true;
}

// The end of a session: the replay's report, the saves, the launcher. The
// exit status, when the launcher does not take over.
static int finishGame() {
    bool replayStopped = finishSessionRecording();
    shutDownGame();
    // A replay's private card and score table go once the game has saved.
    leaveReplayWorld();
    int status = platformRunLauncher();
    return replayStopped ? STATUS_REPLAY_STOPPED : status;
}

// Returns the process's exit status, when the launcher does not take over.
static int runGame(int argc, char** argv) {
    readCommandLine(argc, argv);
    if (!options.error.empty()) {
        fprintf(stderr, "brakkal2: %s (see brakkal2 --help)\n", options.error.c_str());
        return STATUS_MISUSED;
    }
    if (options.help || options.version) {
        options.help ? printUsage() : printVersion();
        return STATUS_ENDED;
    }
    if (!gameDataFound() || !playerFilesReady()) return STATUS_CANNOT_START;
    // From here on a signal ends the session the way the menu's exit does.
    platformCatchQuitSignals();
    if (!openSession()) return STATUS_CANNOT_START;
    if (!startGame(argc, argv)) {
        // A recording of a game that never started is no recording.
        platformFinishRecording();
        platformStopReplay();
        leaveReplayWorld();
#ifdef BRAKKAL2_CONSOLE
        // Silent, with the status the console's launcher expects.
        return STATUS_ENDED;
#else
        return STATUS_CANNOT_START;
#endif
    }
#ifdef __EMSCRIPTEN__
    platformRunBrowserLoop(runFrame, quitWasRequested, finishGame);
#else
    runMainLoop();
    return finishGame();
#endif
}

int main(int argc, char** argv) { return runGame(argc, argv); }
