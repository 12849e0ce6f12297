// The achievements screen: the game's achievements as the store holds them,
// opened from the title menu with R (Tab on a keyboard) and left with R or
// Select. Up and Down scroll the list by rows.
#pragma once
#include <cstdint>

// Rows of the list on the screen at once.
constexpr int ACHIEVEMENT_ROWS_SHOWN = 6;
// A held Up or Down scrolls on after this many frames, a row every few.
constexpr int SCROLL_REPEAT_DELAY_FRAMES = 20;
constexpr int SCROLL_REPEAT_EVERY_FRAMES = 5;

// Where the screen draws its fixed texts, and the area of the list.
constexpr int ACHIEVEMENTS_HEADING_X = 8;
constexpr int ACHIEVEMENTS_HEADING_Y = 5;
constexpr int ACHIEVEMENTS_POINTS_RIGHT = 312;
constexpr int ACHIEVEMENTS_HINT_X = 8;
constexpr int ACHIEVEMENTS_HINT_Y = 226;
constexpr int ACHIEVEMENT_LIST_TOP = 22;
constexpr int ACHIEVEMENT_ROW_HEIGHT = 32;
constexpr int ACHIEVEMENT_ICON_X = 10;
constexpr int ACHIEVEMENT_TEXT_X = 42;
constexpr int ACHIEVEMENT_POINTS_RIGHT = 292;
constexpr int ACHIEVEMENT_DESCRIPTION_WIDTH = 262;
constexpr int ACHIEVEMENT_DESCRIPTION_LINES = 2;
constexpr int SCROLL_BAR_X = 308;

// Where the menu draws its hint that names the button.
constexpr int ACHIEVEMENTS_MENU_HINT_X = 60;
constexpr int ACHIEVEMENTS_MENU_HINT_Y = 222;

// Index of the achievement in the list's top row.
extern int32_t achievementsTopRow;

// Reads the store and switches to the screen; called by the menu.
void openAchievements();
// The number of achievements listed since the screen last opened.
int achievementsListed();
