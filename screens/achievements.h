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

// The area of the list; the fixed texts are in screens/text_places.h.
constexpr int ACHIEVEMENT_LIST_TOP = 22;
constexpr int ACHIEVEMENT_ROW_HEIGHT = 32;
constexpr int ACHIEVEMENT_ICON_X = 10;
constexpr int ACHIEVEMENT_TEXT_X = 42;
constexpr int ACHIEVEMENT_POINTS_RIGHT = 292;
constexpr int ACHIEVEMENT_DESCRIPTION_WIDTH = 262;
constexpr int ACHIEVEMENT_DESCRIPTION_LINES = 2;
constexpr int SCROLL_BAR_X = 308;

// The screen's entry (its row of screens/screen_table.h): reads the store
// and lays the list out, its top row first.
void enterAchievements();
// The number of achievements listed since the screen last opened.
int achievementsListed();
