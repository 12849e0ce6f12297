/*
 * Paints the picture a frame starts from and tells when the black clear before it can be left out.
 * drawBackdrop fills `screen` with black when pictureCovers says the background could leave pixels
 * showing, then hands both surfaces to copyWholePicture. That one copies plain rows when
 * copiesAsBytes allows it and otherwise leaves the work to SDL's blit.
 */
#include "shell/backdrop.h"

#include <SDL/SDL.h>

#include <cstring>

#include "shell/assets.h"
#include "shell/shell.h"
#include "shell/speedups.h"

static bool sameLayout(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->BytesPerPixel == b->BytesPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask && a->Amask == b->Amask;
}

// A plain row copy ignores the clip rectangle, so the target's has to span the whole surface.
static bool clipsNothing(const SDL_Surface* surface) {
    const SDL_Rect& clip = surface->clip_rect;
    return clip.x == 0 && clip.y == 0 && clip.w == surface->w && clip.h == surface->h;
}

// A blit between two such pictures copies every byte of every row as it is.
static bool copiesAsBytes(const SDL_Surface* from, const SDL_Surface* to) {
    // One-byte pixels are left to SDL, since equal masks say nothing about equal palettes.
    return from->w == to->w && from->h == to->h && from->format->BytesPerPixel >= 2 &&
           sameLayout(from->format, to->format) && !(from->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA)) &&
           clipsNothing(to);
}

static void copyRows(SDL_Surface* from, SDL_Surface* to) {
    if (SDL_MUSTLOCK(from) && SDL_LockSurface(from) != 0) return;
    if (SDL_MUSTLOCK(to) && SDL_LockSurface(to) != 0) {
        if (SDL_MUSTLOCK(from)) SDL_UnlockSurface(from);
        return;
    }
    // A pitch can be longer than the row's pixels, so only these bytes are copied: 320 pixels of 2
    // bytes make 640.
    size_t rowBytes = size_t(from->w) * from->format->BytesPerPixel;
    const Uint8* source = static_cast<const Uint8*>(from->pixels);
    Uint8* target = static_cast<Uint8*>(to->pixels);
    for (int y = 0; y < from->h; y++) memcpy(target + y * to->pitch, source + y * from->pitch, rowBytes);
    if (SDL_MUSTLOCK(to)) SDL_UnlockSurface(to);
    if (SDL_MUSTLOCK(from)) SDL_UnlockSurface(from);
}

void copyWholePicture(SDL_Surface* from, SDL_Surface* to) {
    if (!from || !to) return;
    if (frameSpeedupOn(SPEEDUP_ROW_COPY) && copiesAsBytes(from, to)) {
        copyRows(from, to);
        return;
    }
    SDL_Rect at = {0, 0, 0, 0};
    SDL_BlitSurface(from, nullptr, to, &at);
}

bool pictureCovers(const SDL_Surface* picture, const SDL_Surface* surface) {
    return picture && surface && picture->w >= surface->w && picture->h >= surface->h &&
           !(picture->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA));
}

void drawBackdrop() {
    if (!screen) return;
    // A 320×200 picture would leave 40 rows of a 320×240 screen uncovered. With no picture the
    // copy below does nothing and the black stays.
    if (!pictureCovers(backgroundSurface, screen)) SDL_FillRect(screen, nullptr, 0);
    copyWholePicture(backgroundSurface, screen);
}

bool clearIsHidden(bool paintsWholeFrame) { return paintsWholeFrame && frameSpeedupOn(SPEEDUP_SKIP_COVERED_CLEAR); }
