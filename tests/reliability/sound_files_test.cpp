// Sound files in data/: only plain PCM WAV files reach the mixer, whose
// readers of other formats and whose conversion of extreme rates are not
// safe with damaged files (a WAV at 16.7 MHz crashed the game at start-up).
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/assets.h"
#include "shell/wav_header.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Lowest byte first, as RIFF stores its numbers: little(16, 4) gives the bytes 10 00 00 00.
std::string little(uint32_t value, int bytes) { return littleEndian(value, bytes); }

// The defaults alone make a file that passes, so a case changes only the fields it is about.
struct Format {
    uint32_t coding = 1, channels = 1, rate = 22050, bits = 16;
};

std::string formatChunk(const Format& f) {
    // Bytes per sample frame, from which the byte rate follows: 2 and 44100 for the defaults, 2
    // and 88200 for 8-bit stereo at 44100. With 4 bits and one channel the division rounds down to
    // 0, so the ADPCM case carries zero in both fields.
    uint32_t block = f.channels * f.bits / 8;
    return "fmt " + little(16, 4) + little(f.coding, 2) + little(f.channels, 2) + little(f.rate, 4) +
           little(f.rate * block, 4) + little(block, 2) + little(f.bits, 2);
}

// `samples` counts bytes of sound, not sample frames. An odd count would need a RIFF pad byte,
// which is not added here.
std::string wav(const std::string& chunksBeforeData, size_t samples = 200) {
    std::string data = "data" + little(uint32_t(samples), 4) + std::string(samples, '\x40');
    std::string body = "WAVE" + chunksBeforeData + data;
    // The RIFF size leaves out its own eight bytes: with one format chunk, 4 + 24 + 8 + 200 = 236
    // in a file of 244.
    return "RIFF" + little(uint32_t(body.size()), 4) + body;
}

bool plain(const std::string& file) {
    return isPlainPcmWav(reinterpret_cast<const unsigned char*>(file.data()), file.size());
}

TEST(SoundFiles, OnlyPlainPcmWavFilesPass) {
    Format game;
    Format stereo8;
    stereo8.channels = 2;
    stereo8.bits = 8;
    stereo8.rate = 44100;
    Format tooFast;
    tooFast.bits = 8;
    tooFast.rate = 16776977;
    Format tooSlow;
    tooSlow.rate = 100;
    Format adpcm;
    adpcm.coding = 0x11;
    adpcm.bits = 4;
    Format surround;
    surround.channels = 6;
    Format deep;
    deep.bits = 24;
    // Twelve bytes that push the format chunk from offset 12 to 24, so a reader that expects it at
    // a fixed place fails this case.
    std::string list = "LIST" + little(4, 4) + "INFO";
    struct Case {
        const char* name;
        std::string file;
        bool passes;
    } cases[] = {
        {"the game's own kind", wav(formatChunk(game)), true},
        {"8-bit stereo at 44.1 kHz", wav(formatChunk(stereo8)), true},
        {"a LIST chunk first", wav(list + formatChunk(game)), true},
        {"a rate of 16.7 MHz", wav(formatChunk(tooFast)), false},
        {"a rate of 100 Hz", wav(formatChunk(tooSlow)), false},
        {"IMA ADPCM", wav(formatChunk(adpcm)), false},
        {"six channels", wav(formatChunk(surround)), false},
        {"24 bits", wav(formatChunk(deep)), false},
        {"data before the format", "RIFF" + little(40, 4) + "WAVEdata" + little(4, 4) + "abcd" + formatChunk(game), false},
        {"a format chunk cut short", wav(formatChunk(game)).substr(0, 30), false},
        {"an AIFF file", "FORM" + little(40, 4) + "AIFFCOMM" + std::string(26, '\1'), false},
        {"an Ogg file", "OggS" + std::string(60, '\2'), false},
        {"a LIST chunk longer than the file", "RIFF" + little(40, 4) + "WAVELIST" + little(0xFFFFFFF0u, 4), false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(plain(c.file), c.passes) << c.name;
    for (const char* name : {"hit", "explosion", "tic", "tac", "shout", "jump", "power", "break", "thunder"}) {
        std::ifstream in(sourceDir() + "/data/" + name + ".wav", std::ios::binary);
        std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened reads as an empty string, which is refused, so a missing
        // sound fails here too.
        EXPECT_TRUE(plain(file.substr(0, WAV_HEADER_BYTES))) << name;
    }
}

TEST(SoundFiles, ADamagedSoundLeavesItsSlotEmptyAndTheOthersLoaded) {
    ScratchDir game;
    game.makeDir("data");
    for (const auto& entry : fs::directory_iterator(sourceDir() + "/data"))
        fs::create_symlink(entry.path(), game.file("data/" + entry.path().filename().string()));
    Format tooFast;
    tooFast.bits = 8;
    tooFast.rate = 16776977;
    // The link goes first: opening it for writing would follow it and overwrite the real sound in
    // the source tree.
    fs::remove(game.file("data/hit.wav"));
    game.write("data/hit.wav", wav(formatChunk(tooFast)));
    fs::remove(game.file("data/tic.wav"));
    game.write("data/tic.wav", "FORM" + little(40, 4) + "AIFFCOMM" + std::string(26, '\1'));

    InDirectory in(game.path());
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
    // SDL_mixer converts a sound to the open device's format while loading it, so the device is
    // opened before loadSounds.
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 256), 0);
    loadSounds();
    EXPECT_EQ(hitSound, nullptr);
    EXPECT_EQ(ticSound, nullptr);
    EXPECT_NE(tacSound, nullptr);
    EXPECT_NE(thunderSound, nullptr);
    // No result to compare: the test only has to survive playing an empty slot, then a loaded one.
    playSound(hitSound);
    playSound(tacSound);
    freeSounds();
    SDL_Quit();
}

}  // namespace
