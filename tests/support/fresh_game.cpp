/*
 * Brings the program's globals back to their start values so that one process can run the game
 * many times. A snapshot taken during static initialisation feeds freshPlayState; freshGameState
 * calls that and resets the shell, menu, overlay, texts and store around it. restartGame shuts
 * down, resets and starts up, in that order.
 */
#include "tests/support/fresh_game.h"

#include "app/app.h"
#include "game/game_flow.h"
#include "game/highscores.h"
#include "game/play_state.h"
#include "localisation/text_table.h"
#include "overlay/overlay.h"
#include "platform/buttons.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "store/exp.h"

namespace {

// The start values of the game's globals, taken while the program starts:
// constants, so they are in place before any constructor runs.
struct StartValues {
    int32_t masterVolume;
    PlayState play;
    int32_t score, level, lives, rockWidth, rockSize, thunderOdds, respawnTimer, rayX, rayFrames, facingRight,
        playStartReleased;
};

// Values go to the fields by position. Most are int32_t, so two in the wrong order would still
// compile; a new global needs a field, a value here and a line in freshPlayState.
const StartValues atStart = {masterVolume, play,      score,        level, lives,     rockWidth,   rockSize,
                             thunderOdds,  respawnTimer, rayX, rayFrames, facingRight, playStartReleased};

}  // namespace

void freshPlayState() {
    play = atStart.play;
    score = atStart.score;
    level = atStart.level;
    lives = atStart.lives;
    rockWidth = atStart.rockWidth;
    rockSize = atStart.rockSize;
    thunderOdds = atStart.thunderOdds;
    respawnTimer = atStart.respawnTimer;
    rayX = atStart.rayX;
    rayFrames = atStart.rayFrames;
    facingRight = atStart.facingRight;
    playStartReleased = atStart.playStartReleased;
    fallingRocks.clear();
    landedRocks.clear();
    explosions.clear();
    startReleased = 0;
}

void freshGameState() {
    screenState = SCREEN_SPLASH;
    quitRequested = 0;
    masterVolume = atStart.masterVolume;
    fullscreenRequested = 0;
    scanlinesRequested = 0;
    freshPlayState();
    frontEnd = FrontEndState();
    highScores.clear();
    highlightedRow = -1;
    notificationQueue.clear();
    overlaySetEnabled(1);
    // The language list is made at process start, from the working directory.
    textTable = TextTable();
    expInit(nullptr, nullptr);
}

bool restartGame(const std::vector<std::string>& args) {
    // A set `screen` is the sign of a running game. It is shut down before the reset, while its
    // globals still describe it.
    if (screen) shutDownGame();
    platformCloseButtons();
    freshGameState();
    std::vector<std::string> words = {"brakkal2"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `words`, which must not change or go away until
    // startGame returns.
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    return startGame(int(words.size()), argv.data());
}
