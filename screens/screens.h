// The front-end screens: splash, title menu, pause and achievements.
#pragma once
#include <cstdint>
#include <vector>

#include "game/play_state.h"

// The title menu: the selected item (0 start a game, 1 leave), the lone rock
// falling over it, placed on the menu's first frame, and up to three more.
extern int32_t menuSelection;
extern int32_t menuLoneRockX, menuLoneRockY;
extern std::vector<Rock> menuRocks;

// Set once Start has been seen up during the current pause.
extern int32_t startReleased;

void splashFrame();
void menuFrame();
void pauseFrame();
// The achievements screen (screens/achievements.h), reached from the menu.
void achievementsFrame();

// Puts the menu and the pause screen back to their state at program start
// (tests and replays).
void resetMenu();
