// Leaving the game: one black frame, the score table saved, everything
// released, and the console's launcher started.
#include <SDL/SDL.h>

#include <cstdio>

#include "overlay/overlay.h"
#include "platform/buttons.h"
#include "platform/launcher.h"
#include "platform/presentation.h"
#include "platform/replay.h"
#include "screens/highscores.h"
#include "shell/assets.h"
#include "shell/options.h"
#include "shell/replay_report.h"
#include "shell/shell.h"

// The black frame comes first, while `screen` and the presentation still exist. `screen` is
// cleared once the presentation is closed, and SDL_Quit comes last, after the sounds and sprites
// are freed.
void shutDownGame() {
    SDL_FillRect(screen, nullptr, 0);
    platformPresentFrame();
    platformCloseButtons();
    joystick = nullptr;
    saveHighScores();
    overlayFree();
    freeSounds();
    freeSprites();
    platformClosePresentation();
    screen = nullptr;
    SDL_Quit();
}

int runGame(int argc, char** argv) {
    readOptions(argc, argv);
    // Help and version return before a recording is begun or the game started.
    if (options.help || options.version) {
        options.help ? printUsage() : printVersion();
        return 0;
    }
    if (!startSessionRecording()) {
        fprintf(stderr, "brakkal2: cannot use the replay file %s\n",
                (options.replayPath.empty() ? options.recordPath : options.replayPath).c_str());
        return 1;
    }
    if (!startGame(argc, argv)) return 0;
    runMainLoop();
    // The report is printed while the replay is still running, before platformStopReplay ends it.
    if (platformReplaying()) printReplayReport();
    platformFinishRecording();
    platformStopReplay();
    shutDownGame();
    // The launcher's result becomes the program's exit status through main.
    return platformRunLauncher();
}
