// The UI font: Latin-1 coverage, line height and crisp pixels at 8 points.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

class FontFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        font = TTF_OpenFont((sourceDir() + "/data/gemfont.ttf").c_str(), 8);
        ASSERT_NE(font, nullptr);
    }
    void TearDown() override {
        if (font) TTF_CloseFont(font);
        TTF_Quit();
    }
    TTF_Font* font = nullptr;
};

TEST_F(FontFile, CoversPrintableAsciiAndLatin1) {
    for (Uint16 c = 0x20; c <= 0x7E; c++) EXPECT_TRUE(TTF_GlyphIsProvided(font, c)) << "U+" << std::hex << c;
    for (Uint16 c = 0xA0; c <= 0xFF; c++) EXPECT_TRUE(TTF_GlyphIsProvided(font, c)) << "U+" << std::hex << c;
}

TEST_F(FontFile, OneLineFitsTenPixels) {
    EXPECT_LE(TTF_FontLineSkip(font), 10);
    EXPECT_LE(TTF_FontAscent(font) - TTF_FontDescent(font), 10);
}

// Every glyph has ink, and every pixel of it is fully on or fully off: the
// outlines sit on whole pixels at 8 points, so nothing is smeared.
TEST_F(FontFile, GlyphsAreWholePixels) {
    SDL_Color white = {255, 255, 255, 0};
    for (int c = 0x21; c <= 0xFF; c++) {
        if (c > 0x7E && c < 0xA1) continue;  // no blanks: they have no ink
        char text[2] = {char(c), 0};
        SDL_Surface* rendered = TTF_RenderText_Blended(font, text, white);
        ASSERT_NE(rendered, nullptr) << "byte " << c;
        int ink = 0, smeared = 0;
        SDL_LockSurface(rendered);
        for (int y = 0; y < rendered->h; y++) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(rendered->pixels) + y * rendered->pitch);
            for (int x = 0; x < rendered->w; x++) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(row[x], rendered->format, &r, &g, &b, &a);
                if (a == 255) ink++;
                else if (a != 0) smeared++;
            }
        }
        SDL_UnlockSurface(rendered);
        SDL_FreeSurface(rendered);
        EXPECT_GT(ink, 0) << "byte " << c << " draws nothing";
        EXPECT_EQ(smeared, 0) << "byte " << c << " has half-covered pixels";
    }
}

}  // namespace
