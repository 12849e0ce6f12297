// The numbers of the text lines of the language files ("@N text") that the
// game shows. Every language file carries each of them.
#pragma once
#include <cstdint>

enum TextLine : int32_t {
    LINE_SPLASH_TITLE = 1,
    LINE_SPLASH_PROMPT = 2,
    LINE_MENU_START = 3,
    LINE_MENU_QUIT = 4,
    LINE_PAUSED = 5,
    LINE_PAUSE_CONTINUE = 6,
    LINE_PAUSE_QUIT = 7,
    // Formats with one "%i": the status line's fields.
    LINE_LEVEL = 8,
    LINE_LIVES = 9,
    LINE_SCORE = 10,
    // Lines 11 to 46 are the achievements' titles and descriptions.
    LINE_ACHIEVEMENTS_HEADING = 47,
    LINE_ACHIEVEMENTS_POINTS = 48,  // "%i of %i points"
    LINE_SECRET_TITLE = 49,
    LINE_SECRET_DESCRIPTION = 50,
    LINE_ACHIEVEMENTS_HINT = 51,
    LINE_ACHIEVEMENTS_MENU_HINT = 52,
    LINE_NO_ACHIEVEMENT_STORE = 53,
};

// Achievement `id` takes line 9 + 2 × id as its title and the line after it
// as its description.
constexpr int32_t achievementTitleLine(int id) { return 9 + 2 * id; }
constexpr int32_t achievementDescriptionLine(int id) { return 10 + 2 * id; }
