// The banner's kept texts must give exactly the pixels of fresh renders, in
// every phase and across banners.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "overlay/overlay.h"
#include "platform/clock.h"
#include "shell/shell.h"
#include "tests/headless/headless.h"
#include "tests/headless/text_keeping_switch.h"
#include "tests/support/test_support.h"

namespace {

constexpr uint32_t START = 10000;

class BannerTextCache : public ::testing::Test {
protected:
    DummyScreen display;

    void SetUp() override { ASSERT_NE(screen, nullptr); }
    void TearDown() override {
        setTextKeeping(true, true);
        overlayFree();
        notificationQueue.clear();
    }

    // A coloured background, so that the soft edges of the letters blend.
    static SDL_Surface* makeBackground() {
        SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 16, 0, 0, 0, 0);
        for (int y = 0; y < SCREEN_HEIGHT; y += 3)
            for (int x = 0; x < SCREEN_WIDTH; x += 5) {
                SDL_Rect block = {Sint16(x), Sint16(y), 5, 3};
                SDL_FillRect(picture, &block, SDL_MapRGB(picture->format, Uint8(x), Uint8(y * 2), Uint8(255 - x)));
            }
        return picture;
    }

    // A fingerprint of the whole screen: equal screens, equal fingerprints.
    static size_t screenFingerprint() {
        SDL_LockSurface(screen);
        std::string_view pixels(static_cast<const char*>(screen->pixels), size_t(screen->pitch) * screen->h);
        size_t fingerprint = std::hash<std::string_view>()(pixels);
        SDL_UnlockSurface(screen);
        return fingerprint;
    }

    // Three banners one after the other, a frame every 50 ms from the first
    // rise to the end of the last.
    static std::vector<size_t> playBanners() {
        notificationQueue.clear();
        headlessSetTicks(START);
        overlayInit(screen);
        overlayNotify(0, 0, "Login... Ann", "");
        overlayNotify(1, 20, "Level 5", "Reach the fifth level.");
        overlayNotify(18, 50, "Out of the well",
                      "Climb out of a well at least four rocks deep without any power at all");
        SDL_Surface* background = makeBackground();
        std::vector<size_t> frames;
        for (uint32_t t = 0; t < 13000; t += 50) {
            headlessSetTicks(START + t);
            SDL_BlitSurface(background, nullptr, screen, nullptr);
            overlayDraw();
            frames.push_back(screenFingerprint());
        }
        SDL_FreeSurface(background);
        EXPECT_TRUE(notificationQueue.empty()) << "all three banners were shown";
        overlayFree();
        return frames;
    }
};

TEST_F(BannerTextCache, KeptTextsGiveTheSamePixelsAsFreshRenders) {
    setTextKeeping(false, false);
    std::vector<size_t> fresh = playBanners();
    // Kept as rendered, and kept encoded into runs in the screen's format.
    for (bool encode : {false, true}) {
        setTextKeeping(true, encode);
        std::vector<size_t> kept = playBanners();
        ASSERT_EQ(kept.size(), fresh.size());
        for (size_t i = 0; i < fresh.size(); i++)
            ASSERT_TRUE(kept[i] == fresh[i]) << "encoded " << encode << ", frame at " << i * 50 << " ms";
    }
}

}  // namespace
