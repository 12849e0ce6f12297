#include "shell/wav_header.h"

#include <cstdint>
#include <cstring>

#include "store/little_endian.h"

static const uint32_t PCM = 1;
static const uint32_t LOWEST_RATE = 4000;
static const uint32_t HIGHEST_RATE = 96000;

static bool plainFormat(const unsigned char* fmt, uint32_t length) {
    if (length < 16) return false;
    uint32_t coding = expstore::readLittle16(fmt);
    uint32_t channels = expstore::readLittle16(fmt + 2);
    uint32_t rate = expstore::readLittle32(fmt + 4);
    uint32_t bits = expstore::readLittle16(fmt + 14);
    return coding == PCM && (channels == 1 || channels == 2) && (bits == 8 || bits == 16) &&
           rate >= LOWEST_RATE && rate <= HIGHEST_RATE;
}

bool isPlainPcmWav(const unsigned char* bytes, size_t size) {
    if (size < 12 || memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0) return false;
    size_t at = 12;
    while (at + 8 <= size) {
        const unsigned char* chunk = bytes + at;
        uint32_t length = expstore::readLittle32(chunk + 4);
        if (memcmp(chunk, "fmt ", 4) == 0) return at + 8 + 16 <= size && plainFormat(chunk + 8, length);
        // The mixer passes over these two on its way to the format chunk.
        if (memcmp(chunk, "LIST", 4) != 0 && memcmp(chunk, "fact", 4) != 0) return false;
        if (length > size) return false;
        at += 8 + size_t(length);
    }
    return false;
}
