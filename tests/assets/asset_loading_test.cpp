// Loading the pictures and sounds into their slots, with the game's own data
// and with small pictures made here to show what the loaders do with them.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "store/little_endian.h"
#include "shell/assets.h"
#include "shell/shell.h"
#include "tests/support/failing_files.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// The channels are plain ints from 0 to 255, so the tests can do arithmetic on them, and makeBmp
// narrows each one to a byte only as it writes it.
struct Color {
    int r, g, b;
};
const Color MAGENTA = {255, 0, 255};

void put32(std::string& b, uint32_t v) { expstore::appendLittle32(b, v); }
void put16(std::string& b, uint16_t v) { expstore::appendLittle16(b, v); }

// A 24-bit BMP whose pixel (x, y) is paint(x, y).
template <typename Paint>
std::string makeBmp(int width, int height, Paint paint) {
    // Each BMP row is padded to a multiple of four bytes. Adding 3 and clearing the low two bits
    // rounds up: a width of 5 takes 15 bytes, 15 + 3 = 18, and 18 becomes 16.
    uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
    std::string b = "BM";
    // The 54 bytes are the 14-byte file header and the 40-byte info header. The pixels follow
    // directly, so the same number is written again as their offset.
    put32(b, 54 + rowBytes * height);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, width);
    put32(b, height);
    put16(b, 1);
    put16(b, 24);
    // The remaining header fields may all be zero: no compression, an image size that uncompressed
    // files may leave out, no resolution and no palette.
    for (int i = 0; i < 6; i++) put32(b, 0);
    // A positive height means the rows are stored bottom first. Counting y down lets paint work
    // with y = 0 at the top.
    for (int y = height - 1; y >= 0; y--) {
        for (int x = 0; x < width; x++) {
            Color c = paint(x, y);
            // A 24-bit BMP stores blue first, then green and red.
            b += char(c.b);
            b += char(c.g);
            b += char(c.r);
        }
        b.append(rowBytes - width * 3, '\0');
    }
    return b;
}

std::string solidBmp(int width, int height, Color c) {
    return makeBmp(width, height, [c](int, int) { return c; });
}

// For exact comparison, used with channels of 0 or 255 only. Shades in between lose low bits on a
// 16-bit surface and are compared through onScreen.
Rgb rgbOf(Color c) { return {c.r, c.g, c.b}; }

// The colour a 16-bit screen shows for c.
Rgb onScreen(Color c) {
    // Zero masks make SDL choose its default layout for the depth. The colour then takes the same
    // rounding as a drawn one: in a 5-bit channel 247 is stored as 30.
    SDL_Surface* probe = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0, 0, 0, 0);
    SDL_FillRect(probe, nullptr, SDL_MapRGB(probe->format, c.r, c.g, c.b));
    Rgb shown = pixelAt(probe, 0, 0);
    SDL_FreeSurface(probe);
    return shown;
}

// One sheet and the global slots it fills. For a sheet with a single picture, slots is the address
// of that one pointer and count is 1.
struct Slots {
    const char* file;
    SDL_Surface** slots;
    int count;
    int width, height;
};

// The table holds the addresses of the slots, not their surfaces, so it can be built before
// loading and still shows what each test loaded.
const Slots ALL_SLOTS[] = {
    {"exit.bmp", &exitSurface, 1, 16, 16},
    {"ray.bmp", &raySurface, 1, 32, 64},
    {"hero.bmp", heroFrames, HERO_FRAMES, 16, 16},
    {"rock32.bmp", rock32Frames, ROCK_FRAMES, 32, 16},
    {"rock16.bmp", rock16Frames, ROCK_FRAMES, 16, 16},
    {"rock8.bmp", rock8Frames, ROCK_FRAMES, 8, 16},
    {"explo32.bmp", explo32Frames, EXPLOSION_FRAMES, 32, 16},
    {"explo16.bmp", explo16Frames, EXPLOSION_FRAMES, 16, 16},
    {"explo8.bmp", explo8Frames, EXPLOSION_FRAMES, 8, 16},
    {"objects.bmp", objectFrames, OBJECT_FRAMES, 16, 16},
    {"powering.bmp", powerRingFrames, POWER_RING_FRAMES, 24, 24},
};

class Loading : public ::testing::Test {
protected:
    void SetUp() override { in = new InDirectory(gameDir.path()); }
    // The sprites are freed here because the display member is destroyed only after TearDown, so
    // SDL is still up.
    void TearDown() override {
        freeSprites();
        delete in;
    }
    // The game's own data, copied so that single files can be taken away.
    void copyGameData() {
        fs::copy(sourceDir() + "/data", gameDir.file("data"), fs::copy_options::recursive);
    }
    // The sprite goes to the top left corner, so a screen position is also the position within the
    // sprite.
    void drawOn(SDL_Surface* sprite, Color ground) {
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, ground.r, ground.g, ground.b));
        drawSprite(sprite, 0, 0);
    }
    ScratchDir gameDir;
    DummyScreen display;
    InDirectory* in = nullptr;
};

TEST_F(Loading, EverySheetFillsItsSlotsWithFramesOfTheirSize) {
    linkGameData(gameDir.path());
    loadSprites();
    for (const Slots& sheet : ALL_SLOTS)
        for (int i = 0; i < sheet.count; i++) {
            SDL_Surface* frame = sheet.slots[i];
            // This must stop the test, since the checks below read through the pointer.
            ASSERT_NE(frame, nullptr) << sheet.file << " frame " << i;
            EXPECT_EQ(frame->w, sheet.width) << sheet.file;
            EXPECT_EQ(frame->h, sheet.height) << sheet.file;
            EXPECT_EQ(frame->format->BitsPerPixel, 16) << sheet.file;
            EXPECT_TRUE(frame->flags & SDL_SRCCOLORKEY) << sheet.file;
        }
}

TEST_F(Loading, AMissingSheetLeavesOnlyItsOwnSlotsEmpty) {
    copyGameData();
    fs::remove(gameDir.file("data/rock8.bmp"));
    loadSprites();
    for (const Slots& sheet : ALL_SLOTS)
        for (int i = 0; i < sheet.count; i++) {
            if (std::string(sheet.file) == "rock8.bmp")
                EXPECT_EQ(sheet.slots[i], nullptr) << "frame " << i;
            else
                EXPECT_NE(sheet.slots[i], nullptr) << sheet.file << " frame " << i;
        }
}

TEST_F(Loading, AnUnreadableSheetCountsAsMissing) {
    copyGameData();
    // The text begins with the BMP signature, so only what follows it shows that this is no
    // picture.
    gameDir.write("data/objects.bmp", "BM not a picture");
    loadSprites();
    for (int i = 0; i < OBJECT_FRAMES; i++) EXPECT_EQ(objectFrames[i], nullptr);
    EXPECT_NE(heroFrames[0], nullptr);
    EXPECT_NE(powerRingFrames[1], nullptr);
}

// Frame i is cut from x = i × frame width: each frame of this sheet is one
// colour, its own red, and each slot shows its own.
TEST_F(Loading, FramesAreCutLeftToRight) {
    // Red falls by 8 a frame, 255, 247, 239 and so on. That is one step of a 5-bit channel, so
    // neighbouring frames still differ on a 16-bit surface.
    auto colorOf = [](int frame) { return Color{255 - 8 * frame, 64, 0}; };
    gameDir.write("data/objects.bmp", makeBmp(16 * OBJECT_FRAMES, 16, [&](int x, int) { return colorOf(x / 16); }));
    loadSprites();
    for (int i = 0; i < OBJECT_FRAMES; i++) {
        ASSERT_NE(objectFrames[i], nullptr);
        EXPECT_EQ(pixelAt(objectFrames[i], 8, 8), onScreen(colorOf(i))) << "frame " << i;
    }
}

// Magenta pixels of a sprite let the ground show through; the others cover it.
TEST_F(Loading, MagentaIsTransparentInSprites) {
    const Color red = {255, 0, 0}, blue = {0, 0, 255};
    gameDir.write("data/exit.bmp", makeBmp(16, 16, [&](int x, int) { return x < 8 ? MAGENTA : red; }));
    loadSprites();
    ASSERT_NE(exitSurface, nullptr);
    drawOn(exitSurface, blue);
    EXPECT_EQ(pixelAt(screen, 3, 5), onScreen(blue));
    EXPECT_EQ(pixelAt(screen, 12, 5), onScreen(red));
}

// The same holds for the game's own hero: his corner is see-through, his
// middle is not.
TEST_F(Loading, TheHeroIsDrawnWithoutHisBackground) {
    linkGameData(gameDir.path());
    loadSprites();
    const Color green = {0, 255, 0};
    drawOn(heroFrames[0], green);
    EXPECT_EQ(pixelAt(screen, 0, 0), onScreen(green));
    EXPECT_FALSE(pixelAt(screen, 8, 8) == onScreen(green));
}

// loadBackground takes no number to choose by, so all five files get the same picture and the
// result is known whichever one comes up.
void writeBackgrounds(const ScratchDir& dir, const std::string& bmp) {
    for (int n = 1; n <= 5; n++) dir.write("data/back0" + std::to_string(n) + ".bmp", bmp);
}

TEST_F(Loading, MagentaIsDrawnAsMagentaInABackground) {
    writeBackgrounds(gameDir, solidBmp(320, 240, MAGENTA));
    loadBackground();
    ASSERT_NE(backgroundSurface, nullptr);
    // Over green, a pixel wrongly treated as transparent would show green instead of magenta.
    drawOn(backgroundSurface, {0, 255, 0});
    EXPECT_EQ(pixelAt(screen, 100, 100), onScreen(MAGENTA));
}

TEST_F(Loading, ASmallBackgroundLeavesTheRestBlack) {
    const Color red = {255, 0, 0};
    writeBackgrounds(gameDir, solidBmp(100, 50, red));
    loadBackground();
    ASSERT_NE(backgroundSurface, nullptr);
    EXPECT_EQ(backgroundSurface->w, SCREEN_WIDTH);
    EXPECT_EQ(backgroundSurface->h, SCREEN_HEIGHT);
    EXPECT_EQ(pixelAt(backgroundSurface, 10, 10), rgbOf(red));
    // The picture is 100 by 50, so this point lies to its right and the next one below it.
    EXPECT_EQ(pixelAt(backgroundSurface, 200, 10), rgbOf({0, 0, 0}));
    EXPECT_EQ(pixelAt(backgroundSurface, 10, 200), rgbOf({0, 0, 0}));
}

// A fingerprint of a whole surface.
uint32_t fingerprint(SDL_Surface* surface) {
    uint32_t hash = 2166136261u;
    for (int y = 0; y < surface->h; y++)
        for (int x = 0; x < surface->w; x++) {
            Rgb c = pixelAt(surface, x, y);
            // The pixel is packed as 0xRRGGBB, magenta being 0xFF00FF, and mixed in whole. The
            // multiplication makes the order of pixels count, and its unsigned overflow simply
            // wraps.
            hash = (hash ^ uint32_t(c.r << 16 | c.g << 8 | c.b)) * 16777619u;
        }
    return hash;
}

TEST_F(Loading, EachOfTheFiveBackgroundsComesUp) {
    linkGameData(gameDir.path());
    std::vector<uint32_t> seen;
    // The choice varies from call to call, so the loop draws until five different pictures were
    // seen. If all are equally likely, 100 draws miss one about once in a billion runs.
    for (int draw = 0; draw < 100 && seen.size() < 5; draw++) {
        loadBackground();
        ASSERT_NE(backgroundSurface, nullptr);
        uint32_t print = fingerprint(backgroundSurface);
        if (std::find(seen.begin(), seen.end(), print) == seen.end()) seen.push_back(print);
    }
    EXPECT_EQ(seen.size(), 5u);
}

// A level's start copies a background decoded when the sprites loaded: it
// reads nothing from the card, which on a slow one costs the frame. A
// background that was not there then is read at its first use.
TEST_F(Loading, ALevelStartReadsNoPictureFromTheCard) {
    linkGameData(gameDir.path());
    loadSprites();
    // The count starts after loadSprites, whose own reads are expected.
    fileClearFault();
    for (int level = 0; level < 20; level++) {
        loadBackground();
        ASSERT_NE(backgroundSurface, nullptr);
    }
    EXPECT_EQ(fileOperationCount(FILE_OPEN_READ), 0);
    freeSprites();

    ScratchDir later;
    // Destroyed at the end of the test body, before TearDown deletes the outer one, so the two
    // directories are left in reverse order.
    InDirectory inLater(later.path());
    // The directory is empty while the sprites load, and the backgrounds are written only
    // afterwards, so the red picture can only come from a later read.
    later.makeDir("data");
    loadSprites();
    const Color red = {255, 0, 0};
    writeBackgrounds(later, solidBmp(320, 240, red));
    loadBackground();
    ASSERT_NE(backgroundSurface, nullptr);
    EXPECT_EQ(pixelAt(backgroundSurface, 10, 10), rgbOf(red));
}

class SoundLoading : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before SDL_Init, which picks the driver. The dummy one needs no sound
        // hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
        // The mixer has to be open before loadSounds, because SDL_mixer converts each effect to
        // the opened format as it loads.
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0);
        in = new InDirectory(gameDir.path());
    }
    // Runs even when an ASSERT in SetUp failed. The pointer is then still null, and deleting it
    // does nothing.
    void TearDown() override {
        freeSounds();
        delete in;
        SDL_Quit();
    }
    ScratchDir gameDir;
    InDirectory* in = nullptr;
};

Mix_Chunk** const SOUND_SLOTS[] = {&hitSound,  &explosionSound, &ticSound,   &tacSound,    &shoutSound,
                                   &jumpSound, &powerSound,     &breakSound, &thunderSound};

TEST_F(SoundLoading, AllNineEffectsLoad) {
    linkGameData(gameDir.path());
    loadSounds();
    for (Mix_Chunk** slot : SOUND_SLOTS) {
        ASSERT_NE(*slot, nullptr);
        // alen is the length of the samples in bytes, so an effect that loaded without any sound
        // fails here.
        EXPECT_GT((*slot)->alen, 0u);
    }
}

TEST_F(SoundLoading, AMissingEffectLeavesOnlyItsSlotEmpty) {
    fs::copy(sourceDir() + "/data", gameDir.file("data"), fs::copy_options::recursive);
    fs::remove(gameDir.file("data/thunder.wav"));
    loadSounds();
    EXPECT_EQ(thunderSound, nullptr);
    EXPECT_NE(hitSound, nullptr);
    EXPECT_NE(breakSound, nullptr);
    playSound(thunderSound);  // an empty slot plays nothing and does not fail
}

}  // namespace
