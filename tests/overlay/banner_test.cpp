// The banner on a 320×240 16-bit screen, pixel by pixel at the edges of its
// phases, with the test clock standing in for time.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "overlay/overlay.h"
#include "platform/clock.h"
#include "shell/shell.h"
#include "tests/headless/headless.h"
#include "tests/support/test_support.h"

namespace {

// Banner times in these tests count from this tick.
constexpr uint32_t START = 10000;

// Draws the overlay at chosen moments and inspects the pixels. The queue is global and outlives a
// test, so it is emptied both before and after each one.
class BannerTest : public ::testing::Test {
protected:
    DummyScreen display;

    void SetUp() override {
        ASSERT_NE(screen, nullptr);
        notificationQueue.clear();
        headlessSetTicks(START);
        overlayInit(screen);
        // The first frame after overlayInit restarts the clock of a waiting banner. Without this
        // call, a banner queued at START and first drawn by frameAt(150) would only begin to rise
        // there, instead of being 150 ms old.
        overlayDraw();  // the first frame, with nothing queued yet
    }
    void TearDown() override {
        overlayFree();
        notificationQueue.clear();
    }

    // One frame at `t` milliseconds after START, on a black screen.
    void frameAt(uint32_t t) {
        // Wipes the previous frame, so that every lit pixel belongs to the one drawn now.
        SDL_FillRect(screen, nullptr, 0);
        headlessSetTicks(START + t);
        overlayDraw();
    }

    // A colour as the 16-bit screen stores it.
    Rgb onScreen(int r, int g, int b) {
        // A 16-bit pixel keeps fewer bits per channel: with five bits for red, 101 is stored as
        // 101 >> 3 = 12. Going through the screen's format and back gives the rounded colour that
        // pixelAt can be compared with.
        Uint8 sr, sg, sb;
        SDL_GetRGB(SDL_MapRGB(screen->format, r, g, b), screen->format, &sr, &sg, &sb);
        return {sr, sg, sb};
    }
    Rgb black() { return {0, 0, 0}; }
    Rgb bar() { return onScreen(101, 143, 101); }
    Rgb face() { return onScreen(111, 153, 111); }
    Rgb lightEdge() { return onScreen(127, 165, 127); }
    Rgb darkEdge() { return onScreen(81, 113, 81); }

    // Both corners are inclusive, so x 0 to 319 and y 0 to 239 cover the whole screen.
    int litPixels(int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                if (!(pixelAt(screen, x, y) == black())) count++;
        return count;
    }
    int litPixels() { return litPixels(0, 0, 319, 239); }

    // Yellow text pixels (blended edges included) inside a box.
    int yellowPixels(int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) {
                Rgb c = pixelAt(screen, x, y);
                // The limits keep out the banner's greens: even the light edge, at 127, 165, 127,
                // has too little red and green and too much blue.
                if (c.r > 180 && c.g > 180 && c.b < 100) count++;
            }
        return count;
    }
    // The badge's emblem is yellow too: texts are looked for right of it.
    int rightmostYellow(int y0, int y1) {
        // Stays -1 when there is no yellow, so a check that expects text to reach some column
        // fails as it should.
        int right = -1;
        for (int y = y0; y <= y1; y++)
            for (int x = 48; x < 320; x++) {
                Rgb c = pixelAt(screen, x, y);
                if (c.r > 180 && c.g > 180 && c.b < 100 && x > right) right = x;
            }
        return right;
    }

    // The badge with its top-left corner at (x, y): corners transparent,
    // light top edge, face inside, dark right edge.
    void expectBadgeAt(int x, int y) {
        EXPECT_EQ(pixelAt(screen, x + 1, y), black()) << "corner of the badge at " << x << "," << y;
        EXPECT_EQ(pixelAt(screen, x + 5, y), lightEdge()) << "top edge of the badge at " << x;
        EXPECT_EQ(pixelAt(screen, x + 4, y + 4), face()) << "face of the badge at " << x;
        // The badge is 24 columns wide, which makes x + 23 its last one.
        EXPECT_EQ(pixelAt(screen, x + 23, y + 6), darkEdge()) << "right edge of the badge at " << x;
    }
    // The cap with its top-left corner at (x, y).
    void expectCapAt(int x, int y) {
        // The cap is two columns wide, and only its right one is cut away at the top.
        EXPECT_EQ(pixelAt(screen, x, y + 10), bar()) << "cap's left column at " << x;
        EXPECT_EQ(pixelAt(screen, x + 1, y + 10), darkEdge()) << "cap's right column at " << x;
        EXPECT_EQ(pixelAt(screen, x + 1, y + 1), black()) << "cap's rounded top at " << x;
    }
};

TEST_F(BannerTest, EmptyQueueDrawsNothing) {
    frameAt(100);
    EXPECT_EQ(litPixels(), 0);
    EXPECT_TRUE(notificationQueue.empty());
}

TEST_F(BannerTest, BadgeRisesFromBelowTheScreen) {
    overlayNotify(1, 20, "Level 5", "Reach the fifth level.");
    frameAt(0);
    EXPECT_EQ(litPixels(), 0) << "at t = 0 the badge is just below the screen";
    frameAt(75);  // y = 240 - 30 * 75 / 150 = 225
    expectBadgeAt(148, 225);
    // These three boxes are the screen above, left and right of the badge, which covers x 148 to
    // 171. Nothing outside it may be lit.
    EXPECT_EQ(litPixels(0, 0, 319, 224), 0);
    EXPECT_EQ(litPixels(0, 225, 147, 239), 0);
    EXPECT_EQ(litPixels(172, 225, 319, 239), 0);
    frameAt(149);  // y = 240 - 29 = 211
    expectBadgeAt(148, 211);
}

TEST_F(BannerTest, OpeningStartsWithBadgeAndCapOnly) {
    overlayNotify(1, 20, "Level 5", "Reach the fifth level.");
    // The rise has just ended and the opening begins. The badge stands in the middle, at (320 -
    // 24) / 2 = 148.
    frameAt(150);
    expectBadgeAt(148, 210);
    // The cap lies over the badge's last two columns; no bar yet.
    EXPECT_EQ(pixelAt(screen, 170, 220), bar());
    EXPECT_EQ(pixelAt(screen, 171, 220), darkEdge());
    EXPECT_EQ(litPixels(0, 0, 319, 209), 0);
    EXPECT_EQ(litPixels(0, 210, 147, 239), 0);
    EXPECT_EQ(litPixels(172, 210, 319, 239), 0);
}

TEST_F(BannerTest, OpeningEndsOneStepShortOfTheOpenBanner) {
    overlayNotify(1, 20, "Level 5", "Reach the fifth level.");
    // The last millisecond of the opening, 149 of 150. Badge and cap each have 124 pixels to go,
    // and 124 * 149 / 150 = 123, so the badge is at 148 - 123 = 25 and the cap at 170 + 123 = 293.
    frameAt(299);
    expectBadgeAt(25, 210);
    expectCapAt(293, 210);
    EXPECT_EQ(litPixels(0, 210, 24, 239), 0);
    EXPECT_EQ(litPixels(295, 210, 319, 239), 0);
    // The bar runs from x 47 to 292 between them, y 210 to 233.
    EXPECT_EQ(pixelAt(screen, 48, 210), bar());
    EXPECT_EQ(pixelAt(screen, 292, 233), bar());
    // The banner is 24 rows high and rests at y 210, which leaves the bottom six rows of the
    // screen black.
    EXPECT_EQ(litPixels(0, 234, 319, 239), 0);
    EXPECT_EQ(litPixels(0, 0, 319, 209), 0);
    EXPECT_EQ(yellowPixels(48, 0, 319, 239), 0) << "no text while opening";
}

TEST_F(BannerTest, TitlePhaseShowsTheOpenBannerAndTheTitle) {
    overlayNotify(1, 20, "Level 5", "Reach the fifth level.");
    frameAt(300);
    expectBadgeAt(24, 210);
    expectCapAt(294, 210);
    // Samples the bar's bottom row all the way to x 293, the column before the cap.
    for (int x = 48; x <= 293; x += 5) EXPECT_EQ(pixelAt(screen, x, 233), bar()) << x;
    EXPECT_EQ(pixelAt(screen, 293, 210), bar());
    EXPECT_EQ(litPixels(0, 210, 23, 239), 0);
    EXPECT_EQ(litPixels(296, 210, 319, 239), 0);
    EXPECT_EQ(litPixels(0, 234, 319, 239), 0);
    EXPECT_GT(yellowPixels(50, 200, 319, 239), 0);
    EXPECT_EQ(yellowPixels(48, 200, 49, 239), 0) << "texts start at x 50, right of the badge";
}

TEST_F(BannerTest, DescriptionPhaseShowsBothLines) {
    const std::string line1 = "Climb out of the well that you fell into";  // 40 characters
    overlayNotify(18, 50, "I", (line1 + " without any power at all").c_str());
    frameAt(2449);
    int titleRight = rightmostYellow(200, 239);
    EXPECT_GT(titleRight, 50);
    EXPECT_LT(titleRight, 70) << "the title is one letter";
    frameAt(2450);
    EXPECT_GT(rightmostYellow(200, 217), titleRight + 100) << "line 1 is long";
    EXPECT_GT(yellowPixels(50, 218, 319, 233), 0) << "line 2 below it";
    expectBadgeAt(24, 210);
}

TEST_F(BannerTest, ClosingSinksTheBanner) {
    overlayNotify(1, 20, "Level 5", "Reach the fifth level.");
    // The last millisecond before closing starts at 4600: the banner must still be at its full
    // height.
    frameAt(4599);
    EXPECT_EQ(pixelAt(screen, 280, 210), bar());
    frameAt(4700);  // y = 210 + 30 * 100 / 200 = 225
    expectBadgeAt(24, 225);
    expectCapAt(294, 225);
    EXPECT_EQ(pixelAt(screen, 280, 225), bar());
    EXPECT_EQ(litPixels(0, 0, 319, 224), 0);
    frameAt(4799);  // y = 210 + 29 = 239
    EXPECT_EQ(pixelAt(screen, 280, 239), bar());
    EXPECT_EQ(litPixels(0, 0, 319, 238), 0);
}

TEST_F(BannerTest, TitleOnlyBannerClosesWithItsTitle) {
    overlayNotify(0, 0, "Login... Ann", "");
    // Without a description the text phase has no length, so closing follows the title at once.
    // The title must still be drawn while the banner sinks.
    frameAt(2450);  // closing starts at 2,450: the title is drawn at y 210
    EXPECT_GT(yellowPixels(50, 210, 319, 239), 0);
    EXPECT_EQ(yellowPixels(48, 0, 319, 209), 0);
}

TEST_F(BannerTest, NextBannerRisesFromTheFrameAfterTheEnd) {
    overlayNotify(1, 20, "Level 5", "Reach the fifth level.");
    overlayNotify(6, 10, "High jumper", "Pick up a high jump.");
    // The frame that reaches the end removes the first banner and gives the next one its own tick
    // as the start, but draws neither.
    frameAt(4800);
    EXPECT_EQ(litPixels(), 0) << "nothing in the frame that ends a banner";
    ASSERT_EQ(notificationQueue.size(), 1u);
    EXPECT_EQ(notificationQueue[0].id, 6);
    EXPECT_EQ(notificationQueue[0].startTime, START + 4800);
    frameAt(4800 + 16);  // y = 240 - 30 * 16 / 150 = 237
    // x 153 is the badge's left column, 148, plus 5, where expectBadgeAt also looks for the light
    // top edge.
    EXPECT_EQ(pixelAt(screen, 153, 237), lightEdge());
    EXPECT_EQ(litPixels(0, 0, 319, 236), 0);
}

TEST_F(BannerTest, BannerQueuedDuringStartUpStartsWithTheFirstFrame) {
    notificationQueue.clear();
    // SetUp has already drawn a first frame, so a second overlayInit is needed to bring back the
    // start-up state.
    overlayInit(screen);  // a new start: its first frame is still to come
    overlayNotify(0, 0, "Login... Ann", "");
    headlessSetTicks(START + 7000);  // start-up took its time
    // The banner was queued at START and lives 2650 ms, so by its queuing time it would be long
    // over. The first frame has to move its start to now.
    frameAt(7000);
    EXPECT_EQ(notificationQueue[0].startTime, START + 7000);
    frameAt(7000 + 150);
    expectBadgeAt(148, 210);
}

TEST_F(BannerTest, BannerQueuedLaterKeepsItsOwnStart) {
    // A frame has been drawn before the banner is queued, so the start stays at 500 and the frame
    // at 650 finds it 150 ms old.
    frameAt(500);
    overlayNotify(1, 20, "Level 5", "Reach the fifth level.");
    frameAt(650);
    EXPECT_EQ(notificationQueue[0].startTime, START + 500);
    expectBadgeAt(148, 210);
}

TEST_F(BannerTest, DisabledOverlayDropsOneBannerPerFrame) {
    overlayNotify(1, 20, "Level 5", "Reach the fifth level.");
    overlayNotify(2, 40, "Level 10", "Reach the tenth level.");
    overlayNotify(3, 60, "Level 15", "Reach the fifteenth level.");
    frameAt(100);
    // Kept to show that the third banner, once it reaches the front, has not been given a new
    // start as it would be after a banner that played to its end.
    uint32_t thirdStart = notificationQueue[2].startTime;
    overlaySetEnabled(0);
    EXPECT_EQ(overlayEnabled, 0);
    // From here each frame removes one banner without drawing it: 3, 2, 1, 0. The last frame then
    // meets an empty queue.
    frameAt(400);
    EXPECT_EQ(notificationQueue.size(), 2u);
    EXPECT_EQ(litPixels(), 0);
    frameAt(416);
    ASSERT_EQ(notificationQueue.size(), 1u);
    EXPECT_EQ(notificationQueue[0].id, 3);
    EXPECT_EQ(notificationQueue[0].startTime, thirdStart) << "dropping starts no clock";
    frameAt(432);
    EXPECT_TRUE(notificationQueue.empty());
    frameAt(448);
    EXPECT_TRUE(notificationQueue.empty());
    EXPECT_EQ(litPixels(), 0);
}

TEST_F(BannerTest, LongSecondLineIsCutAtTheScreenEdge) {
    std::string longLine(90, 'W');
    overlayNotify(9, 10, "", ("Short " + longLine).c_str());
    frameAt(300);
    EXPECT_GT(rightmostYellow(218, 239), 310) << "line 2 runs on past the cap to the edge";
}

// Without overlayInit (no screen), the queue still runs by the clock and
// nothing is touched.
TEST(BannerWithoutScreen, RunsTheQueueAndDrawsNothing) {
    notificationQueue.clear();
    headlessSetTicks(100);
    overlayNotify(1, 20, "Level 5", "Reach the fifth level.");
    // Steps of 50 ms from 100 land exactly on 4900, the tick at which the banner ends, so the last
    // pass removes it.
    for (uint32_t t = 100; t <= 100 + 4800; t += 50) {
        headlessSetTicks(t);
        overlayDraw();
    }
    EXPECT_TRUE(notificationQueue.empty());
    notificationQueue.clear();
}

}  // namespace
