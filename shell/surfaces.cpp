#include "shell/surfaces.h"

#include <SDL/SDL.h>

#include "shell/shell.h"

SDL_Surface* surfaceLikeScreen(int width, int height) {
    if (!screen) return nullptr;
    const SDL_PixelFormat* format = screen->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, format->BitsPerPixel, format->Rmask, format->Gmask,
                                format->Bmask, format->Amask);
}

void freeSurface(SDL_Surface*& surface) {
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
}
