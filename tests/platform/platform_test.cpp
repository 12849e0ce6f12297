#include <gtest/gtest.h>

#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tests/support/test_support.h"

#include <cstdlib>

namespace {

TEST(ScriptedButtons, FramesComeOneReadAtATimeThenNothingIsHeld) {
    platformUseScriptedButtons(true);
    platformQueueButtons(buttonsPressed({BUTTON_A, BUTTON_DOWN}));
    platformQueueButtons(buttonsHeld({BUTTON_START}));

    platformReadButtons();
    const ButtonFrame& first = platformButtons();
    ASSERT_EQ(first.pressCount, 2);
    EXPECT_EQ(first.presses[0], BUTTON_A);
    EXPECT_EQ(first.presses[1], BUTTON_DOWN);
    EXPECT_TRUE(platformButtonHeld(BUTTON_A));
    EXPECT_FALSE(platformButtonHeld(BUTTON_START));

    platformReadButtons();
    EXPECT_EQ(platformButtons().pressCount, 0);
    EXPECT_TRUE(platformButtonHeld(BUTTON_START));

    platformReadButtons();
    EXPECT_EQ(platformButtons().held, 0u);
    EXPECT_FALSE(platformButtonHeld(-1));
    EXPECT_FALSE(platformButtonHeld(BUTTON_COUNT));
    platformUseScriptedButtons(false);
}

TEST(ScriptedButtons, PressesBeyondTheFrameLimitAreDroppedInOrder) {
    ButtonFrame frame = buttonsPressed({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
    ASSERT_EQ(frame.pressCount, MAX_FRAME_PRESSES);
    for (int i = 0; i < MAX_FRAME_PRESSES; i++) EXPECT_EQ(frame.presses[i], i);
    EXPECT_TRUE(frame.held & (1u << 17)) << "held state keeps every button";
}

TEST(TestClock, DelayMovesTheClockInsteadOfSleeping) {
    platformUseTestClock(1000);
    EXPECT_EQ(platformTicks(), 1000u);
    platformDelay(16);
    EXPECT_EQ(platformTicks(), 1016u);
    platformSetTicks(0xFFFFFFF0u);
    platformAdvanceTicks(0x20);
    EXPECT_EQ(platformTicks(), 0x10u);
    platformUseRealClock();
    EXPECT_FALSE(platformTestClockActive());
}

TEST(Paths, CardMountPointFollowsTheEnvironment) {
    setenv("BRAKKAL2_CARD", "/media/card", 1);
    EXPECT_EQ(platformCardMountPoint(), "/media/card");
    unsetenv("BRAKKAL2_CARD");
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(platformCardMountPoint(), "/xdg/brakkal2/card");
    unsetenv("XDG_DATA_HOME");
}

TEST(Paths, MakeDirectoriesCreatesEveryLevel) {
    ScratchDir dir;
    EXPECT_TRUE(platformMakeDirectories(dir.file("a/b/c")));
    EXPECT_TRUE(dir.exists("a/b/c"));
    EXPECT_TRUE(platformMakeDirectories(dir.file("a/b/c")));
    dir.write("file", "x");
    EXPECT_FALSE(platformMakeDirectories(dir.file("file/sub")));
}

}  // namespace
