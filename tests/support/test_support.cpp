/*
 * Gives tests an SDL screen without a window, and reads surfaces back as colours or bytes to
 * compare.
 */
#include "tests/support/test_support.h"

#include <SDL/SDL.h>

#include <cstdlib>
#include <ostream>
#include <sstream>

#include "shell/shell.h"

DummyScreen::DummyScreen() {
    // Set before SDL_Init, which picks the drivers from the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, 0);
}

DummyScreen::~DummyScreen() {
    SDL_Quit();
    // SDL_Quit has freed the surface, and code that tests `screen` must not take it for a live
    // one.
    screen = nullptr;
}

Rgb pixelAt(SDL_Surface* surface, int x, int y) {
    SDL_LockSurface(surface);
    // The pitch is in bytes, so it is halved for 16-bit pixels: with pitch 640, (3, 2) is index
    // 643.
    Uint16 value = static_cast<Uint16*>(surface->pixels)[y * surface->pitch / 2 + x];
    SDL_UnlockSurface(surface);
    Uint8 r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return {r, g, b};
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

std::string pixelBytes(SDL_Surface* surface) {
    std::string bytes;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; y++)
        bytes.append(static_cast<const char*>(surface->pixels) + y * surface->pitch,
                     size_t(surface->w) * surface->format->BytesPerPixel);
    SDL_UnlockSurface(surface);
    return bytes;
}
