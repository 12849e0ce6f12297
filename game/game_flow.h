// The game's flow: the moves between screens that change more than the
// screen. The screen handlers and the program's top call these, and nobody
// else ends, pauses or resumes a game.
#pragma once
#include <cstdint>

// Set once Start has been seen up during the current pause: resuming takes
// a fresh press, so the press that paused the game cannot also end the pause.
extern int32_t startReleased;

// A new game's counters, as the menu starts one: 3 lives, level 0, score 0,
// no rock shattered, no frame climbed, no object collected. The rest of the
// play state keeps what the last game left: a hero who lost his last life
// while rising finishes that rise at the start of the next game.
void resetGame();
// The menu starts a game: resetGame, the first level, and play.
void startNewGame();
// Play to pause: Start pressed during play, or the window lost its focus.
void pauseGame();
// Pause to play: a fresh press of Start.
void resumeGame();
// Pause to menu: Select. The score is not offered to the table.
void abandonGame();
// The last life is lost: the score is offered to the table, then the menu.
void endGame();
