// Drawing of the play field and the status line. Drawing also moves on the
// ray countdown, the respawn blink, the power ring and the explosions, once
// per drawn frame, so they keep running while the game is paused.
#include "game/scene.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <string>

#include "game/field_layer.h"
#include "game/line_format.h"
#include "game/play_state.h"
#include "game/powers.h"
#include "localisation/text_lines.h"
#include "localisation/text_table.h"
#include "platform/clock.h"
#include "shell/assets.h"
#include "shell/backdrop.h"
#include "shell/digit_strip.h"
#include "shell/shell.h"
#include "shell/speedups.h"
#include "shell/text.h"

static const int32_t RAY_Y = 30;
static const int32_t RED_FROM_SECONDS = 5;
static const char* const STATUS_GAP = "     ";

static SDL_Surface* const* explosionPictures() {
    if (rockSize == 1) return explo16Frames;
    if (rockSize == 2) return explo8Frames;
    return explo32Frames;
}

static_assert(LAST_EXPLOSION_FRAME < EXPLOSION_FRAMES, "an explosion's every frame has its picture");

// The picture of an object kind, or none for a kind out of range.
static SDL_Surface* objectPicture(int32_t kind) {
    const PowerDefinition* power = powerOfKind(kind);
    return power ? objectFrames[power->frame] : nullptr;
}

namespace {

struct Placed {
    SDL_Surface* picture;
    int32_t x, y;
};

// What the play field shows between the background and the floor, in
// drawing order: the ray, the exit, the power ring, the hero, the object.
// Everything but the exit moves, and is drawn over the field layer.
struct FieldMiddle {
    Placed items[5];
    int count = 0;
    int exit = -1;
    void add(SDL_Surface* picture, int32_t x, int32_t y) { items[count++] = Placed{picture, x, y}; }
};

}  // namespace

static void placeRay(FieldMiddle& middle) {
    if (rayFrames <= 0) return;
    middle.add(raySurface, rayX, RAY_Y);
    rayFrames -= 1;
}

// Twelve frames a cycle: five with the first picture, seven with the second.
static void placePowerRing(FieldMiddle& middle) {
    if (!play.powerActive) return;
    int32_t old = play.ringBlink;
    play.ringBlink = old > 10 ? 0 : old + 1;
    middle.add(powerRingFrames[play.ringBlink > 4 ? 1 : 0], play.heroX - 4, play.heroY - 8);
}

// After a lost life the hero blinks every other frame until the timer runs
// out; the drawing ends the respawn, as the game's rules have it.
static void placeHero(FieldMiddle& middle) {
    if (respawnTimer % 2 == 0 && play.heroFrame >= 0 && play.heroFrame < HERO_FRAMES)
        middle.add(heroFrames[play.heroFrame], play.heroX, play.heroY);
    respawnTimer -= 1;
    if (respawnTimer < 0) {
        respawnTimer = 0;
        play.heroState = Normal;
    }
}

static void placeObject(FieldMiddle& middle) {
    if (play.objectState != OBJECT_NONE) middle.add(objectPicture(play.objectKind), play.objectX, play.objectY);
}

// Moves the ray, the ring and the respawn blink on, once per drawn frame.
static FieldMiddle placeFieldMiddle() {
    FieldMiddle middle;
    placeRay(middle);
    middle.exit = middle.count;
    middle.add(exitSurface, play.exitX, play.exitY);
    placePowerRing(middle);
    placeHero(middle);
    placeObject(middle);
    return middle;
}

static void drawWholeField(const FieldMiddle& middle) {
    drawBackdrop();
    for (int i = 0; i < middle.count; i++) drawSprite(middle.items[i].picture, middle.items[i].x, middle.items[i].y);
    drawFloorAndHeap(screen, nullptr);
}

// The part of the screen a placed picture covers; empty without a picture.
static SDL_Rect areaOf(const Placed& placed) {
    SDL_Rect area = {0, 0, 0, 0};
    if (!placed.picture) return area;
    int left = placed.x > 0 ? placed.x : 0;
    int top = placed.y > 0 ? placed.y : 0;
    int right = placed.x + placed.picture->w < screen->w ? placed.x + placed.picture->w : screen->w;
    int bottom = placed.y + placed.picture->h < screen->h ? placed.y + placed.picture->h : screen->h;
    if (right <= left || bottom <= top) return area;
    return SDL_Rect{Sint16(left), Sint16(top), Uint16(right - left), Uint16(bottom - top)};
}

static bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Within `area` the whole field is drawn again in its order, so what moves
// lies under the floor and the heap as it always did.
static void redrawFieldIn(const SDL_Rect& area, const FieldMiddle& middle) {
    SDL_Rect whole;
    SDL_GetClipRect(screen, &whole);
    SDL_Rect clip = area;
    SDL_SetClipRect(screen, &clip);
    drawBackdrop();
    for (int i = 0; i < middle.count; i++) {
        const Placed& placed = middle.items[i];
        if (pictureReaches(placed.picture, placed.x, placed.y, area)) drawSprite(placed.picture, placed.x, placed.y);
    }
    drawFloorAndHeap(screen, &area);
    SDL_SetClipRect(screen, &whole);
}

// The layer holds the background, the exit, the floor and the heap; only the
// places of the moving pictures are drawn again. A place inside another
// one's is drawn with it.
static void drawFieldOverLayer(SDL_Surface* layer, const FieldMiddle& middle) {
    copyWholePicture(layer, screen);
    SDL_Rect areas[5];
    for (int i = 0; i < middle.count; i++) areas[i] = areaOf(middle.items[i]);
    for (int i = 0; i < middle.count; i++) {
        if (i == middle.exit || areas[i].w == 0) continue;
        bool insideAnother = false;
        for (int j = 0; j < middle.count && !insideAnother; j++)
            insideAnother = j != i && j != middle.exit && areas[j].w != 0 && contains(areas[j], areas[i]) &&
                            (j < i || !contains(areas[i], areas[j]));
        if (!insideAnother) redrawFieldIn(areas[i], middle);
    }
}

static void drawField(const FieldMiddle& middle) {
    SDL_Surface* layer = frameSpeedupOn(SPEEDUP_FIELD_LAYER) ? upToDateFieldLayer() : nullptr;
    if (layer)
        drawFieldOverLayer(layer, middle);
    else
        drawWholeField(middle);
}

static void drawFallingRocks() {
    SDL_Surface* const* pictures = levelRockPictures();
    for (const Rock& rock : fallingRocks)
        if (rock.variant >= 0 && rock.variant < ROCK_FRAMES) drawSprite(pictures[rock.variant], rock.x, rock.y);
}

// A finished explosion is no longer drawn; updateRocks removes it. Drawing
// moves it on (a rule of the game kept in its drawing: it runs while paused).
static void drawExplosions() {
    SDL_Surface* const* pictures = explosionPictures();
    for (Explosion& explosion : explosions) {
        if (explosion.frame < 0 || explosion.frame > LAST_EXPLOSION_FRAME) continue;
        drawSprite(pictures[explosion.frame], explosion.x, explosion.y);
        explosion.frame += 1;
    }
}

static void drawShadowedNumber(const std::string& before, int32_t number, const std::string& after, int x, int y,
                               int red, int green, int blue) {
    drawTextWithNumber(screen, before, number, after, x + 1, y + 1, 0, 0, 0);
    drawTextWithNumber(screen, before, number, after, x, y, red, green, blue);
}

// Returns the width of the whole status line, trailing gap included. The
// score, which changes at every landing, is drawn apart from the rest
// when the score's line allows it.
static int drawStatusLine() {
    std::string head = formatNumberLine(textTable.line(LINE_LEVEL), level) + STATUS_GAP +
                       formatNumberLine(textTable.line(LINE_LIVES), lives) + STATUS_GAP;
    std::string beforeScore, afterScore;
    if (!splitNumberLine(textTable.line(LINE_SCORE), beforeScore, afterScore)) {
        std::string status = head + formatNumberLine(textTable.line(LINE_SCORE), score) + STATUS_GAP;
        drawShadowedText(screen, status.c_str(), 20, 3, 255, 255, 255);
        return textWidth(status.c_str());
    }
    beforeScore = head + beforeScore;
    afterScore += STATUS_GAP;
    drawShadowedNumber(beforeScore, score, afterScore, 20, 3, 255, 255, 255);
    return textWidth((beforeScore + std::to_string(score) + afterScore).c_str());
}

// The power's icon and its seconds left, red for the last five.
static void drawPowerTimer(int statusWidth) {
    if (!play.powerActive) return;
    drawSprite(objectPicture(activePower()), statusWidth + 20, 0);
    uint32_t elapsed = platformTicks() - play.powerStartTicks;
    int32_t seconds = int32_t(runningPowerLengthMs() / 1000) - int32_t(elapsed / 1000);
    int green = seconds > RED_FROM_SECONDS ? 255 : 0;
    drawShadowedNumber(" ", seconds, "", statusWidth + 44, 3, 255, green, green);
}

void drawScene() {
    drawField(placeFieldMiddle());
    drawFallingRocks();
    drawExplosions();
    int statusWidth = drawStatusLine();
    drawPowerTimer(statusWidth);
}
