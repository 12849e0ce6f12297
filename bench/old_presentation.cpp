/*
 * Enlarges the game's picture in software into a 16-bit surface, then blits that to the video
 * surface and flips. The surface is kept between frames until the display's size changes or
 * freeOldPresentation drops it, while the scan-line table, filled at the first dimmed frame, stays
 * for the life of the process.
 */
#include "bench/old_presentation.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <vector>

#include "platform/presentation.h"

static SDL_Surface* display16 = nullptr;
static std::vector<Uint16> darker;

// Indexed by the whole 16-bit pixel, so dimming costs one lookup. The subtraction is done in int
// and clamped before narrowing: a channel of 30 gives 0, where -10 cast to Uint8 would wrap to
// 246.
static void buildScanlineTable(SDL_PixelFormat* format) {
    darker.resize(65536);
    for (int pixel = 0; pixel < 65536; pixel++) {
        Uint8 r, g, b;
        SDL_GetRGB(Uint32(pixel), format, &r, &g, &b);
        darker[pixel] = Uint16(SDL_MapRGB(format, Uint8(std::max(r - 40, 0)), Uint8(std::max(g - 40, 0)),
                                          Uint8(std::max(b - 40, 0))));
    }
}

static void oldScale(SDL_Surface* from, SDL_Surface* to, int factor, bool scanlines, int atX, int atY) {
    if (SDL_LockSurface(from) != 0) return;
    if (SDL_LockSurface(to) != 0) {
        SDL_UnlockSurface(from);
        return;
    }
    if (scanlines && darker.empty()) buildScanlineTable(from->format);
    int toPitch = to->pitch / 2;
    for (int y = 0; y < from->h; y++) {
        const Uint16* source = static_cast<const Uint16*>(from->pixels) + y * (from->pitch / 2);
        for (int row = 0; row < factor; row++) {
            // With factor 3 and atY 10, source row 2 fills target rows 16 to 18, and only 18 is
            // dimmed.
            int targetY = atY + y * factor + row;
            if (targetY < 0 || targetY >= to->h) continue;
            Uint16* target = static_cast<Uint16*>(to->pixels) + targetY * toPitch + atX;
            bool dim = scanlines && row == factor - 1;
            for (int x = 0; x < from->w; x++) {
                Uint16 pixel = dim ? darker[source[x]] : source[x];
                for (int column = 0; column < factor; column++) *target++ = pixel;
            }
        }
    }
    SDL_UnlockSurface(to);
    SDL_UnlockSurface(from);
}

void oldPresentFrame() {
    SDL_Surface* display = SDL_GetVideoSurface();
    SDL_Surface* picture = platformGamePicture();
    const PresentationLayout& layout = platformPresentationLayout();
    if (!display || !picture) return;
    if (!display16 || display16->w != display->w || display16->h != display->h) {
        freeOldPresentation();
        display16 = SDL_CreateRGBSurface(SDL_SWSURFACE, display->w, display->h, 16, 0, 0, 0, 0);
        // Cleared just once: oldScale writes only the picture's area, so the margins around it
        // stay black.
        SDL_FillRect(display16, nullptr, 0);
    }
    // The plain window was the video surface itself: the game drew into it.
    if (layout.scale > 1) oldScale(picture, display16, layout.scale, layout.scanlines, layout.left, layout.top);
    SDL_BlitSurface(layout.scale > 1 ? display16 : picture, nullptr, display, nullptr);
    SDL_Flip(display);
}

// Nulling the pointer allows repeated calls and makes the next oldPresentFrame create the surface
// afresh.
void freeOldPresentation() {
    if (display16) SDL_FreeSurface(display16);
    display16 = nullptr;
}
