// The splash screen and the title menu.
#include <cstdlib>
#include <vector>

#include "game/play_state.h"
#include "game/highscores.h"
#include "platform/random.h"
#include "screens/menu.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "tests/headless/headless.h"
#include "tests/screens/front_end_fixture.h"

namespace {

class TitleMenu : public FrontEndTest {};

TEST_F(TitleMenu, SplashGoesOnToTheMenuOnAFaceButtonOnly) {
    for (int button : {BUTTON_A, BUTTON_B, BUTTON_X, BUTTON_Y}) {
        screenState = SCREEN_SPLASH;
        runFrame(splashFrame, buttonsPressed({BUTTON_START, BUTTON_SELECT, BUTTON_UP}));
        EXPECT_EQ(screenState, SCREEN_SPLASH);
        runFrame(splashFrame, buttonsPressed({button}));
        EXPECT_EQ(screenState, SCREEN_MENU) << button;
    }
}

struct ToggleCase {
    int32_t before;
    std::vector<int> presses;
    int32_t after;
};

// Up and Down go round the list: with two items, both toggle between them.
TEST_F(TitleMenu, UpAndDownGoRoundTheItems) {
    const int32_t last = MENU_ITEMS - 1;
    const ToggleCase cases[] = {
        {0, {BUTTON_UP}, last},
        {0, {BUTTON_DOWN}, 1},
        {last, {BUTTON_UP}, last - 1},
        {last, {BUTTON_DOWN}, 0},
        {0, {BUTTON_DOWN, BUTTON_UP}, 0},
        {0, {BUTTON_DOWN, BUTTON_DOWN, BUTTON_UP}, 1},
        // A selection out of the list comes back to the first item.
        {MENU_ITEMS + 5, {BUTTON_UP}, 0},
        {-1, {BUTTON_DOWN}, 0},
        // R opens the achievements screen (tests/screens/achievements_test.cpp).
        {1, {BUTTON_LEFT, BUTTON_RIGHT, BUTTON_START, BUTTON_SELECT, BUTTON_L,
             BUTTON_VOLUME_UP, BUTTON_VOLUME_DOWN}, 1},
    };
    for (const ToggleCase& c : cases) {
        menuSelection = c.before;
        ButtonFrame frame;
        for (int b : c.presses) frame.presses[frame.pressCount++] = uint8_t(b);
        runFrame(menuFrame, frame);
        EXPECT_EQ(menuSelection, c.after) << "from " << c.before << " with " << c.presses.size() << " presses";
        EXPECT_EQ(screenState, SCREEN_MENU);
        EXPECT_EQ(quitRequested, 0);
    }
}

// The last item leaves, and so does a selection out of the list, which is
// drawn on the last item.
TEST_F(TitleMenu, FaceButtonOnTheLastItemLeavesTheProgram) {
    for (int32_t selection : {MENU_ITEMS - 1, MENU_ITEMS, int32_t(-1)}) {
        for (int button : {BUTTON_A, BUTTON_B, BUTTON_X, BUTTON_Y}) {
            quitRequested = 0;
            menuSelection = selection;
            runFrame(menuFrame, buttonsPressed({button}));
            EXPECT_EQ(quitRequested, 1) << selection;
            EXPECT_EQ(screenState, SCREEN_MENU);
        }
    }
}

TEST_F(TitleMenu, FaceButtonOnTheFirstItemStartsANewGame) {
    // What a finished game left behind.
    lives = 0;
    level = 4;
    score = 1234;
    play.rocksShattered = 9;
    play.climbFrames = 300;
    play.wellTop = 96;
    for (int32_t& flag : play.collected) flag = 1;

    runFrame(menuFrame, buttonsPressed({BUTTON_B}));

    EXPECT_EQ(screenState, SCREEN_PLAY);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(play.rocksShattered, 0);
    EXPECT_EQ(play.climbFrames, 0);
    EXPECT_EQ(allCollected(), 0);
    for (int32_t flag : play.collected) EXPECT_EQ(flag, 0);
    // Not a counter of the game: kept from the last one.
    EXPECT_EQ(play.wellTop, 96);
    EXPECT_EQ(quitRequested, 0);
}

TEST_F(TitleMenu, RandomDrawsComeInTheirOrder) {
    seedRandom(20261216);
    std::vector<int> r;
    for (int i = 0; i < 12; i++) r.push_back(nextRandom());
    seedRandom(20261216);

    runFrame(menuFrame, ButtonFrame());
    // First call: the lone rock's y, then its x; then one new rock: variant, x, y.
    EXPECT_EQ(frontEnd.menuLoneRockY, r[0] % 200 + 1);
    EXPECT_EQ(frontEnd.menuLoneRockX, r[1] % 20 * 16);
    ASSERT_EQ(menuRocks.size(), 1u);
    EXPECT_EQ(menuRocks[0].variant, r[2] % 5);
    EXPECT_EQ(menuRocks[0].x, r[3] % 20 * 16);
    EXPECT_EQ(menuRocks[0].y, r[4] % 200 + 1);
    EXPECT_EQ(menuRocks[0].falling, 1);

    runFrame(menuFrame, ButtonFrame());
    runFrame(menuFrame, ButtonFrame());
    runFrame(menuFrame, ButtonFrame());  // three rocks: no new one
    EXPECT_EQ(frontEnd.menuLoneRockY, r[0] % 200 + 4);
    EXPECT_EQ(frontEnd.menuLoneRockX, r[1] % 20 * 16);
    ASSERT_EQ(menuRocks.size(), 3u);
    EXPECT_EQ(menuRocks[0].y, r[4] % 200 + 4);
    EXPECT_EQ(menuRocks[1].variant, r[5] % 5);
    EXPECT_EQ(menuRocks[1].x, r[6] % 20 * 16);
    EXPECT_EQ(menuRocks[1].y, r[7] % 200 + 3);
    EXPECT_EQ(menuRocks[2].variant, r[8] % 5);
    EXPECT_EQ(menuRocks[2].x, r[9] % 20 * 16);
    EXPECT_EQ(menuRocks[2].y, r[10] % 200 + 2);
    EXPECT_EQ(nextRandom(), r[11]);
}

TEST_F(TitleMenu, RocksBelowTheScreenComeBackAboveItInANewColumn) {
    for (int i = 0; i < 3; i++) runFrame(menuFrame, ButtonFrame());
    frontEnd.menuLoneRockY = 240;
    menuRocks[0].y = 239;
    menuRocks[1].y = 240;
    menuRocks[2].y = -16;
    int32_t x0 = menuRocks[0].x, x2 = menuRocks[2].x;
    seedRandom(77);
    int first = nextRandom(), second = nextRandom();
    seedRandom(77);

    runFrame(menuFrame, ButtonFrame());

    EXPECT_EQ(frontEnd.menuLoneRockY, -16);
    EXPECT_EQ(frontEnd.menuLoneRockX, first % 20 * 16);
    EXPECT_EQ(menuRocks[0].y, 240);  // at the edge, not yet below it
    EXPECT_EQ(menuRocks[0].x, x0);
    EXPECT_EQ(menuRocks[1].y, -16);
    EXPECT_EQ(menuRocks[1].x, second % 20 * 16);
    EXPECT_EQ(menuRocks[2].y, -15);
    EXPECT_EQ(menuRocks[2].x, x2);
}

TEST_F(TitleMenu, RocksResumeWhereTheyWereAtTheNextVisit) {
    runFrame(menuFrame, ButtonFrame());
    int32_t loneY = frontEnd.menuLoneRockY, loneX = frontEnd.menuLoneRockX;
    runFrame(menuFrame, buttonsPressed({BUTTON_A}));
    ASSERT_EQ(screenState, SCREEN_PLAY);
    screenState = SCREEN_MENU;
    runFrame(menuFrame, ButtonFrame());
    EXPECT_EQ(frontEnd.menuLoneRockY, loneY + 2);
    EXPECT_EQ(frontEnd.menuLoneRockX, loneX);
    EXPECT_EQ(menuRocks.size(), 3u);
}

TEST_F(TitleMenu, HighlightedRowIsYellowAndTheSelectedItemRed) {
    loadFontAndTexts();
    appendDefaultHighScores();
    auto rowBox = [](int row, const std::function<bool(const Rgb&)>& test) {
        return countPixels(160, 50 + 15 * row, 160, 12, test);
    };
    auto itemBox = [](int32_t item, const std::function<bool(const Rgb&)>& test) {
        TextPlace place = menuItemPlace(item);
        return countPixels(place.x - 5, place.y - 3, 120, 14, test);
    };

    highlightedRow = -1;
    menuSelection = 0;
    runFrame(menuFrame, ButtonFrame());
    for (int row = 0; row < 5; row++) {
        EXPECT_GT(rowBox(row, isWhite), 0) << row;
        EXPECT_EQ(rowBox(row, isYellow), 0) << row;
    }
    // The first and the last item: the test's language has the texts of both.
    const int32_t last = MENU_ITEMS - 1;
    EXPECT_GT(itemBox(0, isPureRed), 0);
    EXPECT_EQ(itemBox(last, isPureRed), 0);
    EXPECT_GT(itemBox(last, isWhite), 0);

    highlightedRow = 1;
    runFrame(menuFrame, buttonsPressed({BUTTON_UP}));
    EXPECT_GT(rowBox(1, isYellow), 0);
    EXPECT_EQ(rowBox(1, isWhite), 0);
    // Both texts of the row, its number and its score with the name.
    EXPECT_GT(countPixels(160, 65, 14, 12, isYellow), 0);
    EXPECT_GT(countPixels(175, 65, 145, 12, isYellow), 0);
    for (int row : {0, 2, 3, 4}) EXPECT_EQ(rowBox(row, isYellow), 0) << row;
    EXPECT_EQ(itemBox(0, isPureRed), 0);
    EXPECT_GT(itemBox(last, isPureRed), 0);
}

}  // namespace
