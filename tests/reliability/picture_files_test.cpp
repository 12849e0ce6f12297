// Picture files in data/: SDL's reader takes any depth a header declares and
// builds a surface from it; one of 2,049 bits a pixel crashed the first blit
// at start-up. Only depths the reader really handles reach it.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/assets.h"
#include "shell/bmp_header.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Bitmap fields are stored low byte first whatever the host, so the headers below are joined from
// these strings.
std::string u16(uint32_t value) { return littleEndian(value, 2); }
std::string u32(uint32_t value) { return littleEndian(value, 4); }

// A Windows bitmap of `width` × 8 pixels at `depth` bits, with a grey
// palette when it has one.
std::string bmp(uint32_t depth, uint32_t width = 32, uint32_t infoBytes = 40) {
    // Only depths up to 8 get a palette: 8 bits gives 256 entries, 2,049 gives none. Depth 0 still
    // gives one.
    uint32_t colours = depth <= 8 ? 1u << depth : 0;
    // Rows are padded to whole 4-byte words: 32 pixels at 1 bit take 4 bytes, at 24 bits 96.
    uint32_t pitch = (width * depth + 31) / 32 * 4;
    std::string palette;
    // Each entry is three equal colour bytes and a zero fourth.
    for (uint32_t i = 0; i < colours; i++) palette += std::string(3, char(i)) + '\0';
    // `infoBytes` must be at least 40, or the unsigned subtraction for the padding wraps. The
    // 20-byte case below therefore patches the size field of a finished file instead.
    std::string info = u32(infoBytes) + u32(width) + u32(8) + u16(1) + u16(depth) + u32(0) + u32(pitch * 8) +
                       u32(2835) + u32(2835) + u32(colours) + u32(0) + std::string(infoBytes - 40, '\0');
    std::string pixels(pitch * 8, '\x11');
    // The file header takes 14 bytes, so with 8 bits the pixels start at 14 + 40 + 1024 = 1078.
    uint32_t offset = 14 + uint32_t(info.size() + palette.size());
    return "BM" + u32(offset + uint32_t(pixels.size())) + u32(0) + u32(offset) + info + palette + pixels;
}

// The 12-byte header of OS/2 bitmaps: 16-bit width, height, planes, depth.
std::string os2Bmp(uint32_t depth) {
    std::string info = u32(12) + u16(32) + u16(8) + u16(1) + u16(depth);
    // Pixels start at 26, after 14 + 12 header bytes. Their size is that of 24-bit rows at any
    // `depth`.
    return "BM" + u32(26 + 32 * 8 * 3) + u32(0) + u32(26) + info + std::string(32 * 8 * 3, '\x22');
}

bool readable(const std::string& file) {
    return isReadableBmp(reinterpret_cast<const unsigned char*>(file.data()), file.size());
}

// 2,056 is 0x0808, so a check of the low byte alone would take it for 8 bits. The depth field
// starts at byte 28, so the file cut to 28 bytes ends just before it.
TEST(PictureFiles, OnlyDepthsTheReaderHandlesPass) {
    struct Case {
        const char* name;
        std::string file;
        bool passes;
    } cases[] = {
        {"24 bits, as the game's own", bmp(24), true},
        {"8 bits with a palette", bmp(8), true},
        {"1 bit", bmp(1), true},
        {"4 bits", bmp(4), true},
        {"16 bits", bmp(16), true},
        {"32 bits", bmp(32), true},
        {"a longer Windows header", bmp(24, 32, 124), true},
        {"an OS/2 header of 24 bits", os2Bmp(24), true},
        {"2,049 bits (found by the fuzzer)", bmp(2049), false},
        {"2,056 bits, 8 in its low byte", bmp(2056), false},
        {"no depth", bmp(0), false},
        {"2 bits", bmp(2), false},
        {"an OS/2 header of 7 bits", os2Bmp(7), false},
        {"an info header of 20 bytes", bmp(24).replace(14, 4, u32(20)), false},
        {"not a bitmap", "GIF89a" + std::string(40, '\0'), false},
        {"cut before the depth", bmp(24).substr(0, 28), false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(readable(c.file), c.passes) << c.name;
    for (const auto& entry : fs::directory_iterator(sourceDir() + "/data")) {
        if (entry.path().extension() != ".bmp") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Only the leading bytes are passed, so the verdict on a real picture has to come from its
        // header alone.
        EXPECT_TRUE(readable(file.substr(0, BMP_HEADER_BYTES))) << entry.path();
    }
}

TEST(PictureFiles, ADamagedSheetLeavesItsSlotsEmptyAndTheGameDraws) {
    ScratchDir game;
    game.makeDir("data");
    for (const auto& entry : fs::directory_iterator(sourceDir() + "/data"))
        fs::create_symlink(entry.path(), game.file("data/" + entry.path().filename().string()));
    // The link goes first, so that the write makes a new file here instead of reaching the source
    // picture through it.
    fs::remove(game.file("data/rock8.bmp"));
    game.write("data/rock8.bmp", bmp(2049));
    // All five backgrounds are damaged because one is picked at random.
    for (int i = 1; i <= 5; i++) {
        std::string name = "data/back0" + std::to_string(i) + ".bmp";
        fs::remove(game.file(name));
        game.write(name, bmp(2056, 320));
    }

    InDirectory in(game.path());
    DummyScreen display;
    loadSprites();
    loadBackground();
    for (SDL_Surface* frame : rock8Frames) EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(backgroundSurface, nullptr);
    EXPECT_NE(rock16Frames[0], nullptr);
    EXPECT_NE(heroFrames[0], nullptr);
    // Drawing a missing frame must do nothing, and the sheet that did load must still draw after
    // it.
    drawSprite(rock8Frames[0], 10, 10);
    drawSprite(rock16Frames[0], 10, 10);
    freeSprites();
}

}  // namespace
