#include <gtest/gtest.h>

#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/replay.h"
#include "tests/support/test_support.h"

namespace {

TEST(Replay, GivesBackSecondsFramesAndClockReadingsInOrder) {
    ScratchDir dir;
    std::string path = dir.file("session.replay");
    ASSERT_TRUE(platformStartRecording(path));
    uint32_t seed = platformSeconds();
    ButtonFrame first = buttonsPressed({BUTTON_A, BUTTON_LEFT});
    WindowEvents focus;
    focus.focusLost = true;
    replayRecordFrame(first, focus);
    // Readings that go back, jump far and wrap around all survive.
    const uint32_t readings[] = {1000, 1016, 1015, 0x7FFFFFFF, 0xFFFFFFF0u, 5};
    for (uint32_t t : readings) replayRecordTicks(t);
    replayRecordFrame(buttonsHeld({BUTTON_START}), WindowEvents());
    platformFinishRecording();

    ASSERT_TRUE(platformStartReplay(path, false));
    EXPECT_EQ(platformSeconds(), seed);
    platformReadButtons();
    EXPECT_EQ(platformButtons().held, first.held);
    ASSERT_EQ(platformButtons().pressCount, 2);
    EXPECT_EQ(platformButtons().presses[1], BUTTON_LEFT);
    EXPECT_TRUE(platformWindowEvents().focusLost);
    for (uint32_t t : readings) EXPECT_EQ(platformTicks(), t);
    EXPECT_EQ(platformTicks(), 5u) << "the last reading repeats once they run out";
    platformReadButtons();
    EXPECT_TRUE(platformButtonHeld(BUTTON_START));
    EXPECT_FALSE(platformReplayFinished());
    EXPECT_EQ(platformReplayFramesPlayed(), 2);
    platformReadButtons();
    EXPECT_TRUE(platformReplayFinished());
    EXPECT_TRUE(platformWindowEvents().closeRequested) << "a finished replay ends the session";
    platformStopReplay();
}

TEST(Replay, RefusesForeignFilesAndStopsAtDamage) {
    ScratchDir dir;
    dir.write("foreign", "not a replay at all, no");
    EXPECT_FALSE(platformStartReplay(dir.file("foreign"), false));
    EXPECT_FALSE(platformStartReplay(dir.file("missing"), false));

    std::string path = dir.file("cut.replay");
    ASSERT_TRUE(platformStartRecording(path));
    replayRecordFrame(buttonsHeld({BUTTON_B}), WindowEvents());
    replayRecordFrame(buttonsPressed({BUTTON_X}), WindowEvents());
    platformFinishRecording();
    std::string bytes = dir.read("cut.replay");
    dir.write("cut.replay", bytes.substr(0, bytes.size() - 2));  // the last frame is cut short

    ASSERT_TRUE(platformStartReplay(path, false));
    platformReadButtons();
    EXPECT_TRUE(platformButtonHeld(BUTTON_B));
    platformReadButtons();
    EXPECT_TRUE(platformReplayFinished());
    platformStopReplay();
}

}  // namespace
