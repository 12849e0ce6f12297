#include "game/field_layer.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <vector>

#include "game/play_state.h"
#include "shell/assets.h"
#include "shell/backdrop.h"
#include "shell/shell.h"
#include "shell/surfaces.h"

namespace {

const int32_t FLOOR_ROW_Y = 224;
const int32_t FLOOR_ROCKS = 10;

SDL_Surface* layer = nullptr;

// What the layer shows. Pictures are compared by slot and by the count of
// picture loads, since a picture loaded anew may come back at the address
// of the one it replaced.
struct Shown {
    bool drawn = false;
    unsigned pictureLoads = 0;
    SDL_Surface* background = nullptr;
    SDL_Surface* exit = nullptr;
    SDL_Surface* floor[ROCK_FRAMES] = {};
    SDL_Surface* rocks[ROCK_FRAMES] = {};
    int32_t exitX = 0, exitY = 0;
    std::vector<Rock> heap;
};
Shown shown;

bool samePlace(const Rock& a, const Rock& b) { return a.x == b.x && a.y == b.y && a.variant == b.variant; }

bool fitsScreen(const SDL_Surface* picture) {
    const SDL_PixelFormat* a = picture->format;
    const SDL_PixelFormat* b = screen->format;
    return picture->w == screen->w && picture->h == screen->h && a->BitsPerPixel == b->BitsPerPixel &&
           a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask && a->Amask == b->Amask;
}

bool makeLayer() {
    if (layer && fitsScreen(layer)) return true;
    freeFieldLayer();
    layer = surfaceLikeScreen(screen->w, screen->h);
    return layer != nullptr;
}

bool samePictures() {
    SDL_Surface* const* rocks = levelRockPictures();
    return shown.pictureLoads == pictureLoads() && shown.background == backgroundSurface &&
           shown.exit == exitSurface && std::equal(rocks, rocks + ROCK_FRAMES, shown.rocks) &&
           std::equal(rock32Frames, rock32Frames + ROCK_FRAMES, shown.floor);
}

// The heap only grows between a level's start and its end: the layer needs
// the new rocks only, as long as the ones it shows are still the first.
bool heapGrewFromShown() {
    return landedRocks.size() >= shown.heap.size() &&
           std::equal(shown.heap.begin(), shown.heap.end(), landedRocks.begin(), samePlace);
}

void drawRock(SDL_Surface* target, SDL_Surface* const* pictures, const Rock& rock) {
    if (rock.variant >= 0 && rock.variant < ROCK_FRAMES) drawPictureOn(target, pictures[rock.variant], rock.x, rock.y);
}

void remember() {
    SDL_Surface* const* rocks = levelRockPictures();
    shown.drawn = true;
    shown.pictureLoads = pictureLoads();
    shown.background = backgroundSurface;
    shown.exit = exitSurface;
    std::copy(rocks, rocks + ROCK_FRAMES, shown.rocks);
    std::copy(rock32Frames, rock32Frames + ROCK_FRAMES, shown.floor);
    shown.exitX = play.exitX;
    shown.exitY = play.exitY;
    shown.heap = landedRocks;
}

// Without the ray, the ring, the hero and the object, the play field's
// drawing order is: background, exit, floor, heap.
void drawWholeLayer() {
    if (!pictureCovers(backgroundSurface, layer)) SDL_FillRect(layer, nullptr, 0);
    copyWholePicture(backgroundSurface, layer);
    drawPictureOn(layer, exitSurface, play.exitX, play.exitY);
    drawFloorAndHeap(layer, nullptr);
    remember();
}

void drawNewRocks() {
    SDL_Surface* const* pictures = levelRockPictures();
    for (size_t i = shown.heap.size(); i < landedRocks.size(); i++) {
        drawRock(layer, pictures, landedRocks[i]);
        shown.heap.push_back(landedRocks[i]);
    }
}

}  // namespace

SDL_Surface* upToDateFieldLayer() {
    if (!screen || !makeLayer()) return nullptr;
    bool stillValid = shown.drawn && samePictures() && shown.exitX == play.exitX && shown.exitY == play.exitY &&
                      heapGrewFromShown();
    if (stillValid)
        drawNewRocks();
    else
        drawWholeLayer();
    return layer;
}

void freeFieldLayer() {
    if (layer) SDL_FreeSurface(layer);
    layer = nullptr;
    shown = Shown();
}

SDL_Surface* const* levelRockPictures() {
    if (rockSize == 1) return rock16Frames;
    if (rockSize == 2) return rock8Frames;
    return rock32Frames;
}

bool pictureReaches(const SDL_Surface* picture, int x, int y, const SDL_Rect& area) {
    return picture && x < area.x + area.w && area.x < x + picture->w && y < area.y + area.h && area.y < y + picture->h;
}

void drawPictureOn(SDL_Surface* target, SDL_Surface* picture, int x, int y) {
    if (!picture) return;
    SDL_Rect at = {Sint16(x), Sint16(y), 0, 0};
    SDL_BlitSurface(picture, nullptr, target, &at);
}

// The floor is always a row of large rocks, whatever the level's rock size.
void drawFloorAndHeap(SDL_Surface* target, const SDL_Rect* area) {
    for (int32_t i = 0; i < FLOOR_ROCKS; i++) {
        SDL_Surface* picture = rock32Frames[i % ROCK_FRAMES];
        if (!area || pictureReaches(picture, 32 * i, FLOOR_ROW_Y, *area))
            drawPictureOn(target, picture, 32 * i, FLOOR_ROW_Y);
    }
    SDL_Surface* const* pictures = levelRockPictures();
    for (const Rock& rock : landedRocks) {
        if (rock.variant < 0 || rock.variant >= ROCK_FRAMES) continue;
        if (!area || pictureReaches(pictures[rock.variant], rock.x, rock.y, *area))
            drawPictureOn(target, pictures[rock.variant], rock.x, rock.y);
    }
}
