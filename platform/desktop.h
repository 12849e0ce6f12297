// The desktop the game's window opens on.
#pragma once

struct DesktopMode {
    int width = 0;  // 0 when the video driver does not tell
    int height = 0;
    int bitsPerPixel = 0;
};

// The desktop as SDL sees it before the game sets its first video mode
// (afterwards SDL reports the game's own mode). SDL's video must be set up.
// The tests and the benchmark link a desktop of their own in its place.
DesktopMode platformDesktopMode();
