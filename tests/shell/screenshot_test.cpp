/*
 * Checks that screenshots hold what the display shows and never replace an existing file. One
 * group runs the windowed game, presses F12 and compares the PNG, read back through libpng, with
 * the video surface. The other calls saveNumberedPicture on prepared directories, to pin down how
 * the next number is chosen and what a failure returns.
 */
#include <SDL/SDL.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/presentation.h"
#include "platform/screenshot.h"
#include "tests/platform/presented_frame.h"
#include "tests/shell/windowed_game.h"

namespace {

// Pixels are packed in rows, three bytes each, so at(2, 1) in a 320-wide picture starts at byte
// (320 + 2) * 3 = 966. Nothing checks the bounds, so test read and the size before calling at.
struct Png {
    bool read = false;
    bool rgb8 = false;  // stored as 8-bit red, green, blue
    int width = 0, height = 0;
    std::vector<png_byte> pixels;
    const png_byte* at(int x, int y) const { return &pixels[(size_t(y) * width + x) * 3]; }
};

// A file that cannot be opened or decoded comes back with read false.
Png readPng(const std::string& path) {
    Png result;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return result;
    // The stored format must be noted before the next line overwrites it with the one wanted for
    // decoding. PNG_IMAGE_SIZE depends on that wanted format, so the buffer is sized after it.
    result.rgb8 = image.format == PNG_FORMAT_RGB;
    image.format = PNG_FORMAT_RGB;
    result.width = int(image.width);
    result.height = int(image.height);
    result.pixels.resize(PNG_IMAGE_SIZE(image));
    result.read = png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr) != 0;
    return result;
}

// Binary and unparsed, so two calls can show that a file has not changed by a single byte.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Whether the saved picture is what the display shows, pixel for pixel, at
// the top row of every block.
::testing::AssertionResult showsAsSaved(const Png& png, SDL_Surface* display, const PresentationLayout& layout) {
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            const png_byte* c = png.at(x, y);
            // Layout turns a game pixel into the top left corner of its block: at scale 3, x = 10
            // lies 30 columns right of layout.left. Scanlines darken lower rows, so only the top
            // one can match.
            unsigned shown = rawPixel(display, layout.left + x * layout.scale, layout.top + y * layout.scale);
            // The saved colour is mapped to the display's format, so both sides have lost the same
            // precision. On displays that are not 16-bit, the comparison drops the top byte, which
            // holds no colour.
            unsigned saved = SDL_MapRGB(display->format, c[0], c[1], c[2]);
            if (display->format->BytesPerPixel == 2 ? shown != saved : (shown & 0xFFFFFF) != (saved & 0xFFFFFF))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " saved as " << int(c[0]) << ","
                                                     << int(c[1]) << "," << int(c[2]) << ", shown as " << std::hex
                                                     << shown;
        }
    return ::testing::AssertionSuccess();
}

struct ShotCase {
    const char* name;
    std::vector<std::string> args;
    DesktopMode desktop;
    bool switchFirst;  // Alt+Enter before the screenshot
};

const ShotCase shotCases[] = {
    {"window", {}, {1920, 1080, 32}, false},
    {"scanlines", {"-scanlines"}, {1920, 1080, 32}, false},
    {"scale3_on_16_bit_desktop", {"--scale", "3"}, {1366, 768, 16}, false},
    {"fullscreen_after_alt_enter", {}, {1366, 768, 32}, true},
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the case.
void PrintTo(const ShotCase& c, std::ostream* out) { *out << c.name; }

class Screenshot : public WindowedGame, public ::testing::WithParamInterface<ShotCase> {
protected:
    std::string shots() const { return home.path() + "/brakkal2/screenshots/"; }

    // The capture starts after the key press and spans one frame, so the result is all that frame
    // printed. Anything besides the expected message fails the comparison.
    std::string pressF12() {
        press(SDLK_F12);
        ::testing::internal::CaptureStdout();
        runFrame();
        return ::testing::internal::GetCapturedStdout();
    }
};

// F12 with a banner open: the PNG holds the finished frame, banner and all,
// exactly as the display shows it; a second one takes the next number.
TEST_P(Screenshot, SavesTheFrameThePlayerSees) {
    testDesktop = GetParam().desktop;
    ASSERT_TRUE(start(GetParam().args));
    if (GetParam().switchFirst) press(SDLK_RETURN, KMOD_LALT);
    // The limit of 100 frames turns a banner that never opens into a failure at the check below
    // instead of an endless loop.
    for (int frame = 0; frame < 100 && !bannerOpen(); frame++) runFrame();

    std::string first = shots() + "brakkal2-0001.png";
    EXPECT_EQ(pressF12(), "Screenshot saved: " + first + "\n");
    ASSERT_TRUE(bannerOpen());
    Png png = readPng(first);
    // These checks stop the test before at() could index an empty or smaller buffer.
    ASSERT_TRUE(png.read);
    EXPECT_TRUE(png.rgb8);
    ASSERT_EQ(png.width, 320);
    ASSERT_EQ(png.height, 240);
    const png_byte* bar = png.at(BAR_X, BAR_Y);
    // A pixel of the banner's bar proves the banner is in the file; the tolerances are one step of
    // a 16-bit colour.
    EXPECT_NEAR(bar[0], 101, 8);
    EXPECT_NEAR(bar[1], 143, 4);
    EXPECT_NEAR(bar[2], 101, 8);
    EXPECT_EQ(platformPresentationLayout().fullscreen, GetParam().switchFirst);
    EXPECT_TRUE(showsAsSaved(png, SDL_GetVideoSurface(), platformPresentationLayout()));

    std::string firstBytes = contents(first);
    runFrame();
    std::string second = shots() + "brakkal2-0002.png";
    EXPECT_EQ(pressF12(), "Screenshot saved: " + second + "\n");
    EXPECT_TRUE(readPng(second).read);
    EXPECT_EQ(contents(first), firstBytes);
}

// The case name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Presentations, Screenshot, ::testing::ValuesIn(shotCases),
                         [](const ::testing::TestParamInfo<ShotCase>& param) { return std::string(param.param.name); });

// ---- Numbering ------------------------------------------------------------

struct NumberingCase {
    const char* name;
    std::vector<std::string> files;  // already in the directory
    std::vector<std::string> links;  // dangling links, to a file outside
    std::string expected;
};

// The next number is one above the highest taken: 2 and 9 give 10, and the gap is left alone. A
// name counts only with the prefix, digits and a final .png. Four digits are a minimum width, so
// 12345 leads to 12346. A dangling link takes its number like a file.
const NumberingCase numberingCases[] = {
    {"first", {}, {}, "brakkal2-0001.png"},
    {"after_three", {"brakkal2-0001.png", "brakkal2-0002.png", "brakkal2-0003.png"}, {}, "brakkal2-0004.png"},
    {"above_the_highest_not_in_a_gap", {"brakkal2-0002.png", "brakkal2-0009.png"}, {}, "brakkal2-0010.png"},
    {"other_names_do_not_count",
     {"brakkal2-notes.png", "other-0050.png", "brakkal2-0100.txt", "brakkal2-0004.png.part", "brakkal2-0001.png"},
     {},
     "brakkal2-0002.png"},
    {"beyond_four_digits", {"brakkal2-12345.png"}, {}, "brakkal2-12346.png"},
    {"a_link_is_never_written_through", {"brakkal2-0001.png"}, {"brakkal2-0002.png"}, "brakkal2-0003.png"},
};

void PrintTo(const NumberingCase& c, std::ostream* out) { *out << c.name; }

class ScreenshotNumbering : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(ScreenshotNumbering, TakesTheNextNumberAndOverwritesNothing) {
    ScratchDir dir;
    ScratchDir elsewhere;
    // Each file holds its own name, so an overwritten or swapped one shows. The case without files
    // or links leaves the directory unmade, and saving has to create it.
    for (const std::string& name : GetParam().files) dir.write("shots/" + name, "kept " + name);
    for (const std::string& name : GetParam().links) {
        dir.makeDir("shots");
        // The target does not exist, so writing through the link would create target.png, which is
        // checked for below.
        ASSERT_EQ(symlink(elsewhere.file("target.png").c_str(), dir.file("shots/" + name).c_str()), 0);
    }
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0, 0, 0, 0);

    EXPECT_EQ(saveNumberedPicture(picture, dir.file("shots"), "brakkal2-"), dir.file("shots/" + GetParam().expected));
    EXPECT_TRUE(readPng(dir.file("shots/" + GetParam().expected)).read);
    for (const std::string& name : GetParam().files) EXPECT_EQ(dir.read("shots/" + name), "kept " + name);
    EXPECT_FALSE(elsewhere.exists("target.png"));
    SDL_FreeSurface(picture);
}

INSTANTIATE_TEST_SUITE_P(Directories, ScreenshotNumbering, ::testing::ValuesIn(numberingCases),
                         [](const ::testing::TestParamInfo<NumberingCase>& param) { return std::string(param.param.name); });

// A plain file has the directory's name, so the directory cannot be created. The result is an
// empty path, and the file keeps its contents.
TEST(ScreenshotFailure, ADirectoryThatCannotBeMadeGivesNoPath) {
    ScratchDir dir;
    dir.write("shots", "a file where the directory should be");
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0, 0, 0, 0);
    EXPECT_EQ(saveNumberedPicture(picture, dir.file("shots"), "brakkal2-"), "");
    EXPECT_EQ(dir.read("shots"), "a file where the directory should be");
    SDL_FreeSurface(picture);
}

}  // namespace
