#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>

#include "app/app.h"
#include "localisation/text_table.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "game/highscores.h"
#include "shell/assets.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

namespace {

// Runs the real start-up in a scratch game directory with the game's data,
// a card of its own, SDL's dummy drivers, scripted buttons and a test clock.
class Boot : public ::testing::Test {
protected:
    ScratchDir gameDir;
    ScratchDir card;

    void SetUp() override {
        linkGameData(gameDir.path());
        setenv("BRAKKAL2_CARD", card.path().c_str(), 1);
        platformUseScriptedButtons(true);
        platformUseTestClock(5000);
        screenState = SCREEN_SPLASH;
        quitRequested = 0;
    }

    void TearDown() override {
        platformUseScriptedButtons(false);
        platformUseRealClock();
        unsetenv("BRAKKAL2_CARD");
    }
};

TEST_F(Boot, StartsRunsFramesAndShutsDown) {
    InDirectory in(gameDir.path());
    textTable = TextTable();
    char name[] = "brakkal2";
    char* argv[] = {name};
    ASSERT_TRUE(startGame(1, argv));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->w, 320);
    EXPECT_EQ(screen->h, 240);
    EXPECT_EQ(screen->format->BitsPerPixel, 16);
    char* caption = nullptr;
    SDL_WM_GetCaption(&caption, nullptr);
    EXPECT_STREQ(caption, "Brakkal 2");
    EXPECT_EQ(highScores.size(), 5u) << "default table without records.dat";

    // The splash screen waits for a face button; other buttons do nothing.
    platformQueueButtons(buttonsPressed({BUTTON_START}));
    platformQueueButtons(buttonsPressed({BUTTON_UP}));
    runFrame();
    runFrame();
    EXPECT_EQ(screenState, SCREEN_SPLASH);
    uint32_t before = platformTicks();
    platformQueueButtons(buttonsPressed({BUTTON_A}));
    runFrame();
    EXPECT_EQ(screenState, SCREEN_MENU);
    EXPECT_GE(platformTicks() - before, 1u) << "the loop paces its frames";

    quitRequested = 1;
    shutDownGame();
    EXPECT_EQ(screen, nullptr);
    EXPECT_TRUE(gameDir.exists("records.dat")) << "the score table is saved at shutdown";
}

TEST_F(Boot, SplashShowsTheFirstTwoTextLines) {
    InDirectory in(gameDir.path());
    textTable = TextTable();
    char name[] = "brakkal2";
    char* argv[] = {name};
    ASSERT_TRUE(startGame(1, argv));
    runFrame();
    // Some white text stands around the two splash positions.
    int lit = 0;
    for (int y = 90; y < 130; y++)
        for (int x = 100; x < 220; x++)
            if (pixelAt(screen, x, y).r > 200) lit++;
    EXPECT_GT(lit, 20);
    shutDownGame();
}

TEST_F(Boot, ClosingTheWindowLeavesThroughTheNormalShutdown) {
    InDirectory in(gameDir.path());
    textTable = TextTable();
    char name[] = "brakkal2";
    char* argv[] = {name};
    ASSERT_TRUE(startGame(1, argv));
    platformUseScriptedButtons(false);
    SDL_Event quit;
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    runMainLoop();
    EXPECT_EQ(quitRequested, 1);
    shutDownGame();
    EXPECT_TRUE(gameDir.exists("records.dat"));
}

}  // namespace
