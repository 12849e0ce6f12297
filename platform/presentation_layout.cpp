/*
 * Works out the display mode and the picture's place on it from the request and the desktop's
 * size. choosePresentationLayout settles the scale first, since the window's size, the scan lines
 * and the centring all follow from it.
 */
#include "platform/presentation_layout.h"

#include <algorithm>

static bool desktopKnown(const DesktopMode& desktop) {
    return desktop.width > 0 && desktop.height > 0;
}

int desktopWindowScale(const DesktopMode& desktop) {
    if (!desktopKnown(desktop)) return 1;
    // A desktop of 1920×1080 gives 3840 / 960 = 4 across and 2160 / 720 = 3 down, so the scale is
    // 3 and the window 960×720.
    int across = 2 * desktop.width / (3 * PICTURE_WIDTH);
    int down = 2 * desktop.height / (3 * PICTURE_HEIGHT);
    return std::clamp(std::min(across, down), 1, MAX_WINDOW_SCALE);
}

static int windowScale(const PresentationRequest& request, const DesktopMode& desktop) {
    int scale = request.windowScale;
    if (request.fitDesktop) scale = std::max(scale, desktopWindowScale(desktop));
    return std::clamp(scale, 1, MAX_WINDOW_SCALE);
}

PresentationLayout choosePresentationLayout(const PresentationRequest& request, const DesktopMode& desktop) {
    PresentationLayout layout;
    layout.fullscreen = request.fullscreen;
    layout.bitsPerPixel = desktop.bitsPerPixel == 32 ? 32 : PICTURE_BPP;
    if (request.fullscreen && desktopKnown(desktop)) {
        // For 1920×1080 the smaller of 6 and 4 wins; the 1280×960 picture then gets left 320 and
        // top 60.
        layout.scale = std::max(1, std::min(desktop.width / PICTURE_WIDTH, desktop.height / PICTURE_HEIGHT));
        // A desktop smaller than the picture still shows it whole.
        layout.width = std::max(desktop.width, PICTURE_WIDTH);
        layout.height = std::max(desktop.height, PICTURE_HEIGHT);
    } else {
        layout.scale = windowScale(request, desktop);
        layout.width = PICTURE_WIDTH * layout.scale;
        layout.height = PICTURE_HEIGHT * layout.scale;
    }
    // A scan line is the lower row of a block: a picture shown 1:1 has none.
    layout.scanlines = request.scanlines && layout.scale >= 2;
    layout.left = (layout.width - PICTURE_WIDTH * layout.scale) / 2;
    layout.top = (layout.height - PICTURE_HEIGHT * layout.scale) / 2;
    return layout;
}
