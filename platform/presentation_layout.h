// Where the game's 320×240 picture goes on the display, for a request and a
// desktop: plain arithmetic, kept apart from SDL's video modes.
#pragma once
#include "platform/desktop.h"

constexpr int PICTURE_WIDTH = 320;
constexpr int PICTURE_HEIGHT = 240;
constexpr int PICTURE_BPP = 16;
constexpr int MAX_WINDOW_SCALE = 8;

// What the player asked for. The full-screen flag is the one Alt+Enter flips.
struct PresentationRequest {
    int windowScale = 1;     // the window is this many times 320×240
    bool scanlines = false;  // the lower row of every block darker
    bool fullscreen = false;
    // No scale asked for: the window takes the largest whole scale, at least
    // windowScale, that fits in two thirds of the desktop's width and height.
    bool fitDesktop = false;
};

// The display's mode and the picture's place on it.
struct PresentationLayout {
    int width = PICTURE_WIDTH;  // the mode
    int height = PICTURE_HEIGHT;
    int bitsPerPixel = PICTURE_BPP;
    bool fullscreen = false;
    int scale = 1;  // every picture pixel a scale×scale block
    int left = 0;   // the picture's top-left corner on the display
    int top = 0;
    bool scanlines = false;
};

// The largest whole scale whose window fits in two thirds of the desktop's
// width and height, so that room is left around it; 1 on a desktop of
// unknown size or one too small for any.
int desktopWindowScale(const DesktopMode& desktop);

// A window of the asked scale (or the desktop's, see fitDesktop); full screen the size of the desktop with the
// largest whole scale that fits, centred on black. A desktop of unknown size
// gets a full screen of the window's size. The mode takes the desktop's depth
// when that is 32 bits a pixel, so that SDL need not convert every frame;
// else 16 bits, the picture's own.
PresentationLayout choosePresentationLayout(const PresentationRequest& request, const DesktopMode& desktop);
