/*
 * Compares a display surface with the game's picture by raw pixel values. The picture is first
 * converted to the display's own pixel format, so that equal colours give equal numbers, and both
 * surfaces are then read through rawPixel. Each picture pixel is looked up once, at the top left
 * of its scaled block.
 */
#include "tests/platform/presented_frame.h"

#include <SDL/SDL.h>

#include "platform/presentation_layout.h"

unsigned rawPixel(SDL_Surface* surface, int x, int y) {
    SDL_LockSurface(surface);
    // Pitch counts bytes and may exceed the visible row, so the offset is worked out on a byte
    // pointer; the caller keeps x and y on the surface.
    const Uint8* at = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
    unsigned value = surface->format->BytesPerPixel == 2 ? *reinterpret_cast<const Uint16*>(at)
                                                         : *reinterpret_cast<const Uint32*>(at);
    SDL_UnlockSurface(surface);
    return value;
}

::testing::AssertionResult displayShowsPicture(SDL_Surface* picture, SDL_Surface* display,
                                               const PresentationLayout& layout) {
    if (!picture || !display) return ::testing::AssertionFailure() << "no picture or no display";
    if (display->w != layout.width || display->h != layout.height)
        return ::testing::AssertionFailure() << "the display is " << display->w << "x" << display->h << ", not "
                                             << layout.width << "x" << layout.height;
    const SDL_PixelFormat* f = display->format;
    SDL_Surface* converted =
        SDL_CreateRGBSurface(SDL_SWSURFACE, picture->w, picture->h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    SDL_BlitSurface(picture, nullptr, converted, nullptr);
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    // Testing the result in both conditions stops at the first mismatch without returning, so the
    // converted copy is still freed.
    for (int y = 0; y < picture->h && result; y++)
        for (int x = 0; x < picture->w && result; x++) {
            // At scale 3 with offsets 203 and 24, picture pixel 10,5 is looked for at 233,39.
            int dx = layout.left + x * layout.scale, dy = layout.top + y * layout.scale;
            unsigned want = rawPixel(converted, x, y), got = rawPixel(display, dx, dy);
            if (got != want)
                result = ::testing::AssertionFailure()
                         << "picture pixel " << x << "," << y << " shows as " << std::hex << got << " at " << std::dec
                         << dx << "," << dy << ", not " << std::hex << want;
        }
    SDL_FreeSurface(converted);
    return result;
}
