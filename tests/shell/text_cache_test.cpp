// Texts kept between frames must give exactly the pixels of a fresh render.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "shell/text.h"
#include "tests/headless/text_keeping_switch.h"
#include "tests/support/test_support.h"

namespace {

class TextCache : public ::testing::Test {
protected:
    DummyScreen dummyScreen;

    void SetUp() override {
        ASSERT_NE(screen, nullptr);
        if (!TTF_WasInit()) TTF_Init();
        uiFont = openFont(8);
        ASSERT_NE(uiFont, nullptr) << "the UI font data/gemfont.ttf is missing";
    }

    void TearDown() override {
        setTextKeeping(true, true);
        if (uiFont) TTF_CloseFont(uiFont);
        uiFont = nullptr;
    }

    static TTF_Font* openFont(int points) {
        return TTF_OpenFont((sourceDir() + "/data/gemfont.ttf").c_str(), points);
    }

    // A background of every colour, so that the blending of the texts' soft
    // edges shows.
    static void paintBackground() {
        for (int y = 0; y < SCREEN_HEIGHT; y += 4)
            for (int x = 0; x < SCREEN_WIDTH; x += 4) {
                SDL_Rect block = {Sint16(x), Sint16(y), 4, 4};
                SDL_FillRect(screen, &block, SDL_MapRGB(screen->format, Uint8(x * 4), Uint8(y), Uint8(x + y)));
            }
    }

    static std::vector<Uint16> screenPixels() {
        std::vector<Uint16> pixels;
        SDL_LockSurface(screen);
        for (int y = 0; y < screen->h; y++) {
            const Uint16* row = reinterpret_cast<const Uint16*>(static_cast<Uint8*>(screen->pixels) + y * screen->pitch);
            pixels.insert(pixels.end(), row, row + screen->w);
        }
        SDL_UnlockSurface(screen);
        return pixels;
    }
};

struct DrawnText {
    const char* text;
    int x, y;
    int r, g, b;
};

// What the screens draw: shadowed and highlighted texts, the score rows, a
// status line, Latin-1 letters, and texts cut by every edge of the screen.
const DrawnText frameTexts[] = {
    {"BRAKKAL 2", 110, 90, 255, 255, 255},
    {"Dr\xfc""cke SPACE oder A", 130, 110, 255, 255, 255},
    {"Start game", 60, 130, 255, 255, 255},
    {"Start game", 59, 129, 255, 0, 0},
    {"1", 160, 50, 255, 255, 0},
    {"600 Quenlorix", 175, 50, 255, 255, 0},
    {"PAUSED", 146, 111, 0, 0, 0},
    {"PAUSED", 145, 110, 255, 0, 0},
    {"Level 27     Lives 6     Score 123456     ", 21, 4, 0, 0, 0},
    {"Level 27     Lives 6     Score 123456     ", 20, 3, 255, 255, 255},
    {" 5", 290, 3, 255, 0, 0},
    {"Left edge", -20, 60, 255, 255, 255},
    {"Right edge cut off", 280, 70, 200, 200, 255},
    {"Top", 40, -5, 255, 255, 255},
    {"Bottom", 40, 236, 255, 255, 255},
};

// Kept as rendered, and kept encoded into runs in the screen's format.
const bool encodings[] = {false, true};

TEST_F(TextCache, KeptTextsGiveTheSamePixelsAsFreshRenders) {
    setTextKeeping(false, false);
    paintBackground();
    for (const DrawnText& t : frameTexts) drawText(screen, t.text, t.x, t.y, t.r, t.g, t.b);
    std::vector<Uint16> fresh = screenPixels();

    for (bool encode : encodings) {
        setTextKeeping(true, encode);
        // The first frame fills the cache, the second draws from it.
        for (int frame = 0; frame < 2; frame++) {
            paintBackground();
            for (const DrawnText& t : frameTexts) drawText(screen, t.text, t.x, t.y, t.r, t.g, t.b);
            EXPECT_TRUE(screenPixels() == fresh) << "encoded " << encode << ", frame " << frame;
        }
    }
}

// More different texts than the cache keeps: the ones pushed out are
// rendered again, and a kept one is never drawn for another text or colour.
TEST_F(TextCache, FullCacheStillDrawsEveryTextRight) {
    std::vector<std::string> texts;
    for (int i = 0; i < 80; i++) texts.push_back("Score " + std::to_string(i * 37));
    auto drawAll = [&] {
        paintBackground();
        for (size_t i = 0; i < texts.size(); i++)
            drawText(screen, texts[i].c_str(), int(i % 4) * 80, int(i / 4) * 11, 255, int(i * 3), 0);
        // Same text, other colours.
        drawText(screen, texts[0].c_str(), 10, 225, 0, 255, 0);
        drawText(screen, texts[0].c_str(), 100, 225, 0, 0, 255);
    };
    setTextKeeping(false, false);
    drawAll();
    std::vector<Uint16> fresh = screenPixels();
    for (bool encode : encodings) {
        setTextKeeping(true, encode);
        for (int round = 0; round < 3; round++) {
            drawAll();
            EXPECT_TRUE(screenPixels() == fresh) << "encoded " << encode << ", round " << round;
        }
    }
}

TEST_F(TextCache, AnotherFontIsNotServedFromTheCache) {
    drawText(screen, "Start game", 60, 130, 255, 255, 255);
    TTF_Font* large = openFont(16);
    ASSERT_NE(large, nullptr);
    TTF_Font* small = uiFont;
    uiFont = large;

    paintBackground();
    drawText(screen, "Start game", 60, 130, 255, 255, 255);
    std::vector<Uint16> cached = screenPixels();
    setTextKeeping(false, false);
    paintBackground();
    drawText(screen, "Start game", 60, 130, 255, 255, 255);
    EXPECT_TRUE(screenPixels() == cached);

    TTF_CloseFont(small);
}

}  // namespace
