// The numbers of the text lines of the language files ("@N text") that the
// game shows. Every language file carries each of them.
#pragma once
#include <cstdint>

#include "store/formats.h"

// Achievement `id` takes line 9 + 2 × id as its title and the line after it
// as its description, for every id the store allows.
constexpr int32_t achievementTitleLine(int id) { return 9 + 2 * id; }
constexpr int32_t achievementDescriptionLine(int id) { return 10 + 2 * id; }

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
    // Lines 11 to 110 are the achievements' titles and descriptions. The
    // game's own lines sit above them, so that a new achievement never moves
    // another text; a new line of the game goes at the end of this block.
    LINE_FIRST_OF_GAME = achievementDescriptionLine(expstore::MAX_ACHIEVEMENT_ID) + 1,
    LINE_ACHIEVEMENTS_HEADING = LINE_FIRST_OF_GAME,
    LINE_ACHIEVEMENTS_POINTS,  // "%i of %i points"
    LINE_SECRET_TITLE,
    LINE_SECRET_DESCRIPTION,
    LINE_ACHIEVEMENTS_HINT,
    LINE_ACHIEVEMENTS_MENU_HINT,
    LINE_NO_ACHIEVEMENT_STORE,
    // One past the last line the game shows.
    LINE_END
};
