#include <cstdio>
#include <cstdlib>

#include "game/game_flow.h"
#include "game/highscores.h"
#include "game/play_state.h"
#include "platform/buttons.h"
#include "platform/random.h"
#include "screens/face_button.h"
#include "screens/menu.h"
#include "screens/screens.h"
#include "screens/text_places.h"
#include "shell/assets.h"
#include "shell/backdrop.h"
#include "shell/shell.h"
#include "shell/text.h"

constexpr int32_t MENU_ROCK_COLUMNS = 20;
constexpr int32_t MENU_ROCK_COLUMN_WIDTH = 16;
constexpr int32_t MENU_ROCK_START_HEIGHTS = 200;
constexpr int32_t MENU_ROCK_VARIANTS = 5;

void leaveProgram() { quitRequested = 1; }

// Menu rocks fall in columns 16 pixels apart, whatever the level's rock size.
static int32_t randomRockColumnX() { return (nextRandom() % MENU_ROCK_COLUMNS) * MENU_ROCK_COLUMN_WIDTH; }

static void setUpMenuRocks() {
    frontEnd.menuLoneRockY = nextRandom() % MENU_ROCK_START_HEIGHTS;
    frontEnd.menuLoneRockX = randomRockColumnX();
    menuRocks.clear();
}

// A selection outside the list stands for its last item, as drawn.
static int32_t selectedItem() {
    return menuSelection >= 0 && menuSelection < MENU_ITEMS ? menuSelection : MENU_ITEMS - 1;
}

// Up and Down go round the list; from outside it they come back to the first
// item.
static void moveSelection(int32_t step) {
    bool inList = menuSelection >= 0 && menuSelection < MENU_ITEMS;
    menuSelection = inList ? (menuSelection + step + MENU_ITEMS) % MENU_ITEMS : 0;
}

// Every press of the frame counts, also those after a game was started.
static void handleMenuPresses() {
    const ButtonFrame& buttons = platformButtons();
    bool achievementsAsked = false;
    for (int i = 0; i < buttons.pressCount; i++) {
        int button = buttons.presses[i];
        if (button == BUTTON_UP)
            moveSelection(-1);
        else if (button == BUTTON_DOWN)
            moveSelection(1);
        else if (isFaceButton(button))
            menuItems[selectedItem()].choose();
        else if (button == BUTTON_R)
            achievementsAsked = true;
    }
    // R is no item of the menu: a game started or an exit chosen in the same
    // frame goes first.
    if (achievementsAsked && screenState == SCREEN_MENU && !quitRequested) screenState = SCREEN_ACHIEVEMENTS;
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
    for (int32_t item = 0; item < MENU_ITEMS; item++) drawPlaced(menuItemPlace(item), 255, 255, 255);
    TextPlace selected = menuItemPlace(selectedItem());
    drawPlaced({selected.line, selected.x - 1, selected.y - 1}, 255, 0, 0);
}

// The achievements screen is one button away; it is no item of the menu.
static void drawAchievementsHint() { drawPlacedShadowed(MENU_ACHIEVEMENTS_HINT, 255, 50, 50); }

void menuFrame() {
    if (!frontEnd.menuRocksPlaced) {
        setUpMenuRocks();
        frontEnd.menuRocksPlaced = true;
    }
    handleMenuPresses();
    dropOnePixel(frontEnd.menuLoneRockX, frontEnd.menuLoneRockY);
    drawBackdrop();
    drawSprite(rock32Frames[0], frontEnd.menuLoneRockX, frontEnd.menuLoneRockY);
    // One new rock a frame until MENU_ROCKS fall beside the lone one.
    if (menuRocks.size() < MENU_ROCKS) addMenuRock();
    dropMenuRocks();
    drawScoreTable();
    drawMenuItems();
    drawAchievementsHint();
}
