// The front-end screens: splash, title menu, pause and achievements.
#pragma once
#include <cstdint>
#include <vector>

#include "game/play_state.h"

// The title menu: the selected item (0 start a game, 1 leave), the lone rock
// falling over it, and up to three more. The rocks are placed on the menu's
// first frame.
extern int32_t menuSelection;
extern int32_t menuLoneRockX, menuLoneRockY;
extern std::vector<Rock> menuRocks;
extern bool menuRocksPlaced;

void splashFrame();
void menuFrame();
void pauseFrame();
// The achievements screen (screens/achievements.h), reached from the menu.
void achievementsFrame();
