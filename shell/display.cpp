/*
 * Opens the video mode and brings the game's 320×240 picture onto it. setMode settles the scale,
 * the borders and the video surface; openDisplay then makes `screen` that very surface when
 * nothing has to be enlarged, darkened or centred, and a separate picture otherwise. presentFrame
 * and closeDisplay tell the two cases apart by comparing the pointers, the one to decide whether
 * to scale, the other whether to free.
 */
#include "shell/display.h"

#include <SDL/SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "shell/options.h"
#include "shell/shell.h"

// SDL owns this surface, so it is not freed here.
static SDL_Surface* videoSurface = nullptr;
static int scale = 1;
static int left = 0, top = 0;
static bool fullscreen = false;
static std::vector<Uint16> darker;  // scan-line colour of every 16-bit pixel

static bool plainPresentation() { return scale == 1 && !scanlinesRequested; }

static int requestedWindowScale() {
    if (options.scale > 0) return options.scale;
    return scanlinesRequested ? 2 : 1;
}

static void buildScanlineTable(SDL_PixelFormat* format) {
    darker.resize(65536);
    for (int pixel = 0; pixel < 65536; pixel++) {
        Uint8 r, g, b;
        SDL_GetRGB(Uint32(pixel), format, &r, &g, &b);
        // The drop of 40 stops at zero: a channel of 200 becomes 160, one of 30 becomes 0.
        darker[pixel] = Uint16(SDL_MapRGB(format, Uint8(std::max(r - 40, 0)), Uint8(std::max(g - 40, 0)),
                                          Uint8(std::max(b - 40, 0))));
    }
}

// The largest whole scale of 320×240 that the desktop can show full screen.
static void chooseFullscreenMode(int& width, int& height) {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    width = SCREEN_WIDTH;
    height = SCREEN_HEIGHT;
    if (info && info->current_w >= SCREEN_WIDTH && info->current_h >= SCREEN_HEIGHT) {
        width = info->current_w;
        height = info->current_h;
    }
}

// Full screen, the smaller of the two ratios decides, so that the picture fits both ways. A
// 1920×1080 desktop gives min(6, 4) = 4, a picture of 1280×960, and borders of left 320 and top
// 60. In a window the borders come out as 0.
static bool setMode() {
    int width, height;
    Uint32 flags = 0;
    if (fullscreen) {
        chooseFullscreenMode(width, height);
        flags = SDL_FULLSCREEN;
        scale = std::max(1, std::min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT));
    } else {
        scale = requestedWindowScale();
        width = SCREEN_WIDTH * scale;
        height = SCREEN_HEIGHT * scale;
    }
    left = (width - SCREEN_WIDTH * scale) / 2;
    top = (height - SCREEN_HEIGHT * scale) / 2;
    videoSurface = SDL_SetVideoMode(width, height, SCREEN_BPP, flags);
    return videoSurface != nullptr;
}

bool openDisplay() {
    // The console opens its 320×240 mode with no flags; the desktop may ask
    // for more.
    fullscreen = fullscreenRequested != 0;
    if (!setMode()) {
        screen = nullptr;
        return false;
    }
    // Scale 1 alone is not enough: a 400×300 full screen also has scale 1, but its picture starts
    // at (40, 30).
    if (plainPresentation() && left == 0 && top == 0) {
        screen = videoSurface;
        return true;
    }
    screen = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, 0, 0, 0, 0);
    return screen != nullptr;
}

// Both surfaces must have 16-bit pixels. Rows outside the target are skipped, but columns are not
// checked, so atX and the enlarged width have to fit its rows.
void scalePicture(SDL_Surface* from, SDL_Surface* to, int factor, bool scanlines, int atX, int atY) {
    if (SDL_LockSurface(from) != 0) return;
    if (SDL_LockSurface(to) != 0) {
        SDL_UnlockSurface(from);
        return;
    }
    // The table is built once and kept, so later pictures need the same pixel format as the first.
    if (scanlines && darker.empty()) buildScanlineTable(from->format);
    // The pitch counts bytes, the pointers below step in 2-byte pixels.
    int toPitch = to->pitch / 2;
    for (int y = 0; y < from->h; y++) {
        const Uint16* source = static_cast<const Uint16*>(from->pixels) + y * (from->pitch / 2);
        for (int row = 0; row < factor; row++) {
            int targetY = atY + y * factor + row;
            if (targetY < 0 || targetY >= to->h) continue;
            Uint16* target = static_cast<Uint16*>(to->pixels) + targetY * toPitch + atX;
            // At factor 2 every second row is dimmed; at factor 1 each row is the last of its
            // block, so all are.
            bool dim = scanlines && row == factor - 1;
            for (int x = 0; x < from->w; x++) {
                Uint16 pixel = dim ? darker[source[x]] : source[x];
                for (int column = 0; column < factor; column++) *target++ = pixel;
            }
        }
    }
    SDL_UnlockSurface(to);
    SDL_UnlockSurface(from);
}

void presentFrame() {
    if (!screen) return;
    if (screen != videoSurface) scalePicture(screen, videoSurface, scale, scanlinesRequested != 0, left, top);
    SDL_Flip(videoSurface);
}

// Setting a mode can do away with the old video surface, so a `screen` that is that surface is
// copied first. Afterwards `screen` stays a separate picture, even at scale 1, and presentFrame
// goes through scalePicture.
void toggleFullscreen() {
    if (!videoSurface) return;
    SDL_Surface* picture = screen;
    if (picture == videoSurface) {
        // Keep the picture: the game draws into `screen` from now on.
        picture = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, 0, 0, 0, 0);
        if (!picture) return;
        SDL_BlitSurface(screen, nullptr, picture, nullptr);
    }
    fullscreen = !fullscreen;
    // A refused mode puts the flag back and opens the former kind of mode again.
    if (!setMode()) {
        fullscreen = !fullscreen;
        setMode();
    }
    screen = picture;
    // presentFrame does not paint the borders, so they are blackened here.
    SDL_FillRect(videoSurface, nullptr, 0);
}

void saveScreenshot() {
    if (!screen) return;
    std::string dir = platformPersonalDataDir() + "screenshots/";
    platformMakeDirectories(dir);
    // Takes the first free number: with 0001 and 0002 present it saves 0003. Once all 9999 are
    // taken, nothing is saved.
    for (int number = 1; number < 10000; number++) {
        char name[32];
        snprintf(name, sizeof name, "brakkal2-%04d.bmp", number);
        std::string path = dir + name;
        struct stat st;
        if (stat(path.c_str(), &st) == 0) continue;
        SDL_SaveBMP(screen, path.c_str());
        return;
    }
}

void closeDisplay() {
    if (screen && screen != videoSurface) SDL_FreeSurface(screen);
    screen = nullptr;
    videoSurface = nullptr;
}
