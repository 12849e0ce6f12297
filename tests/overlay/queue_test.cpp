// The notification queue: text layout and the timetable of each banner.
#include <gtest/gtest.h>

#include "overlay/overlay.h"
#include "platform/clock.h"
#include "tests/headless/headless.h"

namespace {

// Runs the queue without overlayInit, so no screen is involved. The clock stands at 5000, the
// start that a banner queued in a test must carry.
class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        notificationQueue.clear();
        headlessSetTicks(5000);
    }
    void TearDown() override {
        notificationQueue.clear();
    }
};

// A description and the two lines it must leave behind, where "old" means that the line was not
// written.
struct SplitCase {
    const char* name;
    std::string text;
    std::string line1;
    std::string line2;
};

// Both lines start as "old" so that a line the layout leaves alone shows.
TEST(SplitDescription, LaysOutTwoLines) {
    const std::string x48(48, 'x');
    const SplitCase cases[] = {
        {"short text stays whole", "Reach level five", "Reach level five", "old"},
        {"48 characters go whole into line 1", x48, x48, "old"},
        {"49 characters ending in a blank", x48 + " ", x48, ""},
        {"a blank at position 48 is the last one tried", x48 + " tail", x48, "tail"},
        {"no blank at positions 1 to 48", " " + std::string(50, 'y') + " z", "old", "old"},
        {"the only blank first", " " + std::string(55, 'y'), "old", "old"},
        {"blanks at 20 and 40 of 70 characters",
         std::string(20, 'a') + " " + std::string(19, 'b') + " " + std::string(29, 'c'),
         std::string(20, 'a') + " " + std::string(19, 'b'), std::string(29, 'c')},
    };
    for (const SplitCase& c : cases) {
        // Set afresh for each case, or a line left alone would show the previous case's text.
        std::string line1 = "old", line2 = "old";
        splitDescription(c.text.c_str(), line1, line2);
        EXPECT_EQ(line1, c.line1) << c.name;
        EXPECT_EQ(line2, c.line2) << c.name;
    }
}

TEST(SplitDescription, NullTextChangesNothing) {
    std::string line1 = "old", line2 = "old";
    splitDescription(nullptr, line1, line2);
    EXPECT_EQ(line1, "old");
    EXPECT_EQ(line2, "old");
}

// The phase ends are offsets from startTime that add up: 150 to rise, 150 to open, 2150 for the
// title and 200 to close make 2650. With no description, textEnd equals titleEnd.
TEST_F(QueueTest, LoginReportLivesTwoThousandSixHundredFiftyMilliseconds) {
    overlayNotify(0, 0, "Login... Ann", "");
    ASSERT_EQ(notificationQueue.size(), 1u);
    const Notification& n = notificationQueue[0];
    EXPECT_EQ(n.id, 0);
    EXPECT_EQ(n.points, 0);
    EXPECT_EQ(n.title, "Login... Ann");
    EXPECT_EQ(n.line1, "");
    EXPECT_EQ(n.line2, "");
    EXPECT_EQ(n.startTime, 5000u);
    EXPECT_EQ(n.riseEnd, 150u);
    EXPECT_EQ(n.openEnd, 300u);
    EXPECT_EQ(n.titleEnd, 2450u);
    EXPECT_EQ(n.textEnd, 2450u);
    EXPECT_EQ(n.closeEnd, 2650u);
}

// The texts of one report and the phase ends that depend on them. riseEnd and openEnd are the same
// in every case.
struct TimetableCase {
    const char* name;
    const char* title;
    const char* description;
    uint32_t titleEnd, textEnd, closeEnd;
};

TEST_F(QueueTest, TimetableFollowsTheTextsPresent) {
    // Longer than 48 characters and without a blank, so the split writes no line and the banner is
    // timed as if it had no description.
    const std::string unsplittable(60, 'q');
    // Title and description each add 2150 ms if present, and closing adds 200: 300 + 2150 + 2150 +
    // 200 = 4800 with both, 300 + 200 = 500 with neither. A null text counts as an empty one.
    const TimetableCase cases[] = {
        {"title and description", "Level 5", "Reach the fifth level.", 2450, 4600, 4800},
        {"title only", "Level 5", "", 2450, 2450, 2650},
        {"description that cannot be split", "Level 5", unsplittable.c_str(), 2450, 2450, 2650},
        {"empty title skips the title phase", "", "Reach the fifth level.", 300, 2450, 2650},
        {"null title", nullptr, "Reach the fifth level.", 300, 2450, 2650},
        {"neither", "", "", 300, 300, 500},
        {"both null", nullptr, nullptr, 300, 300, 500},
    };
    for (const TimetableCase& c : cases) {
        notificationQueue.clear();
        overlayNotify(3, 60, c.title, c.description);
        ASSERT_EQ(notificationQueue.size(), 1u) << c.name;
        const Notification& n = notificationQueue[0];
        EXPECT_EQ(n.id, 3) << c.name;
        EXPECT_EQ(n.points, 60) << c.name;
        EXPECT_EQ(n.riseEnd, 150u) << c.name;
        EXPECT_EQ(n.openEnd, 300u) << c.name;
        EXPECT_EQ(n.titleEnd, c.titleEnd) << c.name;
        EXPECT_EQ(n.textEnd, c.textEnd) << c.name;
        EXPECT_EQ(n.closeEnd, c.closeEnd) << c.name;
    }
}

TEST_F(QueueTest, CopiesTheTextsItIsGiven) {
    char title[] = "Deep well";
    char description[] = "Fall into a well five rocks deep.";
    overlayNotify(5, 40, title, description);
    // Overwrites the caller's buffers after the call. A notification that kept the pointers would
    // now show the "#".
    title[0] = '#';
    description[0] = '#';
    EXPECT_EQ(notificationQueue[0].title, "Deep well");
    EXPECT_EQ(notificationQueue[0].line1, "Fall into a well five rocks deep.");
}

// Equal ids and texts are not merged: each report gets a place in the queue.
TEST_F(QueueTest, SameReportTwiceGivesTwoBanners) {
    overlayNotify(5, 40, "Deep well", "Fall deep.");
    overlayNotify(5, 40, "Deep well", "Fall deep.");
    EXPECT_EQ(notificationQueue.size(), 2u);
}

// Two unlocks in one frame: the second waits, then plays its own timetable
// from the moment the first one ends. No screen is needed for the clock to
// run the queue.
TEST_F(QueueTest, TwoReportsInOneFramePlayOneAfterTheOther) {
    overlayDraw();  // the first frame has been
    overlayNotify(5, 40, "Deep well", "Fall five rocks deep.");
    overlayNotify(4, 20, "Well", "Fall two rocks deep.");
    ASSERT_EQ(notificationQueue.size(), 2u);
    EXPECT_EQ(notificationQueue[0].id, 5);
    EXPECT_EQ(notificationQueue[1].id, 4);

    // The last pass is at 4784, still short of the first banner's end at 4800, so both must be in
    // the queue throughout.
    for (uint32_t t = 0; t < 4800; t += 16) {
        headlessSetTicks(5000 + t);
        overlayDraw();
        ASSERT_EQ(notificationQueue.size(), 2u) << "at " << t;
    }
    // This frame comes one millisecond after the end. The second banner starts at the frame's
    // tick, not at the end that was due, so a late frame takes nothing off its time.
    headlessSetTicks(5000 + 4801);
    overlayDraw();
    ASSERT_EQ(notificationQueue.size(), 1u);
    const Notification& second = notificationQueue[0];
    EXPECT_EQ(second.id, 4);
    EXPECT_EQ(second.startTime, 5000u + 4801u);
    EXPECT_EQ(second.closeEnd, 4800u);

    // One millisecond before the second banner's end it is still queued; at exactly 4800 it goes,
    // so closeEnd is the first moment without it.
    headlessSetTicks(5000 + 4801 + 4799);
    overlayDraw();
    EXPECT_EQ(notificationQueue.size(), 1u);
    headlessSetTicks(5000 + 4801 + 4800);
    overlayDraw();
    EXPECT_TRUE(notificationQueue.empty());
}

}  // namespace
