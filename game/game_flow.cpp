/*
 * Moves the game between screens by setting the shared screenState, along with the counters or
 * Start flags that a move affects.
 */
#include "game/game_flow.h"

#include "game/highscores.h"
#include "game/play_state.h"
#include "game/rocks.h"
#include "shell/shell.h"

int32_t startReleased = 0;

void resetGame() {
    lives = 3;
    level = 0;
    score = 0;
    play.rocksShattered = 0;
    play.climbFrames = 0;
    resetCollected();
}

void startNewGame() {
    resetGame();
    startLevel();
    screenState = SCREEN_PLAY;
}

// Start must be seen up during play again before it pauses once more.
void pauseGame() {
    screenState = SCREEN_PAUSE;
    playStartReleased = 0;
}

void resumeGame() {
    screenState = SCREEN_PLAY;
    startReleased = 0;
}

void abandonGame() {
    screenState = SCREEN_MENU;
    startReleased = 0;
}

void endGame() {
    // insertHighScore reads the global score, which endGame leaves standing; resetGame zeroes it
    // when the next game starts.
    insertHighScore();
    screenState = SCREEN_MENU;
}
