// The kept rendered texts: a text drawn again comes from the cache, anything
// that changes its pixels does not, and the least recently drawn text is the
// one that makes room.
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>

#include "overlay/rendered_texts.h"
#include "tests/support/test_support.h"

namespace {

// The same font file at two sizes lets a test change the font and nothing else. Each test's
// RenderedTexts is a local, so it is gone before TearDown closes the fonts it was given.
class RenderedTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
        small = TTF_OpenFont((sourceDir() + "/data/gemfont.ttf").c_str(), 8);
        large = TTF_OpenFont((sourceDir() + "/data/gemfont.ttf").c_str(), 16);
        ASSERT_NE(small, nullptr);
        ASSERT_NE(large, nullptr);
    }
    void TearDown() override {
        // TearDown runs even when an assertion in SetUp failed, so either font may still be null
        // here.
        if (small) TTF_CloseFont(small);
        if (large) TTF_CloseFont(large);
    }

    TTF_Font* small = nullptr;
    TTF_Font* large = nullptr;
    const SDL_Color white = {255, 255, 255, 0};
    const SDL_Color red = {255, 0, 0, 0};
};

TEST_F(RenderedTextsTest, ADrawnTextIsKeptAndOnlyThatText) {
    RenderedTexts kept(4);
    SDL_Surface* first = kept.render(small, "PAUSE", white, true);
    ASSERT_NE(first, nullptr);
    // An equal pointer is the sign that the kept surface came back and nothing was rendered anew.
    EXPECT_EQ(first, kept.render(small, "PAUSE", white, true));
    EXPECT_NE(first, kept.render(small, "PAUSED", white, true));
    EXPECT_NE(first, kept.render(small, "PAUSE", red, true));
    EXPECT_NE(first, kept.render(large, "PAUSE", white, true));
    // Four different texts now fill the four places exactly, so the first must still be there.
    EXPECT_EQ(first, kept.render(small, "PAUSE", white, true));
}

TEST_F(RenderedTextsTest, TheLeastRecentlyDrawnTextMakesRoom) {
    RenderedTexts kept(2);
    kept.render(small, "A", white, false);
    kept.render(small, "B", white, false);
    // Without this second drawing A would be the oldest and C would push it out. It tells order of
    // drawing from order of insertion.
    kept.render(small, "A", white, false);  // B is now the least recent
    kept.render(small, "C", white, false);
    EXPECT_TRUE(kept.holds(small, "A", white));
    EXPECT_FALSE(kept.holds(small, "B", white));
    EXPECT_TRUE(kept.holds(small, "C", white));
}

TEST_F(RenderedTextsTest, ClearingDropsEveryText) {
    RenderedTexts kept(4);
    kept.render(small, "A", white, false);
    kept.render(large, "B", red, true);
    kept.clear();
    EXPECT_FALSE(kept.holds(small, "A", white));
    EXPECT_FALSE(kept.holds(large, "B", red));
}

}  // namespace
