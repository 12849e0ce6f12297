/*
 * Checks how choosePresentationLayout turns a request and a desktop mode into a display size,
 * depth, scale and offset. A table of labelled cases feeds the Layout suite, where each row
 * becomes a test of its own and is compared field by field. A second, smaller table covers
 * requests that leave the window's scale to the desktop. The calls take plain values and open no
 * display, so the tests need no set-up.
 */
#include <gtest/gtest.h>

#include "platform/presentation_layout.h"

namespace {

struct LayoutCase {
    const char* what;
    PresentationRequest request;
    DesktopMode desktop;
    PresentationLayout expected;
};

PresentationRequest window(int scale, bool scanlines = false) { return {scale, scanlines, false}; }
PresentationRequest fullscreen(int windowScale = 1, bool scanlines = false) { return {windowScale, scanlines, true}; }
PresentationLayout mode(int w, int h, int bpp, bool full, int scale, int left, int top, bool scanlines = false) {
    return {w, h, bpp, full, scale, left, top, scanlines};
}

const DesktopMode HD = {1920, 1080, 32};

// Full-screen rows take the smaller whole quotient: 1366x768 gives 1366 / 320 = 4 and 768 / 240 =
// 3, so scale 3, and the 406 and 48 pixels left over are halved into offsets 203 and 24. Window
// scales are held to 1 through 8, but full screen may go past that, as the 9 at 3840x2160 shows. A
// desktop of 8, 16 or 24 bits expects a depth of 16.
const LayoutCase layoutCases[] = {
    {"plain window", window(1), HD, mode(320, 240, 32, false, 1, 0, 0)},
    {"window of 3", window(3), HD, mode(960, 720, 32, false, 3, 0, 0)},
    {"scan-line window", window(2, true), HD, mode(640, 480, 32, false, 2, 0, 0, true)},
    {"scan lines need two rows a block", window(1, true), HD, mode(320, 240, 32, false, 1, 0, 0, false)},
    {"window scale below 1", window(0), HD, mode(320, 240, 32, false, 1, 0, 0)},
    {"window scale above 8", window(20), HD, mode(2560, 1920, 32, false, 8, 0, 0)},
    {"full screen 1920x1080", fullscreen(), HD, mode(1920, 1080, 32, true, 4, 320, 60)},
    {"full screen keeps scan lines", fullscreen(2, true), HD, mode(1920, 1080, 32, true, 4, 320, 60, true)},
    {"full screen 1366x768", fullscreen(3), {1366, 768, 32}, mode(1366, 768, 32, true, 3, 203, 24)},
    {"full screen 1280x1024", fullscreen(), {1280, 1024, 32}, mode(1280, 1024, 32, true, 4, 0, 32)},
    {"full screen 800x600", fullscreen(), {800, 600, 32}, mode(800, 600, 32, true, 2, 80, 60)},
    {"full screen 3840x2160", fullscreen(), {3840, 2160, 32}, mode(3840, 2160, 32, true, 9, 480, 0)},
    {"desktop smaller than the picture", fullscreen(), {300, 200, 32}, mode(320, 240, 32, true, 1, 0, 0)},
    {"desktop of unknown size", fullscreen(3), {0, 0, 8}, mode(960, 720, 16, true, 3, 0, 0)},
    {"16-bit desktop", window(2), {1024, 768, 16}, mode(640, 480, 16, false, 2, 0, 0)},
    {"24-bit packed desktop", window(2), {1024, 768, 24}, mode(640, 480, 16, false, 2, 0, 0)},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in LayoutCase's namespace;
// without it a case would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.what; }

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, ModeScaleAndPlace) {
    const LayoutCase& c = GetParam();
    PresentationLayout got = choosePresentationLayout(c.request, c.desktop);
    const PresentationLayout& want = c.expected;
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.bitsPerPixel, want.bitsPerPixel);
    EXPECT_EQ(got.fullscreen, want.fullscreen);
    EXPECT_EQ(got.scale, want.scale);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.scanlines, want.scanlines);
}

INSTANTIATE_TEST_SUITE_P(Cases, Layout, ::testing::ValuesIn(layoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& param) {
                             std::string name = param.param.what;
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // so two labels must not differ in punctuation alone.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace

// Without --scale the window takes the largest whole scale that fits in two
// thirds of the desktop; scan lines still get two rows a block, and a scale
// asked for wins.
TEST(DefaultWindow, FitsTwoThirdsOfTheDesktop) {
    struct Case {
        DesktopMode desktop;
        int atLeast;  // the request's own scale
        int scale;
    };
    // Two thirds of 1920x1080 is 1280x720, which holds 4 pictures across but 3 down, so 3.
    // 7680x4320 would reach 12 and stops at 8.
    const Case cases[] = {
        {{1280, 1024, 32}, 1, 2}, {{1920, 1080, 32}, 1, 3}, {{1366, 768, 32}, 1, 2}, {{640, 480, 32}, 1, 1},
        {{800, 600, 32}, 1, 1},   {{3840, 2160, 32}, 1, 6}, {{7680, 4320, 32}, 1, 8}, {{0, 0, 8}, 1, 1},
        {{300, 200, 32}, 1, 1},   {{640, 480, 32}, 2, 2},   {{1920, 1080, 32}, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.desktop.width) + "x" + std::to_string(c.desktop.height));
        // Rows asking for 2 also switch scan lines on: 640x480 expects 2 although its two thirds
        // hold only 1.
        PresentationRequest fit = window(c.atLeast, c.atLeast > 1);
        fit.fitDesktop = true;
        PresentationLayout got = choosePresentationLayout(fit, c.desktop);
        EXPECT_EQ(got.scale, c.scale);
        EXPECT_EQ(got.width, 320 * c.scale);
        EXPECT_EQ(got.height, 240 * c.scale);
    }
    // The same desktop gives 3 when fitDesktop is set.
    EXPECT_EQ(choosePresentationLayout(window(1), {1920, 1080, 32}).scale, 1) << "--scale 1 wins";
}
