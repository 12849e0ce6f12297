// Unsigned little-endian fields of file headers, read byte by byte.
#pragma once
#include <cstdint>

inline uint32_t little16(const unsigned char* bytes) { return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8; }

inline uint32_t little32(const unsigned char* bytes) { return little16(bytes) | little16(bytes + 2) << 16; }
