#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <memory>

#include "app/app.h"
#include "game/highscores.h"
#include "game/play_state.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "shell/shell.h"
#include "tests/app/game_on_own_card.h"
#include "tests/headless/headless.h"
#include "tests/support/fresh_game.h"
#include "tests/support/test_support.h"

namespace {

// Runs the real start-up in a scratch game directory with the game's data,
// a card of its own, SDL's dummy drivers, scripted buttons and the test
// clock.
class Boot : public GameOnOwnCard {
protected:
    void SetUp() override {
        GameOnOwnCard::SetUp();
        ASSERT_TRUE(restartGame());
    }

    void TearDown() override {
        if (screen) shutDownGame();
        GameOnOwnCard::TearDown();
    }

    // Splash, then a game started from the menu.
    static void startPlaying() {
        headlessQueueButtons(buttonsPressed({BUTTON_A}));
        headlessQueueButtons(buttonsPressed({BUTTON_A}));
        runFrame();
        runFrame();
        ASSERT_EQ(screenState, SCREEN_PLAY);
    }
};

TEST_F(Boot, StartsRunsFramesAndShutsDown) {
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->w, 320);
    EXPECT_EQ(screen->h, 240);
    EXPECT_EQ(screen->format->BitsPerPixel, 16);
    char* caption = nullptr;
    SDL_WM_GetCaption(&caption, nullptr);
    EXPECT_STREQ(caption, "Brakkal 2");
    EXPECT_EQ(highScores.size(), 5u) << "default table without records.dat";

    // The splash screen waits for a face button; other buttons do nothing.
    headlessQueueButtons(buttonsPressed({BUTTON_START}));
    headlessQueueButtons(buttonsPressed({BUTTON_UP}));
    runFrame();
    runFrame();
    EXPECT_EQ(screenState, SCREEN_SPLASH);
    uint32_t before = platformTicks();
    headlessQueueButtons(buttonsPressed({BUTTON_A}));
    runFrame();
    EXPECT_EQ(screenState, SCREEN_MENU);
    EXPECT_GE(platformTicks() - before, 1u) << "the loop paces its frames";

    quitRequested = 1;
    shutDownGame();
    EXPECT_EQ(screen, nullptr);
    EXPECT_TRUE(gameDir.exists("records.dat")) << "the score table is saved at shutdown";
}

TEST_F(Boot, SplashShowsTheFirstTwoTextLines) {
    runFrame();
    // Some white text stands around the two splash positions.
    int lit = 0;
    for (int y = 90; y < 130; y++)
        for (int x = 100; x < 220; x++)
            if (pixelAt(screen, x, y).r > 200) lit++;
    EXPECT_GT(lit, 20);
}

TEST_F(Boot, ClosingTheWindowLeavesThroughTheNormalShutdown) {
    WindowEvents closed;
    closed.closeRequested = true;
    headlessQueueButtons(ButtonFrame(), closed);
    runMainLoop();
    EXPECT_EQ(quitRequested, 1);
    shutDownGame();
    EXPECT_TRUE(gameDir.exists("records.dat"));
}

// A game that loses the focus pauses as Start would, and a fresh Start
// resumes it; on any other screen the focus changes nothing.
TEST_F(Boot, LosingTheFocusPausesOnlyAGameInPlay) {
    WindowEvents focusLost;
    focusLost.focusLost = true;
    headlessQueueButtons(ButtonFrame(), focusLost);
    runFrame();
    EXPECT_EQ(screenState, SCREEN_SPLASH);

    startPlaying();
    headlessQueueButtons(ButtonFrame());
    runFrame();
    ASSERT_EQ(playStartReleased, 1);
    int32_t heroY = play.heroY;
    headlessQueueButtons(ButtonFrame(), focusLost);
    runFrame();
    EXPECT_EQ(screenState, SCREEN_PAUSE);
    EXPECT_EQ(playStartReleased, 0) << "Start must be seen up in play again before it pauses";
    for (int i = 0; i < 10; i++) runFrame();
    EXPECT_EQ(play.heroY, heroY) << "nothing moves in the pause";

    headlessQueueButtons(buttonsHeld({BUTTON_START}));
    runFrame();
    EXPECT_EQ(screenState, SCREEN_PLAY) << "Start was up all through the pause";
}

}  // namespace
