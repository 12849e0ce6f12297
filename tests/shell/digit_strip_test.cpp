// A text with a number drawn from the digit strip must give exactly the
// pixels of the whole text rendered by the font, in every language's line,
// for every kind of number, in every colour, with kept texts encoded or
// not, in the game's font and in one whose glyphs overlap.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "game/line_format.h"
#include "localisation/text_table.h"
#include "shell/digit_strip.h"
#include "shell/shell.h"
#include "shell/text.h"
#include "tests/headless/text_keeping_switch.h"
#include "tests/support/test_support.h"

namespace {

struct Piece {
    std::string before, after;
};

struct Colour {
    int r, g, b;
};

class DigitStrip : public ::testing::Test {
protected:
    DummyScreen dummyScreen;

    void SetUp() override {
        ASSERT_NE(screen, nullptr);
        if (!TTF_WasInit()) TTF_Init();
    }

    void TearDown() override {
        setTextKeeping(true, true);
        if (uiFont) TTF_CloseFont(uiFont);
        uiFont = nullptr;
    }

    // Stripes of every colour under the texts, so that soft edges show.
    static void paintBackground() {
        for (int y = 0; y < SCREEN_HEIGHT; y++) {
            SDL_Rect row = {0, Sint16(y), SCREEN_WIDTH, 1};
            SDL_FillRect(screen, &row, SDL_MapRGB(screen->format, Uint8(y * 5), Uint8(255 - y), Uint8(y * 3)));
        }
    }

    // Each text drawn twice, one pixel apart as a shadow, on rows of its own.
    static void drawAll(const std::vector<Piece>& pieces, const std::vector<int32_t>& numbers, Colour colour,
                        bool fromStrip) {
        paintBackground();
        int row = 0;
        for (const Piece& piece : pieces)
            for (int32_t number : numbers) {
                int x = 4 + (row % 2) * 150, y = 2 + (row / 2) * 9 % (SCREEN_HEIGHT - 12);
                for (int shadow = 1; shadow >= 0; shadow--) {
                    Colour c = shadow ? Colour{0, 0, 0} : colour;
                    if (fromStrip)
                        drawTextWithNumber(screen, piece.before, number, piece.after, x + shadow, y + shadow, c.r,
                                           c.g, c.b);
                    else
                        drawText(screen, (piece.before + std::to_string(number) + piece.after).c_str(), x + shadow,
                                 y + shadow, c.r, c.g, c.b);
                }
                row++;
            }
    }

    // The pieces drawn from the strip, frame after frame, against the font's
    // own rendering of the joined texts (nothing kept). Kept texts and strip
    // glyphs encoded into runs are blended by SDL with a coarser alpha, which
    // the game's font, whose pixels are solid or clear, never shows; for a
    // soft-edged font the encoded strip is compared with the joined texts
    // kept encoded.
    static void expectSamePixels(const std::vector<Piece>& pieces, const std::vector<int32_t>& numbers,
                                 const std::string& font, bool softEdges) {
        const Colour colours[] = {{255, 255, 255}, {255, 0, 0}, {255, 50, 50}};
        for (const Colour& colour : colours) {
            for (bool encode : {false, true}) {
                setTextKeeping(encode && softEdges, encode && softEdges);
                drawAll(pieces, numbers, colour, false);
                drawAll(pieces, numbers, colour, false);
                std::string rendered = pixelBytes(screen);
                setTextKeeping(true, encode);
                for (int frame = 0; frame < 2; frame++) {
                    drawAll(pieces, numbers, colour, true);
                    EXPECT_TRUE(pixelBytes(screen) == rendered) << font << ", colour " << colour.r << "," << colour.g
                                                            << "," << colour.b << ", encoded " << encode
                                                            << ", frame " << frame;
                }
            }
        }
    }
};

const std::vector<int32_t> numbers = {0, 1, 7, 10, 11, 17, 42, 100, 111, 1234, 123456, 2147483647, -1, -5,
                                      -2147483647 - 1};

// The status line's texts around a number in every language the game has,
// and the power's seconds.
std::vector<Piece> statusPieces() {
    std::vector<Piece> pieces = {{" ", ""}};
    ScratchDir game;
    linkGameData(game.path());
    InDirectory in(game.path());
    TextTable table;
    EXPECT_GE(table.languageCount(), 4);
    for (int32_t language = 0; language < table.languageCount(); language++) {
        table.load(language);
        for (int line : {8, 9, 10}) {
            Piece piece;
            if (splitNumberLine(table.line(line), piece.before, piece.after)) pieces.push_back(piece);
        }
    }
    EXPECT_GE(pieces.size(), 13u);
    return pieces;
}

TEST_F(DigitStrip, StatusLineNumbersInTheGamesFontAreTheRenderedPixels) {
    uiFont = TTF_OpenFont((sourceDir() + "/data/gemfont.ttf").c_str(), 8);
    ASSERT_NE(uiFont, nullptr) << "the UI font data/gemfont.ttf is missing";
    std::vector<Piece> pieces = statusPieces();
    pieces.push_back({"Level 27     Lives 6     Score ", "     "});
    expectSamePixels(pieces, numbers, "gemfont 8", false);
}

// A soft-edged font whose glyphs reach beyond their advance into their
// neighbours': the strip places each digit where the whole text has it, or
// draws the whole text where pieces would overlap.
TEST_F(DigitStrip, NumbersInASoftEdgedFontAreTheRenderedPixels) {
    const char* fonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf"};
    std::vector<Piece> pieces = {{"T", "."}, {"AV", "Y"}, {"Score: ", " pts"}, {"", "/7"}, {"f", "f"}, {"", ""}};
    int tried = 0;
    for (const char* font : fonts) {
        if (access(font, R_OK) != 0) continue;
        for (int points : {8, 11}) {
            uiFont = TTF_OpenFont(font, points);
            ASSERT_NE(uiFont, nullptr) << font;
            expectSamePixels(pieces, numbers, font + std::string(" ") + std::to_string(points), true);
            TTF_CloseFont(uiFont);
            uiFont = nullptr;
            tried++;
        }
    }
    if (tried == 0) GTEST_SKIP() << "no DejaVu font (fonts-dejavu-core) to test with";
}

}  // namespace
