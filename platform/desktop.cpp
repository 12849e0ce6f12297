// Kept alone in its file, so that a program that defines platformDesktopMode
// itself (the tests, the benchmark) links without this one.
#include "platform/desktop.h"

#include <SDL/SDL.h>

DesktopMode platformDesktopMode() {
    DesktopMode desktop;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info) return desktop;
    desktop.width = info->current_w;
    desktop.height = info->current_h;
    if (info->vfmt) desktop.bitsPerPixel = info->vfmt->BitsPerPixel;
    return desktop;
}
