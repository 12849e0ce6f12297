/*
 * Runs the presentation against a pretend desktop and checks the game picture, the display surface
 * and the layout that ties them together. Where pixels matter, a test paints the picture, presents
 * a frame and lets displayShowsPicture compare the two. The fixture keeps SDL video open around
 * each test. The desktop comes from the global testDesktop, which has to be set before the
 * presentation is opened.
 */
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include "platform/presentation.h"
#include "tests/platform/presented_frame.h"
#include "tests/headless/test_desktop.h"

namespace {

class Presentation : public ::testing::Test {
protected:
    void SetUp() override {
        testDesktop = {1366, 768, 32};
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    }
    // This also runs after the test that has closed the presentation itself, so a second close
    // must do no harm. The global desktop is put back so that a test's own setting does not carry
    // over.
    void TearDown() override {
        platformClosePresentation();
        SDL_Quit();
        testDesktop = {1920, 1080, 32};
    }

    // A picture that is not all one colour: stripes and a corner mark.
    static void paint(SDL_Surface* picture, Uint8 shade) {
        // Stripes fill 8 of every 16 columns and leave the gaps as they were. The shade sets their
        // red, so a stale frame painted with another shade does not match; x reaches 304, hence
        // the wrap to fit a byte.
        for (int x = 0; x < 320; x += 16) {
            SDL_Rect stripe = {Sint16(x), 0, 8, 240};
            SDL_FillRect(picture, &stripe, SDL_MapRGB(picture->format, shade, Uint8(x % 256), 200));
        }
        SDL_Rect corner = {310, 230, 10, 10};
        SDL_FillRect(picture, &corner, SDL_MapRGB(picture->format, 255, 255, 255));
    }
};

TEST_F(Presentation, ThePictureIsItsOwnSurfaceWithTheCaption) {
    ASSERT_TRUE(platformOpenPresentation({1, false, false}, "Brakkal 2"));
    SDL_Surface* picture = platformGamePicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 320);
    EXPECT_EQ(picture->h, 240);
    EXPECT_EQ(picture->format->BitsPerPixel, 16);
    EXPECT_NE(picture, SDL_GetVideoSurface()) << "the display may change under it";
    char* caption = nullptr;
    SDL_WM_GetCaption(&caption, nullptr);
    EXPECT_STREQ(caption, "Brakkal 2");
    EXPECT_EQ(SDL_GetVideoSurface()->format->BitsPerPixel, 32) << "the desktop's depth";
}

// Alt+Enter again and again: the same picture, full screen at the largest
// whole scale centred, then the window it came from with its scan lines.
TEST_F(Presentation, SwitchingKeepsThePictureAndComesBackToTheWindow) {
    ASSERT_TRUE(platformOpenPresentation({2, true, false}, "Brakkal 2"));
    SDL_Surface* picture = platformGamePicture();
    // Even turns enter full screen and odd ones leave it, so the twelfth toggle, turn 11, ends in
    // the window, 2 * 320 = 640 wide.
    for (int turn = 0; turn < 12; turn++) {
        paint(picture, Uint8(turn * 20));
        ASSERT_TRUE(platformToggleFullscreen());
        platformPresentFrame();
        bool full = turn % 2 == 0;
        const PresentationLayout& layout = platformPresentationLayout();
        SDL_Surface* display = SDL_GetVideoSurface();
        ASSERT_EQ(platformGamePicture(), picture) << "turn " << turn;
        EXPECT_EQ(bool(display->flags & SDL_FULLSCREEN), full);
        EXPECT_EQ(layout.scale, full ? 3 : 2);
        EXPECT_EQ(layout.left, full ? 203 : 0);
        EXPECT_EQ(layout.top, full ? 24 : 0);
        EXPECT_TRUE(layout.scanlines);
        EXPECT_TRUE(displayShowsPicture(picture, display, layout)) << "turn " << turn;
        if (full) {
            // Column 100 and row 10 lie outside the picture, which starts at 203,24.
            EXPECT_EQ(rawPixel(display, 100, 10), 0u) << "black around the picture";
        }
    }
    EXPECT_FALSE(platformPresentationRequest().fullscreen);
    EXPECT_EQ(SDL_GetVideoSurface()->w, 640);
}

TEST_F(Presentation, StartingFullScreenGoesBackToTheAskedWindow) {
    ASSERT_TRUE(platformOpenPresentation({3, false, true}, "Brakkal 2"));
    EXPECT_EQ(SDL_GetVideoSurface()->w, 1366);
    // This 3 comes from the desktop, 768 / 240 rounded down, and merely equals the window's 3; the
    // 960 after the toggle shows that the request was kept.
    EXPECT_EQ(platformPresentationLayout().scale, 3);
    ASSERT_TRUE(platformToggleFullscreen());
    EXPECT_EQ(SDL_GetVideoSurface()->w, 960);
    EXPECT_FALSE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN);
}

TEST_F(Presentation, AShallowDesktopGetsThePicturesOwnDepth) {
    // SetUp has already initialised SDL, so this relies on the desktop being read when the
    // presentation opens.
    testDesktop = {800, 600, 16};
    ASSERT_TRUE(platformOpenPresentation({1, false, true}, "Brakkal 2"));
    SDL_Surface* display = SDL_GetVideoSurface();
    EXPECT_EQ(display->format->BitsPerPixel, 16);
    paint(platformGamePicture(), 90);
    platformPresentFrame();
    EXPECT_TRUE(displayShowsPicture(platformGamePicture(), display, platformPresentationLayout()));
}

TEST_F(Presentation, ClosedThereIsNothingToDrawOrShow) {
    ASSERT_TRUE(platformOpenPresentation({1, false, false}, "Brakkal 2"));
    platformClosePresentation();
    EXPECT_EQ(platformGamePicture(), nullptr);
    // There is no result to check; the call just has to return with the presentation closed.
    platformPresentFrame();
    EXPECT_FALSE(platformToggleFullscreen());
}

}  // namespace
