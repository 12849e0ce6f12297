// The browser build's text renderer against the real SDL_ttf on this
// desktop: the same pictures, pixel for pixel, the same sizes and the same
// metrics, for every text the game and the overlay show.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "overlay/overlay.h"
#include "platform/web/web_font.h"
#include "tests/support/test_support.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The texts of the language files as the screens show them: each line's
// text after its key, numbers put in where a line wants one, and the
// overlay's two lines of each description.
std::vector<std::string> gameTexts() {
    std::vector<std::string> texts;
    for (const char* file : {"01-english.txt", "02-german.txt", "03-french.txt", "04-spanish.txt"}) {
        std::istringstream lines(readFile(sourceDir() + "/lang/" + file));
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            texts.push_back(line);
            size_t blank = line.find(' ');
            if (blank == std::string::npos) continue;
            std::string text = line.substr(blank + 1);
            texts.push_back(text);
            if (text.find("%i") != std::string::npos) {
                for (int number : {0, 7, 12345, -2147483647 - 1}) {
                    char filled[256];
                    snprintf(filled, sizeof filled, text.c_str(), number, number);
                    texts.push_back(filled);
                }
            }
            std::string line1, line2;
            splitDescription(text.c_str(), line1, line2);
            if (!line2.empty()) {
                texts.push_back(line1);
                texts.push_back(line2);
            }
        }
    }
    // The digit strip, its pieces, and the login banners of a few players.
    texts.push_back("-0123456789");
    for (char c : std::string("-0123456789")) texts.push_back(std::string(1, c));
    for (const char* name : {"player", "J\xF6rg \xC5ngstr\xF6m", "x", "A very long player name indeed!"})
        texts.push_back(std::string("Login... ") + name);
    // Every Latin-1 character, alone and together.
    std::string all;
    for (int c = 0x20; c <= 0xFF; c++) {
        if (c >= 0x7F && c < 0xA0) continue;
        texts.push_back(std::string(1, char(c)));
        all += char(c);
    }
    texts.push_back(all);
    texts.push_back(" ");
    texts.push_back("  leading and trailing blanks  ");
    return texts;
}

// UTF-8 for Latin-1 bytes.
std::string utf8(const std::string& latin1) {
    std::string out;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The first difference between two pictures, or "" when they are the same.
std::string difference(SDL_Surface* real, SDL_Surface* ours) {
    if (!real || !ours) return real == ours ? "" : (real ? "only SDL_ttf drew it" : "only ours drew it");
    std::ostringstream out;
    if (real->w != ours->w || real->h != ours->h || real->pitch != ours->pitch) {
        out << "size " << real->w << "x" << real->h << " against " << ours->w << "x" << ours->h;
        return out.str();
    }
    const SDL_PixelFormat* a = real->format;
    const SDL_PixelFormat* b = ours->format;
    if (a->BitsPerPixel != b->BitsPerPixel || a->Rmask != b->Rmask || a->Gmask != b->Gmask ||
        a->Bmask != b->Bmask || a->Amask != b->Amask || (real->flags & SDL_SRCALPHA) != (ours->flags & SDL_SRCALPHA))
        return "another pixel format";
    for (int y = 0; y < real->h; y++)
        for (int x = 0; x < real->w; x++) {
            Uint32 p = static_cast<Uint32*>(real->pixels)[y * real->pitch / 4 + x];
            Uint32 q = static_cast<Uint32*>(ours->pixels)[y * ours->pitch / 4 + x];
            if (p != q) {
                out << "pixel " << x << "," << y << ": " << std::hex << p << " against " << q;
                return out.str();
            }
        }
    return "";
}

struct FontCase {
    const char* file;  // from the source tree, or an absolute path
    int points;
};

class WebFontTest : public ::testing::TestWithParam<FontCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        ASSERT_EQ(webFontInit(), 0);
        std::string path = GetParam().file;
        if (path[0] != '/') path = sourceDir() + "/" + path;
        bytes = readFile(path);
        if (bytes.empty()) GTEST_SKIP() << path << " is not on this machine";
        real = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, GetParam().points);
        ours = webFontOpen(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, GetParam().points);
        ASSERT_NE(real, nullptr);
        ASSERT_NE(ours, nullptr);
    }
    void TearDown() override {
        if (real) TTF_CloseFont(real);
        webFontClose(ours);
        webFontQuit();
        TTF_Quit();
    }

    std::string bytes;
    TTF_Font* real = nullptr;
    WebFont* ours = nullptr;
};

TEST_P(WebFontTest, FontMetricsMatch) {
    EXPECT_EQ(webFontHeight(ours), TTF_FontHeight(real));
    EXPECT_EQ(webFontAscent(ours), TTF_FontAscent(real));
    EXPECT_EQ(webFontDescent(ours), TTF_FontDescent(real));
    EXPECT_EQ(webFontLineSkip(ours), TTF_FontLineSkip(real));
    EXPECT_EQ(webFontKerning(ours), TTF_GetFontKerning(real));
}

TEST_P(WebFontTest, GlyphMetricsMatch) {
    for (int c = 0; c <= 0x2FF; c++) {
        int a[5], b[5];
        int realResult = TTF_GlyphMetrics(real, Uint16(c), &a[0], &a[1], &a[2], &a[3], &a[4]);
        int ourResult = webFontGlyphMetrics(ours, uint16_t(c), &b[0], &b[1], &b[2], &b[3], &b[4]);
        ASSERT_EQ(ourResult, realResult) << "U+" << std::hex << c;
        EXPECT_EQ(webFontGlyphIndex(ours, uint16_t(c)), TTF_GlyphIsProvided(real, Uint16(c))) << "U+" << std::hex << c;
        if (realResult != 0) continue;
        for (int i = 0; i < 5; i++) EXPECT_EQ(b[i], a[i]) << "U+" << std::hex << c << " value " << i;
    }
}

// The kerning of every pair of the letters, where the font kerns.
TEST_P(WebFontTest, KerningMatches) {
    const std::string letters = "AVTWYLPFaeoyw.,-1";
    for (char first : letters)
        for (char second : letters) {
            int i = TTF_GlyphIsProvided(real, Uint16(first)), j = TTF_GlyphIsProvided(real, Uint16(second));
            EXPECT_EQ(webFontKerningSize(ours, i, j), TTF_GetFontKerningSize(real, i, j)) << first << second;
        }
}

TEST_P(WebFontTest, EveryTextMatchesPixelForPixel) {
    const SDL_Color colours[] = {{255, 255, 255, 0}, {0, 0, 0, 0}, {255, 50, 50, 0}, {1, 128, 254, 0}};
    for (const std::string& text : gameTexts()) {
        int w1 = -1, h1 = -1, w2 = -1, h2 = -1;
        ASSERT_EQ(webFontSizeLatin1(ours, text.c_str(), &w2, &h2), TTF_SizeText(real, text.c_str(), &w1, &h1)) << text;
        EXPECT_EQ(w2, w1) << text;
        EXPECT_EQ(h2, h1) << text;
        ASSERT_EQ(webFontSizeUtf8(ours, utf8(text).c_str(), &w2, &h2), TTF_SizeUTF8(real, utf8(text).c_str(), &w1, &h1))
            << text;
        EXPECT_EQ(w2, w1) << text;
        EXPECT_EQ(h2, h1) << text;
        for (const SDL_Color& colour : colours) {
            SDL_Surface* a = TTF_RenderText_Blended(real, text.c_str(), colour);
            SDL_Surface* b = webFontBlendedLatin1(ours, text.c_str(), colour);
            EXPECT_EQ(difference(a, b), "") << "\"" << text << "\" in " << int(colour.r) << "," << int(colour.g) << ","
                                            << int(colour.b);
            SDL_FreeSurface(a);
            SDL_FreeSurface(b);
        }
        SDL_Color white = {255, 255, 255, 0};
        SDL_Surface* a = TTF_RenderUTF8_Blended(real, utf8(text).c_str(), white);
        SDL_Surface* b = webFontBlendedUtf8(ours, utf8(text).c_str(), white);
        EXPECT_EQ(difference(a, b), "") << "UTF-8 \"" << text << "\"";
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
}

// UTF-8 that is cut short, too long or no character at all draws and
// measures as SDL_ttf reads it.
TEST_P(WebFontTest, BrokenUtf8MatchesSdlTtf) {
    const char* texts[] = {
        "a\x80z",              // a lone continuation byte
        "a\xC3",               // cut short at the end
        "a\xC3z",              // cut short before a letter
        "a\xC0\xAFz",          // an overlong slash
        "a\xE0\x80\xAFz",      // an overlong slash in three bytes
        "a\xED\xA0\x80z",      // a surrogate
        "a\xEF\xBF\xBEz",      // the swapped byte order mark, skipped
        "a\xEF\xBB\xBFz",      // the byte order mark, skipped
        "a\xF0\x9F\x98\x80z",  // beyond 16 bits
        "a\xF8\x88\x80\x80\x80z",
        "a\xFE\xFFz",
        "\xC3\xA9t\xC3\xA9",   // well-formed, for the contrast
    };
    SDL_Color white = {255, 255, 255, 0};
    for (const char* text : texts) {
        int w1 = -1, h1 = -1, w2 = -1, h2 = -1;
        ASSERT_EQ(webFontSizeUtf8(ours, text, &w2, &h2), TTF_SizeUTF8(real, text, &w1, &h1));
        EXPECT_EQ(w2, w1) << text;
        SDL_Surface* a = TTF_RenderUTF8_Blended(real, text, white);
        SDL_Surface* b = webFontBlendedUtf8(ours, text, white);
        EXPECT_EQ(difference(a, b), "") << text;
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
}

// The game's font at its size, and a few sizes and another font around it,
// so that rounding and kerning are tried where they make a difference.
INSTANTIATE_TEST_SUITE_P(Fonts, WebFontTest,
                         ::testing::Values(FontCase{"data/gemfont.ttf", 8}, FontCase{"data/gemfont.ttf", 11},
                                           FontCase{"data/gemfont.ttf", 16},
                                           FontCase{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 9},
                                           FontCase{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 13}),
                         [](const ::testing::TestParamInfo<FontCase>& fontCase) {
                             std::string name = fontCase.param.file;
                             name = name.substr(name.rfind('/') + 1);
                             name = name.substr(0, name.find('.'));
                             return name + "_" + std::to_string(fontCase.param.points);
                         });

TEST(WebFontLifeTest, OpensNothingBeforeInitAndFailsOnNoFont) {
    const char junk[] = "no font in these bytes";
    EXPECT_EQ(webFontOpen(SDL_RWFromConstMem(junk, sizeof junk), 1, 8), nullptr);
    ASSERT_EQ(webFontInit(), 0);
    EXPECT_EQ(webFontWasInit(), 1);
    EXPECT_EQ(webFontOpen(SDL_RWFromConstMem(junk, sizeof junk), 1, 8), nullptr);
    EXPECT_EQ(webFontOpen(nullptr, 1, 8), nullptr);
    webFontQuit();
    EXPECT_EQ(webFontWasInit(), 0);
}

// A font closed after FreeType stopped, even once it has started again,
// frees nothing twice (the sanitizer build watches).
TEST(WebFontLifeTest, FontClosedAfterQuitFreesNothingTwice) {
    std::string bytes = readFile(sourceDir() + "/data/gemfont.ttf");
    ASSERT_EQ(webFontInit(), 0);
    WebFont* font = webFontOpen(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, 8);
    ASSERT_NE(font, nullptr);
    webFontQuit();
    ASSERT_EQ(webFontInit(), 0);
    WebFont* again = webFontOpen(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, 8);
    ASSERT_NE(again, nullptr);
    webFontClose(font);
    int width = 0;
    EXPECT_EQ(webFontSizeLatin1(again, "Score 10", &width, nullptr), 0);
    EXPECT_GT(width, 0);
    webFontClose(again);
    webFontQuit();
}

}  // namespace
