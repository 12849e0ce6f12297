// Sprites are run-length encoded for speed; they must draw exactly as the
// plain colour-keyed frames would.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <functional>
#include <string_view>
#include <vector>

#include "shell/assets.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

namespace {

// A view of sprite slots owned elsewhere. It points at the slots rather than the surfaces, so the
// table can be built before loadSprites fills them; a single surface counts as an array of one.
struct Sheet {
    SDL_Surface** slots;
    int count;
};

const Sheet sheets[] = {
    {&exitSurface, 1},           {&raySurface, 1},          {heroFrames, HERO_FRAMES},
    {rock32Frames, ROCK_FRAMES}, {rock16Frames, ROCK_FRAMES}, {rock8Frames, ROCK_FRAMES},
    {explo32Frames, EXPLOSION_FRAMES}, {explo16Frames, EXPLOSION_FRAMES}, {explo8Frames, EXPLOSION_FRAMES},
    {objectFrames, OBJECT_FRAMES}, {powerRingFrames, POWER_RING_FRAMES},
};

// The dummy screen is a member, so it exists before SetUp loads the sprites.
class SpriteRunLengths : public ::testing::Test {
protected:
    ScratchDir gameDir;
    DummyScreen display;

    void SetUp() override {
        linkGameData(gameDir.path());
        InDirectory in(gameDir.path());
        loadSprites();
    }
    void TearDown() override { freeSprites(); }

    // Every frame of every sheet, inside the screen and cut by each of its
    // edges, over a background of many colours.
    static size_t drawEverything() {
        for (int y = 0; y < SCREEN_HEIGHT; y += 2)
            for (int x = 0; x < SCREEN_WIDTH; x += 3) {
                SDL_Rect block = {Sint16(x), Sint16(y), 3, 2};
                // The colour changes from block to block, so a transparent pixel drawn by mistake,
                // or a solid one left out, is likely to alter the result.
                SDL_FillRect(screen, &block, SDL_MapRGB(screen->format, Uint8(x), Uint8(y), Uint8(x ^ y)));
            }
        const int places[][2] = {{40, 40}, {-5, 100}, {310, 120}, {150, -7}, {200, 230}};
        // n counts on across the sheets, and its remainders shift each frame a little so that
        // frames do not all land on one spot.
        int n = 0;
        for (const Sheet& sheet : sheets)
            for (int i = 0; i < sheet.count; i++, n++)
                for (const auto& place : places) drawSprite(sheet.slots[i], place[0] + n % 9 * 3, place[1] + n % 5);
        SDL_LockSurface(screen);
        std::string_view pixels(static_cast<const char*>(screen->pixels), size_t(screen->pitch) * screen->h);
        // The view points into the surface's own pixels, so it is hashed before the unlock.
        size_t fingerprint = std::hash<std::string_view>()(pixels);
        SDL_UnlockSurface(screen);
        return fingerprint;
    }
};

TEST_F(SpriteRunLengths, EncodedFramesDrawTheSamePixelsAsPlainOnes) {
    for (const Sheet& sheet : sheets)
        for (int i = 0; i < sheet.count; i++) {
            ASSERT_NE(sheet.slots[i], nullptr);
            EXPECT_TRUE(sheet.slots[i]->flags & SDL_RLEACCELOK) << "frames are loaded for encoding";
        }
    // SDL encodes a surface on its first blit: SDL_RLEACCELOK marks the request, SDL_RLEACCEL the
    // finished encoding. The flag below can therefore only be checked after drawing.
    size_t encoded = drawEverything();
    EXPECT_TRUE(rock8Frames[0]->flags & SDL_RLEACCEL) << "drawn from runs";

    // Setting the same colour key again without SDL_RLEACCEL drops the runs but keeps the
    // transparent colour, so the second drawing differs only in the method used.
    for (const Sheet& sheet : sheets)
        for (int i = 0; i < sheet.count; i++)
            SDL_SetColorKey(sheet.slots[i], SDL_SRCCOLORKEY, sheet.slots[i]->format->colorkey);
    size_t plain = drawEverything();
    EXPECT_FALSE(rock8Frames[0]->flags & SDL_RLEACCEL);

    EXPECT_EQ(encoded, plain);
}

}  // namespace
