// The browser's last step of a frame, in place of platform/show_frame.cpp:
// the finished 16-bit picture goes to the page, which draws it on its canvas
// at the scale that fits; full screen and pictures are the page's to make.
#include <SDL/SDL.h>
#include <emscripten.h>

#include "platform/buttons.h"
#include "platform/presentation.h"

void platformShowFrame(const WindowEvents& events) {
    SDL_Surface* picture = platformGamePicture();
    if (!picture) return;
    EM_ASM({
        if (Module.brakkal2ShowFrame) Module.brakkal2ShowFrame($0, $1, $2, $3);
        if ($4 && Module.brakkal2ToggleFullscreen) Module.brakkal2ToggleFullscreen();
        if ($5 && Module.brakkal2SavePicture) Module.brakkal2SavePicture();
    }, picture->pixels, picture->pitch, picture->w, picture->h, events.toggleFullscreen, events.screenshot);
}
