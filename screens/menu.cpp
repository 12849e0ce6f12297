#include <cstdio>
#include <cstdlib>

#include "game/game_flow.h"
#include "game/highscores.h"
#include "game/play_state.h"
#include "localisation/text_lines.h"
#include "localisation/text_table.h"
#include "platform/buttons.h"
#include "platform/random.h"
#include "screens/achievements.h"
#include "screens/face_button.h"
#include "screens/screens.h"
#include "shell/assets.h"
#include "shell/backdrop.h"
#include "shell/shell.h"
#include "shell/text.h"

int32_t menuSelection = 0;
int32_t menuLoneRockX = 0;
int32_t menuLoneRockY = 0;
std::vector<Rock> menuRocks;
bool menuRocksPlaced = false;

constexpr size_t MENU_ROCKS = 3;
constexpr int32_t MENU_ROCK_COLUMNS = 20;
constexpr int32_t MENU_ROCK_COLUMN_WIDTH = 16;
constexpr int32_t MENU_ROCK_START_HEIGHTS = 200;
constexpr int32_t MENU_ROCK_VARIANTS = 5;

// Menu rocks fall in columns 16 pixels apart, whatever the level's rock size.
static int32_t randomRockColumnX() { return (nextRandom() % MENU_ROCK_COLUMNS) * MENU_ROCK_COLUMN_WIDTH; }

static void setUpMenuRocks() {
    menuLoneRockY = nextRandom() % MENU_ROCK_START_HEIGHTS;
    menuLoneRockX = randomRockColumnX();
    menuRocks.clear();
}

// Every press of the frame counts, also those after a game was started.
static void handleMenuPresses() {
    const ButtonFrame& buttons = platformButtons();
    bool achievementsAsked = false;
    for (int i = 0; i < buttons.pressCount; i++) {
        int button = buttons.presses[i];
        if (button == BUTTON_UP || button == BUTTON_DOWN)
            menuSelection = menuSelection == 0 ? 1 : 0;
        else if (isFaceButton(button) && menuSelection != 0)
            quitRequested = 1;
        else if (isFaceButton(button))
            startNewGame();
        else if (button == BUTTON_R)
            achievementsAsked = true;
    }
    // R is no item of the menu: a game started or an exit chosen in the same
    // frame goes first.
    if (achievementsAsked && screenState == SCREEN_MENU && !quitRequested) openAchievements();
}

// A rock that has left the bottom of the screen comes back above the top in
// another column.
static void dropOnePixel(int32_t& x, int32_t& y) {
    y += 1;
    if (y > SCREEN_HEIGHT) {
        x = randomRockColumnX();
        y = -16;
    }
}

static void addMenuRock() {
    Rock rock = {};
    rock.variant = nextRandom() % MENU_ROCK_VARIANTS;
    rock.x = randomRockColumnX();
    rock.y = nextRandom() % MENU_ROCK_START_HEIGHTS;
    rock.falling = 1;
    menuRocks.push_back(rock);
}

static void dropMenuRocks() {
    for (Rock& rock : menuRocks) {
        dropOnePixel(rock.x, rock.y);
        drawSprite(rock32Frames[0], rock.x, rock.y);
    }
}

static void drawScoreTable() {
    char text[64];
    for (size_t i = 0; i < highScores.size(); i++) {
        int y = 50 + 15 * int(i);
        bool highlighted = int32_t(i) == highlightedRow;
        int blue = highlighted ? 0 : 255;
        snprintf(text, sizeof text, "%i", int(i) + 1);
        drawText(screen, text, 160, y, 255, 255, blue);
        snprintf(text, sizeof text, "%i %.*s", highScores[i].score, SCORE_NAME_SIZE - 1, highScores[i].name);
        drawText(screen, text, 175, y, 255, 255, blue);
    }
}

static void drawMenuItems() {
    drawText(screen, textTable.line(LINE_MENU_START), 60, 130, 255, 255, 255);
    drawText(screen, textTable.line(LINE_MENU_QUIT), 60, 150, 255, 255, 255);
    if (menuSelection == 0)
        drawText(screen, textTable.line(LINE_MENU_START), 59, 129, 255, 0, 0);
    else
        drawText(screen, textTable.line(LINE_MENU_QUIT), 59, 149, 255, 0, 0);
}

// The achievements screen is one button away; the menu's own items stay two.
static void drawAchievementsHint() {
    const char* hint = textTable.line(LINE_ACHIEVEMENTS_MENU_HINT);
    drawText(screen, hint, ACHIEVEMENTS_MENU_HINT_X + 1, ACHIEVEMENTS_MENU_HINT_Y + 1, 0, 0, 0);
    drawText(screen, hint, ACHIEVEMENTS_MENU_HINT_X, ACHIEVEMENTS_MENU_HINT_Y, 255, 50, 50);
}

void menuFrame() {
    if (!menuRocksPlaced) {
        setUpMenuRocks();
        menuRocksPlaced = true;
    }
    handleMenuPresses();
    dropOnePixel(menuLoneRockX, menuLoneRockY);
    drawBackdrop();
    drawSprite(rock32Frames[0], menuLoneRockX, menuLoneRockY);
    // One new rock a frame until three fall beside the lone one.
    if (menuRocks.size() < MENU_ROCKS) addMenuRock();
    dropMenuRocks();
    drawScoreTable();
    drawMenuItems();
    drawAchievementsHint();
}
