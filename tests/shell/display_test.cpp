/*
 * Opens the display in its plain, scanline and scaled modes under SDL's dummy driver and checks
 * which window pixels a drawn pixel reaches. The requests are globals read when the display opens,
 * so a test sets them before openDisplay. It then draws into screen, calls presentFrame and reads
 * the window back. The fixture resets the globals on both sides of a test, so no mode leaks into
 * the next.
 */
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>

#include "shell/display.h"
#include "shell/options.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

namespace {

void put(SDL_Surface* s, int x, int y, Rgb c) {
    SDL_Rect at = {Sint16(x), Sint16(y), 1, 1};
    SDL_FillRect(s, &at, SDL_MapRGB(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b)));
}

// Opens the display as the options ask, under the dummy video driver.
class Presentation : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver during SDL_Init, so the variable has to be set first.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_VIDEO);
        fullscreenRequested = 0;
        scanlinesRequested = 0;
        options = GameOptions();
    }
    void TearDown() override {
        // The display is closed while SDL is still running, since SDL_Quit frees the video
        // surface.
        closeDisplay();
        SDL_Quit();
        scanlinesRequested = 0;
        options = GameOptions();
    }
};

// Colours in 16 bits keep 5 or 6 bits a channel: compare within one step.
::testing::AssertionResult near(Rgb actual, Rgb expected) {
    if (std::abs(actual.r - expected.r) <= 8 && std::abs(actual.g - expected.g) <= 4 &&
        std::abs(actual.b - expected.b) <= 8)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// The dim colours are 40 lower in each channel, as 248 becomes 208.
const Rgb kLight{248, 252, 248}, kLightDim{208, 212, 208};
// Red 32 would fall to -8 and stops at 0, while green 100 becomes 60.
const Rgb kDark{32, 100, 40}, kDarkDim{0, 60, 0};  // channels floor at 0

TEST_F(Presentation, PlainModeDrawsStraightIntoTheVideoSurface) {
    ASSERT_TRUE(openDisplay());
    EXPECT_EQ(screen, SDL_GetVideoSurface());
    EXPECT_EQ(screen->w, 320);
}

TEST_F(Presentation, ScanlinesShowEveryPixelAsA2x2BlockWithADarkerLowerRow) {
    scanlinesRequested = 1;
    ASSERT_TRUE(openDisplay());
    SDL_Surface* window = SDL_GetVideoSurface();
    ASSERT_EQ(window->w, 640);
    ASSERT_EQ(window->h, 480);
    ASSERT_NE(screen, window);
    ASSERT_EQ(screen->w, 320);
    put(screen, 0, 0, kLight);
    // The last pixel, 319,239, fills columns 638 and 639 of rows 478 and 479, so the far corner of
    // the window is checked too.
    put(screen, 319, 239, kDark);
    presentFrame();
    EXPECT_TRUE(near(pixelAt(window, 0, 0), kLight));
    EXPECT_TRUE(near(pixelAt(window, 1, 0), kLight));
    EXPECT_TRUE(near(pixelAt(window, 0, 1), kLightDim));
    EXPECT_TRUE(near(pixelAt(window, 1, 1), kLightDim));
    EXPECT_TRUE(near(pixelAt(window, 638, 478), kDark));
    EXPECT_TRUE(near(pixelAt(window, 639, 479), kDarkDim));
}

TEST_F(Presentation, WholeNumberScaleWithoutScanlines) {
    options.scale = 3;
    ASSERT_TRUE(openDisplay());
    SDL_Surface* window = SDL_GetVideoSurface();
    ASSERT_EQ(window->w, 960);
    put(screen, 1, 1, kDark);
    presentFrame();
    for (int y = 3; y < 6; y++)
        for (int x = 3; x < 6; x++) EXPECT_TRUE(near(pixelAt(window, x, y), kDark)) << x << "," << y;
    // Pixel 1,1 covers 3 to 5 both ways at scale 3; 6,6 starts the block of pixel 2,2 and must
    // stay black.
    EXPECT_EQ(pixelAt(window, 6, 6), (Rgb{0, 0, 0}));
}

}  // namespace
