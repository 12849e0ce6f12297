// The pause screen.
#include <SDL/SDL.h>

#include <vector>

#include "game/game_flow.h"
#include "game/play.h"
#include "game/play_state.h"
#include "game/rocks.h"
#include "platform/clock.h"
#include "game/highscores.h"
#include "platform/random.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "tests/headless/headless.h"
#include "tests/screens/front_end_fixture.h"

namespace {

// Every test starts on the pause screen with the clock at 100000 ms, so elapsed times in the tests
// can be worked out exactly.
class PauseScreen : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        headlessSetTicks(100000);
        screenState = SCREEN_PAUSE;
    }
    void TearDown() override {
        FrontEndTest::TearDown();
    }
};

// One frame of the pause screen: the buttons held, and the startReleased latch and screen state
// around it.
struct PauseCase {
    const char* what;
    std::vector<int> held;
    int32_t releasedBefore;
    ScreenState state;
    int32_t releasedAfter;
};

// Start resumes only while startReleased is 1, and a frame with Start up sets that latch. Resuming
// or abandoning leaves it at 0. Select needs no latch, and wins when both buttons are held.
TEST_F(PauseScreen, ButtonsOfOneFrame) {
    const PauseCase cases[] = {
        {"Start still held from play", {BUTTON_START}, 0, SCREEN_PAUSE, 0},
        {"Start up arms the resume", {}, 0, SCREEN_PAUSE, 1},
        {"a fresh Start resumes", {BUTTON_START}, 1, SCREEN_PLAY, 0},
        {"Select abandons", {BUTTON_SELECT}, 1, SCREEN_MENU, 0},
        {"Select abandons with Start unarmed", {BUTTON_SELECT}, 0, SCREEN_MENU, 0},
        {"Select wins over Start", {BUTTON_SELECT, BUTTON_START}, 1, SCREEN_MENU, 0},
        {"face, move and volume buttons do nothing",
         {BUTTON_A, BUTTON_B, BUTTON_X, BUTTON_Y, BUTTON_LEFT, BUTTON_RIGHT, BUTTON_VOLUME_UP, BUTTON_VOLUME_DOWN},
         1, SCREEN_PAUSE, 1},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier rows may have moved to play or the menu, so each row sets the globals again.
        screenState = SCREEN_PAUSE;
        startReleased = c.releasedBefore;
        masterVolume = 120;
        ButtonFrame frame;
        // Button constants are bit numbers, so Select with Start sets two bits of the mask.
        for (int b : c.held) frame.held |= 1u << b;
        runFrame(pauseFrame, frame);
        EXPECT_EQ(screenState, c.state);
        EXPECT_EQ(startReleased, c.releasedAfter);
        EXPECT_EQ(masterVolume, 120);
    }
}

TEST_F(PauseScreen, StartHeldFromPlayNeedsAFreshPress) {
    for (int i = 0; i < 30; i++) runFrame(pauseFrame, buttonsHeld({BUTTON_START}));
    EXPECT_EQ(screenState, SCREEN_PAUSE);
    // The frame with Start up only arms the latch; the game stays paused until the next press.
    runFrame(pauseFrame, ButtonFrame());
    EXPECT_EQ(screenState, SCREEN_PAUSE);
    runFrame(pauseFrame, buttonsPressed({BUTTON_START}));
    EXPECT_EQ(screenState, SCREEN_PLAY);
    EXPECT_EQ(startReleased, 0);
}

TEST_F(PauseScreen, AbandoningLeavesTheScoreTableAlone) {
    appendDefaultHighScores();
    highlightedRow = 2;
    // 5000 would beat the top default score of 600, so entering it in the table would change row
    // 0.
    score = 5000;
    // This empty frame arms Start, so the next one shows Select winning over a Start that could
    // resume.
    runFrame(pauseFrame, ButtonFrame());
    runFrame(pauseFrame, buttonsHeld({BUTTON_SELECT, BUTTON_START}));
    EXPECT_EQ(screenState, SCREEN_MENU);
    EXPECT_EQ(highScores[0].score, 600);
    EXPECT_EQ(highlightedRow, 2);
    EXPECT_FALSE(scratch.exists("records.dat"));
}

TEST_F(PauseScreen, PowerKeepsItsRemainingTimeOverALongPause) {
    seedRandom(5);
    startLevel();
    screenState = SCREEN_PLAY;
    uint32_t now = 100000;
    // The argument is worked out before the call changes now, so passing now + 16 steps the clock
    // on from the previous frame.
    auto frameAt = [&](void (*handler)(), uint32_t ticks, const ButtonFrame& buttons) {
        now = ticks;
        headlessSetTicks(now);
        runFrame(handler, buttons);
    };
    // A power with 10 s left; then Start pauses the game.
    play.powerActive = 1;
    play.objectKind = HighJump;
    // Setting the start back by all but 10000 ms of the duration leaves exactly 10 s to run.
    play.powerStartTicks = now - (POWER_DURATION_MS - 10000);
    frameAt(playFrame, now, ButtonFrame());
    frameAt(playFrame, now + 16, buttonsPressed({BUTTON_START}));
    ASSERT_EQ(screenState, SCREEN_PAUSE);

    // A minute of paused frames, one of them after the machine stalled.
    for (int i = 0; i < 1000; i++) frameAt(pauseFrame, now + 16, buttonsHeld({BUTTON_START}));
    frameAt(pauseFrame, now + 45000, ButtonFrame());
    frameAt(pauseFrame, now + 16, buttonsPressed({BUTTON_START}));
    ASSERT_EQ(screenState, SCREEN_PLAY);
    uint32_t resumed = now;

    frameAt(playFrame, resumed + 16, ButtonFrame());
    EXPECT_EQ(play.powerActive, 1);
    // Only the 16 ms of the first frame after resuming are added; the frame that opened the pause
    // and the paused ones are not.
    EXPECT_EQ(now - play.powerStartTicks, POWER_DURATION_MS - 10000 + 16);
    // The 10 s still run out after the pause.
    frameAt(playFrame, resumed + 10001, ButtonFrame());
    // At resumed + 10001 the power has run for its duration plus 1 ms.
    EXPECT_EQ(play.powerActive, 0);
}

// From 0xfffffff0 to 0x20 is 48 ms in unsigned 32-bit arithmetic. The start must move on by those
// 48 ms, across the wrap, to keep the 5000 ms already used.
TEST_F(PauseScreen, PowerClockSurvivesTheTickCounterWrapping) {
    play.lastPlayTicks = 0xfffffff0u;
    play.powerStartTicks = 0xfffffff0u - 5000;
    headlessSetTicks(0x20);
    runFrame(pauseFrame, ButtonFrame());
    EXPECT_EQ(uint32_t(0x20 - play.powerStartTicks), 5000u);
}

TEST_F(PauseScreen, TextsAreDrawnWithAShadowOverTheScene) {
    loadFontAndTexts();
    headlessQueueButtons(ButtonFrame());
    platformReadButtons();
    // A grey scene, so that the black shadow shows.
    SDL_Rect all = {0, 0, 320, 240};
    SDL_FillRect(screen, &all, SDL_MapRGB(screen->format, 128, 128, 128));
    pauseFrame();
    // The limits allow for rounding to the screen's pixel format, and the grey of 128 meets
    // neither test.
    auto isBlack = [](const Rgb& c) { return c.r <= 8 && c.g <= 8 && c.b <= 8; };
    auto isPauseRed = [](const Rgb& c) { return c.r >= 240 && c.g >= 40 && c.g <= 60 && c.b >= 40 && c.b <= 60; };
    EXPECT_GT(countPixels(140, 105, 100, 18, isPureRed), 0);
    EXPECT_GT(countPixels(140, 105, 100, 18, isBlack), 0);
    // The boxes cover rows 137 to 151 and 152 to 166, so neither line can pass on the other's
    // pixels.
    for (int y : {140, 155}) {
        EXPECT_GT(countPixels(95, y - 3, 160, 15, isPauseRed), 0) << y;
        EXPECT_GT(countPixels(95, y - 3, 160, 15, isBlack), 0) << y;
    }
}

}  // namespace
