// Little-endian fields, read and written byte by byte: the one reader and
// writer of every binary format of the store, the game ("records.dat", the
// replay, the BMP and WAV headers) and the tests. Header-only and internal
// to this source tree.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace expstore {

inline uint32_t readLittle16(const unsigned char* bytes) { return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8; }

inline uint32_t readLittle32(const unsigned char* bytes) { return readLittle16(bytes) | readLittle16(bytes + 2) << 16; }

// The two's complement of the 32 bits, without overflow.
inline int32_t readLittleInt32(const unsigned char* bytes) {
    uint32_t bits = readLittle32(bytes);
    return bits < 0x80000000u ? int32_t(bits) : -int32_t(~bits) - 1;
}

// The same from a string of bytes; the caller checks that the field is there.
inline uint32_t readLittle16(const std::string& bytes, size_t offset) {
    return readLittle16(reinterpret_cast<const unsigned char*>(bytes.data()) + offset);
}
inline uint32_t readLittle32(const std::string& bytes, size_t offset) {
    return readLittle32(reinterpret_cast<const unsigned char*>(bytes.data()) + offset);
}
inline int32_t readLittleInt32(const std::string& bytes, size_t offset) {
    return readLittleInt32(reinterpret_cast<const unsigned char*>(bytes.data()) + offset);
}

inline void appendLittle16(std::string& bytes, uint32_t value) {
    bytes += char(value & 0xFF);
    bytes += char((value >> 8) & 0xFF);
}

inline void appendLittle32(std::string& bytes, uint32_t value) {
    appendLittle16(bytes, value & 0xFFFF);
    appendLittle16(bytes, value >> 16);
}

inline void appendLittleInt32(std::string& bytes, int32_t value) { appendLittle32(bytes, uint32_t(value)); }

}  // namespace expstore
