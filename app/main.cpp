// The whole program: start-up, the main loop, shutdown and the hand-over to
// the console's launcher.
#include <cstdio>

#include "app/app.h"
#include "app/replay_report.h"
#include "app/replay_world.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "platform/replay.h"
#include "shell/options.h"
#include "shell/shell.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"

static bool quitWasRequested() { return quitRequested != 0; }
#endif

// The language list is read while static objects are built, so the move to
// the game's directory has to come before them.
__attribute__((constructor(101))) static void enterGameDirectory() { platformEnterGameDirectory(); }

// Without its pictures, sounds and texts a desktop game would show a black
// window; the console's game goes on and skips what is missing.
static bool gameDataFound() {
    const GameDataSearch& search = platformGameData();
    if (search.place != DATA_NOT_FOUND) return true;
    fprintf(stderr, "brakkal2: the game's data (the directories data and lang) is not in any of:\n");
    for (const std::string& dir : search.searched) fprintf(stderr, "  %s\n", dir.c_str());
#ifdef BRAKKAL2_CONSOLE
    return true;
#else
    return false;
#endif
}

static bool openSession() {
    bool replay = !options.replayPath.empty();
    if (!startSessionRecording()) {
        const std::string& why = platformReplayError().empty() ? replayWorldError() : platformReplayError();
        fprintf(stderr, "brakkal2: cannot %s %s: %s\n", replay ? "play the replay" : "record to",
                (replay ? options.replayPath : options.recordPath).c_str(), why.c_str());
        return false;
    }
    for (const std::string& warning : platformReplayWarnings())
        fprintf(stderr, "brakkal2: %s: %s\n", options.replayPath.c_str(), warning.c_str());
    return true;
}

static void closeSession() {
    if (platformReplaying()) printReplayReport();
    platformFinishRecording();
    platformStopReplay();
}

// The end of a session: the replay's report, the saves, the launcher. The
// exit status, when the launcher does not take over.
static int finishGame() {
    closeSession();
    shutDownGame();
    // A replay's private card and score table go once the game has saved.
    leaveReplayWorld();
    return platformRunLauncher();
}

// Returns the process's exit status, when the launcher does not take over.
static int runGame(int argc, char** argv) {
    readCommandLine(argc, argv);
    if (options.help || options.version) {
        options.help ? printUsage() : printVersion();
        return 0;
    }
    if (!gameDataFound()) return 1;
    if (!openSession()) return 1;
    if (!startGame(argc, argv)) {
        leaveReplayWorld();
        return 0;
    }
#ifdef __EMSCRIPTEN__
    platformRunBrowserLoop(runFrame, quitWasRequested, finishGame);
#else
    runMainLoop();
    return finishGame();
#endif
}

int main(int argc, char** argv) { return runGame(argc, argv); }
