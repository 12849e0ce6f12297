/*
 * Keeps one running total of the bytes drawn into `screen`. The linker sends calls of the three
 * functions to the __wrap_ versions, which add to the total and reach the originals through the
 * __real_ names. The total grows until resetFrameBytes(), so a caller resets it before the frame
 * it wants to measure.
 */
#include "bench/frame_bytes.h"

#include <SDL/SDL.h>

#include "shell/shell.h"

static uint64_t bytesWritten = 0;

uint64_t frameBytesWritten() { return bytesWritten; }
void resetFrameBytes() { bytesWritten = 0; }

static void count(const SDL_Rect& area, const SDL_Surface* surface) {
    // Widened before multiplying; a full 320×240 picture at 2 bytes a pixel adds 153600.
    bytesWritten += uint64_t(area.w) * area.h * surface->format->BytesPerPixel;
}

// The part of `area` inside the surface's clip rectangle, as SDL fills it.
static SDL_Rect clipped(const SDL_Rect& area, const SDL_Rect& clip) {
    int left = area.x > clip.x ? area.x : clip.x;
    int top = area.y > clip.y ? area.y : clip.y;
    int right = area.x + area.w < clip.x + clip.w ? area.x + area.w : clip.x + clip.w;
    int bottom = area.y + area.h < clip.y + clip.h ? area.y + area.h : clip.y + clip.h;
    // Tested before the casts below: a width of -4 would turn into 65532 as a Uint16. An area at x
    // -8, 16 wide, against a clip starting at 0 keeps left 0, right 8, width 8.
    if (right <= left || bottom <= top) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{Sint16(left), Sint16(top), Uint16(right - left), Uint16(bottom - top)};
}

extern "C" {

int __real_SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect);
int __real_SDL_FillRect(SDL_Surface* dst, SDL_Rect* dstrect, Uint32 color);
void* __real_memcpy(void* to, const void* from, size_t length);

// SDL leaves the clipped rectangle it drew in dstrect.
int __wrap_SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
    if (!dst || dst != screen) return __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
    // A caller may pass no dstrect, meaning the top left corner; this local one then receives the
    // drawn size for the count.
    SDL_Rect whole = {0, 0, 0, 0};
    SDL_Rect* at = dstrect ? dstrect : &whole;
    int result = __real_SDL_UpperBlit(src, srcrect, dst, at);
    if (result == 0) count(*at, dst);
    return result;
}

int __wrap_SDL_FillRect(SDL_Surface* dst, SDL_Rect* dstrect, Uint32 color) {
    if (dst && dst == screen) {
        SDL_Rect area = dstrect ? *dstrect : SDL_Rect{0, 0, Uint16(dst->w), Uint16(dst->h)};
        count(clipped(area, dst->clip_rect), dst);
    }
    return __real_SDL_FillRect(dst, dstrect, color);
}

void* __wrap_memcpy(void* to, const void* from, size_t length) {
    if (screen && screen->pixels) {
        const Uint8* first = static_cast<const Uint8*>(screen->pixels);
        const Uint8* end = first + size_t(screen->pitch) * screen->h;
        // The start of the destination decides: a 640-byte row copied to an address within the
        // picture adds 640.
        if (static_cast<const Uint8*>(to) >= first && static_cast<const Uint8*>(to) < end) bytesWritten += length;
    }
    return __real_memcpy(to, from, length);
}

}  // extern "C"
