// The front-end screens: splash, title menu, pause and achievements, and
// what they keep between frames.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/play_state.h"
#include "shell/shell.h"

// Rocks that fall over the title menu beside its lone one.
constexpr size_t MENU_ROCKS = 3;

// What the screens keep between frames, in one record: a fresh record puts
// all of it back as the program starts, a field added here included.
struct FrontEndState {
    // The title menu: its selected item (screens/menu.h), the lone rock
    // falling over it and up to MENU_ROCKS more, placed on its first frame.
    int32_t menuSelection = 0;
    int32_t menuLoneRockX = 0, menuLoneRockY = 0;
    std::vector<Rock> menuRocks;
    bool menuRocksPlaced = false;
    // The achievements screen: the index of the achievement in its top row.
    int32_t achievementsTopRow = 0;
    // The screen whose entry ran last (enterMovedScreen).
    ScreenState enteredScreen = SCREEN_SPLASH;
};
extern FrontEndState frontEnd;
// The menu's selection and rocks, under the names the game's rules give them.
extern int32_t& menuSelection;
extern std::vector<Rock>& menuRocks;

void splashFrame();
void menuFrame();
void pauseFrame();
// The achievements screen (screens/achievements.h), reached from the menu.
void achievementsFrame();
