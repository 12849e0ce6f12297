#include "screens/achievement_icons.h"

#include <SDL/SDL.h>

#include <cstdint>
#include <string>

#include "shell/bmp_header.h"
#include "store/little_endian.h"
#include "shell/shell.h"
#include "shell/surfaces.h"
#include "store/exp.h"

namespace {

// The game's icons are 24 × 24 and under 2 KiB; the store checks one side
// only, so the other and the file's size are bounded here before SDL
// decodes anything.
const size_t MAX_ICON_FILE = 64 * 1024;
const int MAX_ICON_SIDE = 64;

// Width and height of a bitmap that passed isReadableBmp; the OS/2 header
// keeps them in 16 bits, the Windows one in 32 (a negative height is a
// top-down picture).
bool iconSize(const std::string& bytes, int& width, int& height) {
    const unsigned char* info = reinterpret_cast<const unsigned char*>(bytes.data()) + 14;
    if (expstore::readLittle32(info) == 12) {
        width = int(expstore::readLittle16(info + 4));
        height = int(expstore::readLittle16(info + 6));
    } else {
        if (bytes.size() < 14 + 12) return false;
        width = int(int32_t(expstore::readLittle32(info + 4)));
        height = int(int32_t(expstore::readLittle32(info + 8)));
        if (height < 0 && height != INT32_MIN) height = -height;
    }
    return width >= 1 && width <= MAX_ICON_SIDE && height >= 1 && height <= MAX_ICON_SIDE;
}

SDL_Surface* decodeIcon(const std::string& bytes) {
    const unsigned char* start = reinterpret_cast<const unsigned char*>(bytes.data());
    int width = 0, height = 0;
    if (!isReadableBmp(start, bytes.size()) || !iconSize(bytes, width, height)) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* decoded = stream ? SDL_LoadBMP_RW(stream, 1) : nullptr;
    if (!decoded) return nullptr;
    SDL_Surface* icon = SDL_ConvertSurface(decoded, screen->format, SDL_SWSURFACE);
    SDL_FreeSurface(decoded);
    return icon;
}

Uint32 pixelAt(const SDL_Surface* surface, int x, int y) {
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    if (surface->format->BytesPerPixel == 2) return reinterpret_cast<const Uint16*>(row)[x];
    return reinterpret_cast<const Uint32*>(row)[x];
}

void setPixel(SDL_Surface* surface, int x, int y, Uint32 value) {
    Uint8* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    if (surface->format->BytesPerPixel == 2)
        reinterpret_cast<Uint16*>(row)[x] = Uint16(value);
    else
        reinterpret_cast<Uint32*>(row)[x] = value;
}

// A locked achievement's icon: its own picture, grey and dimmed.
void greyOut(SDL_Surface* icon) {
    int bytesPerPixel = icon->format->BytesPerPixel;
    if ((bytesPerPixel != 2 && bytesPerPixel != 4) || SDL_LockSurface(icon) != 0) return;
    for (int y = 0; y < icon->h; y++) {
        for (int x = 0; x < icon->w; x++) {
            Uint8 r, g, b;
            SDL_GetRGB(pixelAt(icon, x, y), icon->format, &r, &g, &b);
            int grey = (r * 30 + g * 59 + b * 11) / 100 * 3 / 5;
            setPixel(icon, x, y, SDL_MapRGB(icon->format, Uint8(grey), Uint8(grey), Uint8(grey)));
        }
    }
    SDL_UnlockSurface(icon);
}

void fill(SDL_Surface* surface, int x, int y, int width, int height, int red, int green, int blue) {
    SDL_Rect box = {Sint16(x), Sint16(y), Uint16(width), Uint16(height)};
    SDL_FillRect(surface, &box, SDL_MapRGB(surface->format, Uint8(red), Uint8(green), Uint8(blue)));
}

// Pixel pictures: "#" is ink, each drawn as a square of `scale` pixels.
template <size_t N>
void drawPattern(SDL_Surface* surface, const char* const (&rows)[N], int x, int y, int scale, int red,
                 int green, int blue) {
    for (size_t row = 0; row < N; row++)
        for (int column = 0; rows[row][column]; column++)
            if (rows[row][column] == '#')
                fill(surface, x + column * scale, y + int(row) * scale, scale, scale, red, green, blue);
}

const char* const QUESTION_MARK[] = {
    ".###.", "#...#", "....#", "...#.", "..#..", "..#..", ".....", "..#..",
};

const char* const CHECK_MARK[] = {
    "......#", ".....##", "#...##.", "##.##..", ".###...",
};

}  // namespace

SDL_Surface* loadAchievementIcon(int id, bool greyed) {
    if (!screen) return nullptr;
    std::string bytes(MAX_ICON_FILE, '\0');
    bytes.resize(expReadAchievementIcon(id, &bytes[0], bytes.size()));
    if (bytes.empty()) return nullptr;
    SDL_Surface* icon = decodeIcon(bytes);
    if (icon && greyed) greyOut(icon);
    return icon;
}

// Drawn like the game's own icons: a dark edge, a raised tile, no colour of
// any group, so that it tells nothing of the secret.
SDL_Surface* makeSecretIcon() {
    if (!screen) return nullptr;
    const int side = ACHIEVEMENT_ICON_SIDE;
    SDL_Surface* tile = surfaceLikeScreen(side, side);
    if (!tile) return nullptr;
    fill(tile, 0, 0, side, side, 24, 20, 30);
    fill(tile, 1, 1, side - 2, side - 2, 92, 88, 104);
    fill(tile, 2, 2, side - 4, side - 4, 64, 60, 74);
    // A question mark of 10 × 16 pixels in the middle, with its shadow.
    drawPattern(tile, QUESTION_MARK, 8, 5, 2, 24, 20, 30);
    drawPattern(tile, QUESTION_MARK, 7, 4, 2, 200, 198, 210);
    return tile;
}

void drawCheckMark(SDL_Surface* surface, int x, int y, int red, int green, int blue) {
    drawPattern(surface, CHECK_MARK, x, y, 1, red, green, blue);
}
