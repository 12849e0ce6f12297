/*
 * Builds a command line for the replay, has it parsed, then passes the same one to startGame.
 */
#include "bench/replay_start.h"

#include <cstdio>

#include "app/app.h"
#include "app/replay_world.h"
#include "platform/replay.h"
#include "shell/options.h"

bool startReplayGame(const char* path) {
    char name[] = "brakkal2";
    char replay[] = "--replay";
    char fast[] = "--fast";
    char* argv[] = {name, replay, const_cast<char*>(path), fast, nullptr};
    readCommandLine(4, argv);
    // Comes before startGame, so a replay that cannot be played returns with no game started.
    if (!startSessionRecording()) {
        fprintf(stderr, "cannot play the replay %s: %s%s\n", path, platformReplayError().c_str(),
                replayWorldError().c_str());
        return false;
    }
    return startGame(4, argv);
}
