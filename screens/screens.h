// The front-end screens: splash, title menu and pause.
#pragma once
#include <cstdint>
#include <vector>

#include "game/play_state.h"

// The title menu: the selected item (0 start a game, 1 leave), the lone rock
// falling over it, placed on the menu's first frame, and up to three more.
extern int32_t menuSelection;
extern int32_t menuLoneRockX, menuLoneRockY;
extern std::vector<Rock> menuRocks;

void splashFrame();
void menuFrame();
void pauseFrame();

// Puts the menu and the pause screen back to their state at program start
// (tests and replays).
void resetMenu();
