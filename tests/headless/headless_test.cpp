// The headless front end itself: scripted frames one read at a time, and a
// clock that moves only when told.
#include <gtest/gtest.h>

#include "tests/headless/headless.h"

namespace {

// Queues two frames but reads three times, so the last read meets an empty queue.
TEST(ScriptedButtons, FramesComeOneReadAtATimeThenNothingIsHeld) {
    headlessQueueButtons(buttonsPressed({BUTTON_A, BUTTON_DOWN}));
    headlessQueueButtons(buttonsHeld({BUTTON_START}));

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

    // The queue is empty by now, so no held bit may remain. The ids -1 and BUTTON_COUNT lie just
    // outside the button range and must read as not held.
    platformReadButtons();
    EXPECT_EQ(platformButtons().held, 0u);
    EXPECT_FALSE(platformButtonHeld(-1));
    EXPECT_FALSE(platformButtonHeld(BUTTON_COUNT));
}

TEST(ScriptedButtons, PressesBeyondTheFrameLimitAreDroppedInOrder) {
    // buttonsPressed sets all the held bits before it adds any press, so button 17 stays in held
    // even though its press finds no room in the list.
    ButtonFrame frame = buttonsPressed({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
    ASSERT_EQ(frame.pressCount, MAX_FRAME_PRESSES);
    for (int i = 0; i < MAX_FRAME_PRESSES; i++) EXPECT_EQ(frame.presses[i], i);
    EXPECT_TRUE(frame.held & (1u << 17)) << "held state keeps every button";
}

TEST(TestClock, DelayMovesTheClockInsteadOfSleeping) {
    headlessSetTicks(1000);
    EXPECT_EQ(platformTicks(), 1000u);
    platformDelay(16);
    EXPECT_EQ(platformTicks(), 1016u);
    // Sixteen below the 32-bit limit: adding 0x20 wraps round to 0x10, as unsigned arithmetic
    // defines.
    headlessSetTicks(0xFFFFFFF0u);
    headlessAdvanceTicks(0x20);
    EXPECT_EQ(platformTicks(), 0x10u);
}

}  // namespace
