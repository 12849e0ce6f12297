// The generated pictures and sounds: every file the game loads is there in
// the format, size and frame layout that its loader cuts it by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/achievements.h"
#include "shell/assets.h"
#include "store/little_endian.h"
#include "tests/support/test_support.h"

namespace {

// A file that cannot be opened comes back as an empty string, with no error of its own. The
// callers' length checks turn that into a failure: decodeBmp() wants at least 54 bytes and the
// sound test at least 44.
std::string readData(const std::string& name) {
    std::ifstream in(sourceDir() + "/data/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

uint32_t le32(const std::string& b, size_t at) { return expstore::readLittle32(b, at); }
// Gives the unsigned value. The sound test casts it once more to int16_t to get a signed sample,
// so the bytes FE FF read as 65534 and become -2.
uint16_t le16(const std::string& b, size_t at) { return uint16_t(expstore::readLittle16(b, at)); }

struct Rgb24 {
    int r, g, b;
    // The match is exact: a pixel of 254, 0, 255 already counts as ink.
    bool isKey() const { return r == 255 && g == 0 && b == 255; }
    bool operator==(const Rgb24& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A 24-bit uncompressed BMP, checked and decoded.
struct Bmp {
    // Stays 0 by 0 with no pixels when decodeBmp() fails, and at() checks no bounds, so tests
    // assert the decoding before they look at a pixel.
    int width = 0, height = 0;
    std::vector<Rgb24> pixels;  // top row first
    Rgb24 at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

::testing::AssertionResult decodeBmp(const std::string& name, Bmp& out) {
    std::string b = readData(name);
    // 54 bytes are the 14-byte file header and the 40-byte info header. This check comes first
    // because the fixed offsets read below all lie within them.
    if (b.size() < 54) return ::testing::AssertionFailure() << name << " is missing or too short";
    if (b.substr(0, 2) != "BM") return ::testing::AssertionFailure() << name << " has no BM signature";
    if (le32(b, 2) != b.size()) return ::testing::AssertionFailure() << name << ": size field disagrees";
    uint32_t offset = le32(b, 10);
    // Read as signed, because a BMP with a negative height stores its top row first. The check for
    // odd dimensions refuses that form, so the loop below needs to handle bottom-up rows alone.
    int32_t width = int32_t(le32(b, 18)), height = int32_t(le32(b, 22));
    if (le32(b, 14) != 40) return ::testing::AssertionFailure() << name << ": not a plain info header";
    if (le16(b, 26) != 1 || le16(b, 28) != 24) return ::testing::AssertionFailure() << name << ": not 24-bit";
    if (le32(b, 30) != 0) return ::testing::AssertionFailure() << name << ": compressed";
    if (width <= 0 || height <= 0) return ::testing::AssertionFailure() << name << ": odd dimensions";
    // Rows in the file are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 +
    // 3) & ~3 gives 16.
    size_t rowBytes = (size_t(width) * 3 + 3) & ~size_t(3);
    // Must pass before the copy below, which indexes the bytes without any check of its own.
    if (offset + rowBytes * height > b.size()) return ::testing::AssertionFailure() << name << ": truncated";
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * height);
    for (int y = 0; y < height; y++) {
        // The file starts with the bottom row, so in a picture 16 high y = 0 reads stored row 15
        // and y = 15 reads stored row 0.
        size_t row = offset + rowBytes * size_t(height - 1 - y);
        for (int x = 0; x < width; x++) {
            size_t p = row + size_t(x) * 3;
            // Stored as blue, green, red. Without the uint8_t casts a byte of 255 would become -1
            // where char is signed, and isKey() would never match.
            out.pixels[size_t(y) * width + x] = {uint8_t(b[p + 2]), uint8_t(b[p + 1]), uint8_t(b[p])};
        }
    }
    return ::testing::AssertionSuccess();
}

struct SheetLayout {
    const char* file;
    // Size of one frame in pixels, and how many stand side by side; the sheet's width has to be
    // exactly frameWidth * frames.
    int frameWidth, frameHeight, frames;
};

const SheetLayout SHEETS[] = {
    {"exit.bmp", 16, 16, 1},
    {"ray.bmp", 32, 64, 1},
    {"hero.bmp", 16, 16, HERO_FRAMES},
    {"rock32.bmp", 32, 16, ROCK_FRAMES},
    {"rock16.bmp", 16, 16, ROCK_FRAMES},
    {"rock8.bmp", 8, 16, ROCK_FRAMES},
    {"explo32.bmp", 32, 16, EXPLOSION_FRAMES},
    {"explo16.bmp", 16, 16, EXPLOSION_FRAMES},
    {"explo8.bmp", 8, 16, EXPLOSION_FRAMES},
    // One picture for each power's object.
    {"objects.bmp", 16, 16, OBJECT_FRAMES},
    {"powering.bmp", 24, 24, POWER_RING_FRAMES},
};

// Counts the pixels that are not the transparent key in columns x0 to x0 + w - 1 of the top h
// rows. The caller keeps that range inside the picture.
int inkIn(const Bmp& bmp, int x0, int w, int h) {
    int ink = 0;
    for (int y = 0; y < h; y++)
        for (int x = x0; x < x0 + w; x++) ink += !bmp.at(x, y).isKey();
    return ink;
}

// One row of frames exactly; every frame shows something, and every sprite
// has transparent magenta around its shape.
TEST(SpriteSheets, HaveTheirFrameLayoutAndShowEveryFrame) {
    for (const SheetLayout& sheet : SHEETS) {
        SCOPED_TRACE(sheet.file);
        Bmp bmp;
        ASSERT_TRUE(decodeBmp(sheet.file, bmp));
        EXPECT_EQ(bmp.width, sheet.frameWidth * sheet.frames);
        EXPECT_EQ(bmp.height, sheet.frameHeight);
        // Transparent pixels are counted over the whole sheet, ink frame by frame, so one blank
        // frame is caught even when its neighbours are full.
        int keyed = 0;
        for (const Rgb24& p : bmp.pixels) keyed += p.isKey();
        EXPECT_GT(keyed, 0) << "no transparent pixel";
        for (int i = 0; i < sheet.frames; i++)
            EXPECT_GT(inkIn(bmp, i * sheet.frameWidth, sheet.frameWidth, sheet.frameHeight), 0) << "frame " << i;
    }
}

// Walking left is walking right in a mirror: frames 9 to 17 mirror 0 to 8.
TEST(SpriteSheets, HeroFacesLeftAsTheMirrorOfRight) {
    Bmp hero;
    ASSERT_TRUE(decodeBmp("hero.bmp", hero));
    // Column x pairs with column 15 - x of the frame nine further on: frame 0's leftmost column 0
    // is compared with column 9 * 16 + 15 = 159.
    for (int frame = 0; frame < 9; frame++)
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++)
                ASSERT_EQ(hero.at(frame * 16 + x, y), hero.at((frame + 9) * 16 + 15 - x, y))
                    << "frame " << frame << " at " << x << "," << y;
}

// The walk cycle moves: no two of the eight walking frames are the same.
TEST(SpriteSheets, HeroWalkFramesDiffer) {
    Bmp hero;
    ASSERT_TRUE(decodeBmp("hero.bmp", hero));
    auto same = [&hero](int a, int b) {
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++)
                if (!(hero.at(a * 16 + x, y) == hero.at(b * 16 + x, y))) return false;
        return true;
    };
    // Starting b at a + 1 compares each of the 28 pairs once and no frame with itself. Frame 0 is
    // left out, as it is not part of the cycle.
    for (int a = 1; a <= 8; a++)
        for (int b = a + 1; b <= 8; b++) EXPECT_FALSE(same(a, b)) << "frames " << a << " and " << b;
}

// Explosions grow, then fade: the first frame is the smallest, and the last
// has less fire than the fullest.
TEST(SpriteSheets, ExplosionsGrowAndFade) {
    for (const char* file : {"explo32.bmp", "explo16.bmp", "explo8.bmp"}) {
        Bmp bmp;
        ASSERT_TRUE(decodeBmp(file, bmp));
        // Six frames to a sheet: one 192 pixels wide gives frames of 32.
        int w = bmp.width / 6;
        std::vector<int> ink;
        for (int i = 0; i < 6; i++) ink.push_back(inkIn(bmp, i * w, w, 16));
        EXPECT_LT(ink[0], ink[1]) << file;
        EXPECT_LT(ink[1], ink[2]) << file;
        // The fullest frame may be any from the third to the fifth; if the last one were the
        // fullest, this would fail.
        EXPECT_LT(ink[5], *std::max_element(ink.begin(), ink.end())) << file;
    }
}

TEST(Backgrounds, AreFiveDifferentScreens) {
    std::vector<std::string> seen;
    for (int n = 1; n <= 5; n++) {
        std::string file = "back0" + std::to_string(n) + ".bmp";
        SCOPED_TRACE(file);
        Bmp bmp;
        ASSERT_TRUE(decodeBmp(file, bmp));
        EXPECT_EQ(bmp.width, 320);
        EXPECT_EQ(bmp.height, 240);
        std::string bytes = readData(file);
        // Compares whole files with those read before, so each pair of backgrounds is checked
        // once.
        for (const std::string& other : seen) EXPECT_NE(bytes, other);
        seen.push_back(bytes);
    }
}

// Dark enough that white text and the bright sprites stand out: the status
// line's strip at the top is dim on every background.
TEST(Backgrounds, KeepTheStatusLineReadable) {
    for (int n = 1; n <= 5; n++) {
        Bmp bmp;
        ASSERT_TRUE(decodeBmp("back0" + std::to_string(n) + ".bmp", bmp));
        long sum = 0;
        int count = 0;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 320; x++, count++) {
                Rgb24 p = bmp.at(x, y);
                // Brightness weighted by how strongly the eye sees each colour, from 0 to 255:
                // white gives 255, pure blue 255 * 114 / 1000 = 29.
                sum += (p.r * 299 + p.g * 587 + p.b * 114) / 1000;
            }
        EXPECT_LT(sum / count, 90) << "back0" << n;
    }
}

struct Effect {
    const char* file;
    // Both bounds are inclusive.
    double shortest, longest;  // seconds
};

const Effect EFFECTS[] = {
    {"hit.wav", 0.05, 0.5},   {"explosion.wav", 0.2, 1.5}, {"tic.wav", 0.01, 0.15},
    {"tac.wav", 0.01, 0.15},  {"shout.wav", 0.2, 1.0},     {"jump.wav", 0.05, 0.5},
    {"power.wav", 0.1, 1.0},  {"break.wav", 0.1, 1.0},     {"thunder.wav", 0.5, 3.0},
};

// RIFF WAVE, plain PCM at 22050 Hz and 16 bits, short, and not silent.
TEST(SoundEffects, Are16BitPcmAt22050HzAndShort) {
    for (const Effect& effect : EFFECTS) {
        SCOPED_TRACE(effect.file);
        std::string b = readData(effect.file);
        // 44 bytes hold the 12-byte RIFF header, a format chunk of 8 + 16 bytes and the 8-byte
        // header of the data chunk.
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        // The RIFF size leaves out the signature and the size field itself, 8 bytes together.
        EXPECT_EQ(le32(b, 4), b.size() - 8);
        EXPECT_EQ(b.substr(8, 4), "WAVE");
        size_t at = 12;
        int channels = 0;
        std::string pcm;
        // Walks the chunks by their sizes, so other chunks may stand before or between the two
        // that matter and are passed over.
        while (at + 8 <= b.size()) {
            std::string id = b.substr(at, 4);
            uint32_t size = le32(b, at + 4);
            ASSERT_LE(at + 8 + size, b.size()) << "chunk " << id << " runs past the end";
            if (id == "fmt ") {
                EXPECT_EQ(le16(b, at + 8), 1) << "not PCM";
                channels = le16(b, at + 10);
                EXPECT_EQ(le32(b, at + 12), 22050u);
                EXPECT_EQ(le16(b, at + 22), 16);
            } else if (id == "data") {
                pcm = b.substr(at + 8, size);
            }
            // A chunk of odd size is followed by a pad byte that its size does not count: size 5
            // moves on by 8 + 5 + 1 = 14.
            at += 8 + size + (size & 1);
        }
        // channels is still 0 when no format chunk was found; stopping here keeps the next line
        // from dividing by zero.
        ASSERT_TRUE(channels == 1 || channels == 2);
        // Two bytes per sample and channel: 44100 bytes last one second in mono and half a second
        // in stereo.
        double seconds = double(pcm.size()) / (2 * channels) / 22050;
        EXPECT_GE(seconds, effect.shortest);
        EXPECT_LE(seconds, effect.longest);
        int peak = 0;
        // Widened to int before std::abs, so that -32768 gives 32768 instead of overflowing 16
        // bits.
        for (size_t i = 0; i + 1 < pcm.size(); i += 2) peak = std::max(peak, std::abs(int(int16_t(le16(pcm, i)))));
        EXPECT_GT(peak, 32767 / 4) << "too quiet";
    }
}

// One 24x24 picture per achievement and one for the game, each its own.
TEST(AchievementIcons, AreDistinct24By24Pictures) {
    const std::string inData = "data/";
    // The icons' names carry the "data/" prefix that readData() adds itself, so it is cut off here
    // and below.
    std::vector<std::string> files = {std::string(GAME_ICON_FILE).substr(inData.size())};
    for (const AchievementDefinition& a : achievementList) {
        ASSERT_EQ(std::string(a.icon).compare(0, inData.size(), inData), 0) << a.icon;
        files.push_back(std::string(a.icon).substr(inData.size()));
    }
    std::vector<std::string> seen;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Bmp bmp;
        ASSERT_TRUE(decodeBmp(file, bmp));
        EXPECT_EQ(bmp.width, 24);
        EXPECT_EQ(bmp.height, 24);
        // Counts distinct colours, the transparent key among them if the icon uses it.
        int colors = 0;
        std::vector<Rgb24> palette;
        for (const Rgb24& p : bmp.pixels)
            if (std::find(palette.begin(), palette.end(), p) == palette.end()) palette.push_back(p), colors++;
        EXPECT_GE(colors, 4) << "hardly a picture";
        std::string bytes = readData(file);
        for (const std::string& other : seen) EXPECT_NE(bytes, other);
        seen.push_back(bytes);
    }
}

}  // namespace
