// Bytes written into the game's picture: every blit and fill into `screen`
// counts its clipped rectangle (transparent pixels of a sprite included),
// and every copy the game makes into it with memcpy its length. The
// benchmark links wrappers of SDL_UpperBlit, SDL_FillRect and memcpy
// (-Wl,--wrap) that add them up.
#pragma once
#include <cstdint>

uint64_t frameBytesWritten();
void resetFrameBytes();
