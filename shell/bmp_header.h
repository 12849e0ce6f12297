// What the game asks of a picture file before SDL reads it.
#pragma once
#include <cstddef>

// Bytes from the start of a picture file that are enough to judge it: the
// file header and the longest info header field looked at.
constexpr size_t BMP_HEADER_BYTES = 30;

// True for a bitmap ("BM") whose info header is one SDL's reader knows (the
// 12-byte OS/2 one or a Windows one of 40 bytes or more) and declares 1, 4,
// 8, 16, 24 or 32 bits a pixel. SDL takes any other depth as it stands and
// makes a surface that crashes the first blit. `bytes` holds the file's
// first `size` bytes.
bool isReadableBmp(const unsigned char* bytes, size_t size);
