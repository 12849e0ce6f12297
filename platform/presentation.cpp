#include "platform/presentation.h"

#include <SDL/SDL.h>

#include "platform/paths.h"
#include "platform/scaler.h"
#include "platform/screenshot.h"

#ifdef BRAKKAL2_CONSOLE
static constexpr bool PICTURE_IS_VIDEO_SURFACE = true;
#else
static constexpr bool PICTURE_IS_VIDEO_SURFACE = false;
#endif

static SDL_Surface* picture = nullptr;
static SDL_Surface* display = nullptr;  // SDL's; freed by the next mode or SDL_Quit
static DesktopMode desktop;
static PresentationRequest asked;
static PresentationLayout layout;
// After a mode change the borders around the picture are shown once too.
static bool wholeDisplayStale = true;

static bool setMode(const PresentationRequest& request) {
    PresentationLayout next = choosePresentationLayout(request, desktop);
    Uint32 flags = SDL_SWSURFACE | (next.fullscreen ? SDL_FULLSCREEN : 0);
    // SDL frees the surface of the mode before, whether or not this one opens.
    display = SDL_SetVideoMode(next.width, next.height, next.bitsPerPixel, flags);
    if (!display) return false;
    layout = next;
    SDL_FillRect(display, nullptr, 0);
    wholeDisplayStale = true;
    return true;
}

// The console's own 320×240 screen, as it always opened: no flags, no
// scaling; the game draws straight into it.
static bool openConsoleScreen() {
    layout = PresentationLayout();
    display = SDL_SetVideoMode(PICTURE_WIDTH, PICTURE_HEIGHT, PICTURE_BPP, 0);
    picture = display;
    return display != nullptr;
}

bool platformOpenPresentation(const PresentationRequest& request, const char* caption) {
    platformClosePresentation();
    SDL_WM_SetCaption(caption, caption);
    asked = request;
    if (PICTURE_IS_VIDEO_SURFACE) return openConsoleScreen();
    // Read before the first mode: afterwards SDL tells the window's size.
    if (!SDL_GetVideoSurface()) desktop = platformDesktopMode();
    picture = SDL_CreateRGBSurface(SDL_SWSURFACE, PICTURE_WIDTH, PICTURE_HEIGHT, PICTURE_BPP, 0, 0, 0, 0);
    if (!picture) return false;
    if (setMode(request)) return true;
    platformClosePresentation();
    return false;
}

SDL_Surface* platformGamePicture() { return picture; }

void platformPresentFrame() {
    if (!display) return;
    if (picture != display)
        scalePicture(picture, display, layout.scale, layout.scanlines, layout.left, layout.top);
    if (wholeDisplayStale || picture == display) {
        SDL_Flip(display);
        wholeDisplayStale = false;
    } else {
        SDL_UpdateRect(display, layout.left, layout.top, PICTURE_WIDTH * layout.scale,
                       PICTURE_HEIGHT * layout.scale);
    }
}

bool platformChangePresentation(const PresentationRequest& request) {
    if (!picture || picture == display) return false;
    if (setMode(request)) {
        asked = request;
        return true;
    }
    setMode(asked);
    return false;
}

bool platformToggleFullscreen() {
    PresentationRequest other = asked;
    other.fullscreen = !other.fullscreen;
    return platformChangePresentation(other);
}

const PresentationRequest& platformPresentationRequest() { return asked; }
const PresentationLayout& platformPresentationLayout() { return layout; }

std::string platformSaveScreenshot() {
    if (!picture) return "";
    return saveNumberedPicture(picture, platformPersonalDataDir() + "screenshots/", "brakkal2-");
}

void platformClosePresentation() {
    if (picture && picture != display) SDL_FreeSurface(picture);
    picture = nullptr;
    display = nullptr;
    layout = PresentationLayout();
    releaseScalerTables();
}
