#include "shell/bmp_header.h"

#include <cstdint>

#include "store/little_endian.h"

static const size_t FILE_HEADER_BYTES = 14;
static const uint32_t OS2_INFO_BYTES = 12;
static const uint32_t WINDOWS_INFO_BYTES = 40;

bool isReadableBmp(const unsigned char* bytes, size_t size) {
    if (size < FILE_HEADER_BYTES + 4 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const unsigned char* info = bytes + FILE_HEADER_BYTES;
    uint32_t infoBytes = expstore::readLittle32(info);
    // The depth follows the width, the height and the planes: 16-bit fields
    // in the OS/2 header, a 32-bit width and height in the Windows one.
    size_t depthAt;
    if (infoBytes == OS2_INFO_BYTES) depthAt = 10;
    else if (infoBytes >= WINDOWS_INFO_BYTES) depthAt = 14;
    else return false;
    if (size < FILE_HEADER_BYTES + depthAt + 2) return false;
    uint32_t depth = expstore::readLittle16(info + depthAt);
    return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}
