// The enlarged picture against a plain reference: every display pixel looks
// up its picture pixel one by one, scan lines dimmed in the picture's 16
// bits, and SDL converts the whole to the display's format, as the game's
// presentation did before it wrote whole words through colour tables.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/scaler.h"

namespace {

struct DisplayFormat {
    const char* name;
    int bits;
    Uint32 r, g, b;
};

const DisplayFormat displayFormats[] = {
    {"rgb565", 16, 0xF800, 0x07E0, 0x001F},  // the picture's own layout
    {"rgb555", 16, 0x7C00, 0x03E0, 0x001F},
    {"xrgb8888", 32, 0xFF0000, 0x00FF00, 0x0000FF},  // X11 at 24-bit colour
    {"xbgr8888", 32, 0x0000FF, 0x00FF00, 0xFF0000},
};

// One parameter of the suite: a display layout, a whole enlargement factor and whether scan lines
// are dimmed.
struct ScaleCase {
    DisplayFormat format;
    int scale;
    bool scanlines;
};

// Off the display's origin, on a display wider than the picture needs, so
// rows start unaligned and the pitch is no multiple of the block.
constexpr int LEFT = 7, TOP = 5, MARGIN = 11;
// Both halves are the same, so a 16-bit display, which keeps only the low half, holds 0x5A5A.
constexpr Uint32 OUTSIDE = 0x5A5A5A5A;  // what lies around the picture

// Zero masks let SDL choose its default layout for 16 bits. The caller frees the surface.
SDL_Surface* newPicture() {
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0, 0, 0, 0);
    // Every 16-bit value once, then some more.
    Uint32 seed = 12345;
    for (int i = 0; i < 320 * 240; i++) {
        seed = seed * 1103515245u + 12345u;
        // 40503 is odd, so multiplying by it modulo 65536 only reorders the values: 1 gives 40503,
        // 2 gives 15470, and none repeats in the first 65536 pixels. The remaining 11264 of the
        // 76800 take the upper half of the generator's state.
        Uint16 value = i < 65536 ? Uint16(i * 40503u) : Uint16(seed >> 16);
        // The pitch counts bytes, so the row is found through a byte pointer before the cast to
        // pixels.
        Uint16* row = reinterpret_cast<Uint16*>(static_cast<Uint8*>(picture->pixels) + (i / 320) * picture->pitch);
        row[i % 320] = value;
    }
    return picture;
}

SDL_Surface* newDisplay(const DisplayFormat& f, int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, f.bits, f.r, f.g, f.b, 0);
}

// Reads the stored word without converting its colour. It handles pixels of two or four bytes
// only; three-byte pixels would be read as four.
Uint32 rawAt(SDL_Surface* s, int x, int y) {
    const Uint8* at = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    if (s->format->BytesPerPixel == 2) return *reinterpret_cast<const Uint16*>(at);
    return *reinterpret_cast<const Uint32*>(at);
}

void putRaw(SDL_Surface* s, int x, int y, Uint32 value) {
    Uint8* at = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    if (s->format->BytesPerPixel == 2)
        *reinterpret_cast<Uint16*>(at) = Uint16(value);
    else
        *reinterpret_cast<Uint32*>(at) = value;
}

// Takes 40 from each channel at 8 bits and stops at zero, so 100 becomes 60 and 30 becomes 0. The
// subtraction is done in int, so it can go below zero and be clamped instead of wrapping round.
Uint16 darker(SDL_PixelFormat* format, Uint16 pixel) {
    Uint8 r, g, b;
    SDL_GetRGB(pixel, format, &r, &g, &b);
    auto less = [](Uint8 c) { return Uint8(std::max(c - 40, 0)); };
    return Uint16(SDL_MapRGB(format, less(r), less(g), less(b)));
}

// The picture enlarged the plain way into a 16-bit surface of the display's
// size, then converted by SDL.
SDL_Surface* reference(SDL_Surface* picture, const DisplayFormat& f, int width, int height, int scale,
                       bool scanlines) {
    SDL_Surface* wide = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0, 0, 0, 0);
    for (int y = 0; y < 240 * scale; y++)
        for (int x = 0; x < 320 * scale; x++) {
            // Whole division repeats each picture pixel over a block: at scale 3, display columns
            // 0 to 2 all read column 0.
            Uint16 pixel = Uint16(rawAt(picture, x / scale, y / scale));
            // The last row of each block is dimmed, rows 2, 5, 8 and so on at scale 3. At scale 1
            // every row would be a last row, so there nothing is dimmed.
            if (scanlines && scale > 1 && y % scale == scale - 1) pixel = darker(picture->format, pixel);
            putRaw(wide, LEFT + x, TOP + y, pixel);
        }
    SDL_Surface* converted = newDisplay(f, width, height);
    SDL_BlitSurface(wide, nullptr, converted, nullptr);
    SDL_FreeSurface(wide);
    return converted;
}

// GoogleTest finds this function through the parameter's namespace and uses it to describe a case
// in its messages; without it, the raw bytes would be printed.
void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.format.name << " x" << c.scale << (c.scanlines ? " scan lines" : "");
}

class Scaler : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scaler, GivesThePixelsOfThePlainScalerAndTouchesNothingElse) {
    const ScaleCase& c = GetParam();
    int width = LEFT + 320 * c.scale + MARGIN, height = TOP + 240 * c.scale + MARGIN;
    SDL_Surface* picture = newPicture();
    SDL_Surface* display = newDisplay(c.format, width, height);
    // The whole display is filled first, so a pixel written outside the picture shows up as a
    // changed value.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) putRaw(display, x, y, OUTSIDE);

    ASSERT_TRUE(scalePicture(picture, display, c.scale, c.scanlines, LEFT, TOP));

    SDL_Surface* expected = reference(picture, c.format, width, height, c.scale, c.scanlines);
    // Counts mismatches so that a scaler that is wrong everywhere reports five pixels, not
    // hundreds of thousands. ADD_FAILURE does not end the test, so the surfaces are still freed.
    int wrong = 0;
    for (int y = 0; y < height && wrong < 5; y++)
        for (int x = 0; x < width && wrong < 5; x++) {
            bool inside = x >= LEFT && x < LEFT + 320 * c.scale && y >= TOP && y < TOP + 240 * c.scale;
            // Outside the picture the reference holds no fill value, so the expected word is
            // OUTSIDE itself, cut to what a 16-bit pixel can store.
            Uint32 want = inside ? rawAt(expected, x, y) : (OUTSIDE & (c.format.bits == 16 ? 0xFFFF : ~0u));
            Uint32 got = rawAt(display, x, y);
            if (got != want) {
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << got << " instead of " << want;
                wrong++;
            }
        }
    SDL_FreeSurface(expected);
    SDL_FreeSurface(display);
    SDL_FreeSurface(picture);
}

// Four layouts, five scales and scan lines off or on make 40 cases. Scale 1 with scan lines is
// kept on purpose: it must give the undimmed picture.
std::vector<ScaleCase> allCases() {
    std::vector<ScaleCase> cases;
    for (const DisplayFormat& f : displayFormats)
        for (int scale = 1; scale <= 5; scale++)
            for (bool scanlines : {false, true}) cases.push_back({f, scale, scanlines});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, Scaler, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<ScaleCase>& param) {
                             // Test names may hold only letters, digits and underscores, so this
                             // does not reuse the text of PrintTo with its spaces.
                             return std::string(param.param.format.name) + "_x" + std::to_string(param.param.scale) +
                                    (param.param.scanlines ? "_scanlines" : "");
                         });

TEST(ScalerLimits, RefusesADisplayThatCannotHoldThePictureOrHasAnotherDepth) {
    SDL_Surface* picture = newPicture();
    // One column short of the 640 that scale 2 needs, while the height fits exactly.
    SDL_Surface* small = newDisplay(displayFormats[2], 639, 480);
    // Large enough for scale 2, so only its 24-bit depth can be the reason for refusing it.
    SDL_Surface* packed = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    EXPECT_FALSE(scalePicture(picture, small, 2, false, 0, 0));
    // At scale 1 the picture would fit from the left edge, but starting at 320 it ends at 640, one
    // column past the display.
    EXPECT_FALSE(scalePicture(picture, small, 1, false, 320, 0));
    EXPECT_FALSE(scalePicture(picture, small, 1, false, -1, 0));
    EXPECT_FALSE(scalePicture(picture, packed, 2, false, 0, 0));
    // SDL clears a new surface to zero, so a zero here means that the refused calls left this
    // corner alone.
    EXPECT_EQ(rawAt(small, 0, 0), 0u) << "nothing drawn";
    SDL_FreeSurface(packed);
    SDL_FreeSurface(small);
    SDL_FreeSurface(picture);
}

}  // namespace
