// The backdrop a frame starts from, and the row-by-row copy of whole
// pictures: the same pixels as the black clear and the blit they replace,
// whatever the background is like and however the screen is clipped.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <functional>
#include <string>

#include "shell/assets.h"
#include "shell/backdrop.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

namespace {

void fillWithNoise(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; y++) {
        SDL_Rect row = {0, Sint16(y), Uint16(surface->w), 1};
        SDL_FillRect(surface, &row, SDL_MapRGB(surface->format, Uint8(20 + y), Uint8(250 - y), Uint8(11 * y)));
    }
}

// A picture of stripes in the screen's format, `w` × `h`.
SDL_Surface* stripes(int w, int h) {
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, screen->format->Rmask,
                                                screen->format->Gmask, screen->format->Bmask, 0);
    for (int x = 0; x < w; x += 3) {
        SDL_Rect column = {Sint16(x), 0, 2, Uint16(h)};
        SDL_FillRect(picture, &column, SDL_MapRGB(picture->format, Uint8(x), 90, Uint8(255 - x)));
    }
    return picture;
}

struct BackgroundCase {
    const char* what;
    std::function<SDL_Surface*()> make;
};

class Backdrop : public ::testing::Test {
protected:
    DummyScreen display;

    void TearDown() override {
        if (backgroundSurface) SDL_FreeSurface(backgroundSurface);
        backgroundSurface = nullptr;
    }
};

// What a frame showed before: a black screen with the background blitted on it.
std::string clearedAndBlitted() {
    fillWithNoise(screen);
    SDL_FillRect(screen, nullptr, 0);
    if (backgroundSurface) SDL_BlitSurface(backgroundSurface, nullptr, screen, nullptr);
    return pixelBytes(screen);
}

TEST_F(Backdrop, PaintsTheWholeScreenAsClearAndBlitDid) {
    const BackgroundCase cases[] = {
        {"no background", [] { return nullptr; }},
        {"a full-screen picture", [] { return stripes(SCREEN_WIDTH, SCREEN_HEIGHT); }},
        {"a smaller picture", [] { return stripes(200, 100); }},
        {"a larger picture", [] { return stripes(400, 300); }},
        {"a full-screen picture with a transparent colour",
         [] {
             SDL_Surface* picture = stripes(SCREEN_WIDTH, SCREEN_HEIGHT);
             SDL_SetColorKey(picture, SDL_SRCCOLORKEY, SDL_MapRGB(picture->format, 0, 90, 255));
             return picture;
         }},
        {"a full-screen picture in another format",
         [] {
             SDL_Surface* wide = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 32, 0xff0000,
                                                      0xff00, 0xff, 0);
             SDL_Surface* picture = stripes(SCREEN_WIDTH, SCREEN_HEIGHT);
             SDL_BlitSurface(picture, nullptr, wide, nullptr);
             SDL_FreeSurface(picture);
             return wide;
         }},
    };
    for (const BackgroundCase& c : cases) {
        if (backgroundSurface) SDL_FreeSurface(backgroundSurface);
        backgroundSurface = c.make();
        std::string expected = clearedAndBlitted();
        fillWithNoise(screen);
        drawBackdrop();
        EXPECT_TRUE(pixelBytes(screen) == expected) << c.what;
    }
}

// A clip rectangle on the target limits a blit: the row copy must not
// write past it.
TEST_F(Backdrop, AWholePictureCopyKeepsToTheTargetsClipRectangle) {
    SDL_Surface* picture = stripes(SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_Rect clip = {30, 40, 100, 50};
    for (bool clipped : {false, true}) {
        fillWithNoise(screen);
        SDL_SetClipRect(screen, clipped ? &clip : nullptr);
        SDL_Rect at = {0, 0, 0, 0};
        SDL_BlitSurface(picture, nullptr, screen, &at);
        SDL_SetClipRect(screen, nullptr);
        std::string expected = pixelBytes(screen);
        fillWithNoise(screen);
        SDL_SetClipRect(screen, clipped ? &clip : nullptr);
        copyWholePicture(picture, screen);
        SDL_SetClipRect(screen, nullptr);
        EXPECT_TRUE(pixelBytes(screen) == expected) << (clipped ? "clipped" : "whole");
    }
    SDL_FreeSurface(picture);
}

}  // namespace
