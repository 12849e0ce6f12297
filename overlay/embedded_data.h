// The overlay's pictures and font, compiled into the program from
// overlay/art/ and the game's UI font (see CMakeLists.txt).
#pragma once
#include <cstddef>

extern const unsigned char overlayBadgeBmp[];
extern const size_t overlayBadgeBmpSize;
extern const unsigned char overlayCapBmp[];
extern const size_t overlayCapBmpSize;
extern const unsigned char overlayFontTtf[];
extern const size_t overlayFontTtfSize;
