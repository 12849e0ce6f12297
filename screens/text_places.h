// Where the screens draw their fixed texts: the screens draw them from here,
// and the tests that measure every language's texts read the same places.
#pragma once
#include <cstdint>

#include "localisation/text_lines.h"

// A text line drawn with its top-left corner at (x, y).
struct TextPlace {
    int32_t line;
    int x, y;
};

constexpr TextPlace SPLASH_TITLE = {LINE_SPLASH_TITLE, 110, 90};
constexpr TextPlace SPLASH_PROMPT = {LINE_SPLASH_PROMPT, 130, 110};

// The title menu's items, one row each from the first down (screens/menu.h);
// the selected one is drawn once more, one pixel up and to the left.
constexpr int MENU_ITEM_X = 60;
constexpr int MENU_FIRST_ITEM_Y = 130;
constexpr int MENU_ITEM_SPACING = 20;
constexpr TextPlace MENU_ACHIEVEMENTS_HINT = {LINE_ACHIEVEMENTS_MENU_HINT, 60, 222};

constexpr TextPlace PAUSED = {LINE_PAUSED, 145, 110};
constexpr TextPlace PAUSE_CONTINUE = {LINE_PAUSE_CONTINUE, 100, 140};
constexpr TextPlace PAUSE_QUIT = {LINE_PAUSE_QUIT, 100, 155};

// The achievements screen's heading; its points line ends at
// ACHIEVEMENTS_POINTS_RIGHT on the heading's row.
constexpr TextPlace ACHIEVEMENTS_HEADING = {LINE_ACHIEVEMENTS_HEADING, 8, 5};
constexpr int ACHIEVEMENTS_POINTS_RIGHT = 312;
constexpr TextPlace ACHIEVEMENTS_HINT = {LINE_ACHIEVEMENTS_HINT, 8, 226};

// Every place above, for the tests; the menu's items come from its list.
inline constexpr TextPlace fixedTextPlaces[] = {
    SPLASH_TITLE, SPLASH_PROMPT, MENU_ACHIEVEMENTS_HINT, PAUSED, PAUSE_CONTINUE, PAUSE_QUIT, ACHIEVEMENTS_HEADING,
    ACHIEVEMENTS_HINT};

// The text of a place in the loaded language, drawn there into `screen`;
// shadowed, with a black copy one pixel right of it and below.
void drawPlaced(const TextPlace& place, int red, int green, int blue);
void drawPlacedShadowed(const TextPlace& place, int red, int green, int blue);
