// Drawing of the play field and the status line. Drawing also moves on the
// ray countdown, the respawn blink, the power ring and the explosions, once
// per drawn frame, so they keep running while the game is paused.
#include "game/scene.h"

#include <cstdio>
#include <string>

#include "game/line_format.h"
#include "game/play_state.h"
#include "localisation/text_lines.h"
#include "localisation/text_table.h"
#include "platform/clock.h"
#include "shell/assets.h"
#include "shell/shell.h"
#include "shell/text.h"

static const int32_t RAY_Y = 30;
static const int32_t FLOOR_ROW_Y = 224;
static const int32_t FLOOR_ROCKS = 10;
static const int32_t LAST_EXPLOSION_FRAME = 5;
static const int32_t POWER_SECONDS = 30;
static const int32_t RED_FROM_SECONDS = 5;
static const char* const STATUS_GAP = "     ";

static SDL_Surface* const* rockPictures() {
    if (rockSize == 1) return rock16Frames;
    if (rockSize == 2) return rock8Frames;
    return rock32Frames;
}

static SDL_Surface* const* explosionPictures() {
    if (rockSize == 1) return explo16Frames;
    if (rockSize == 2) return explo8Frames;
    return explo32Frames;
}

// The picture of an object kind, or none for a kind out of range.
static SDL_Surface* objectPicture(int32_t kind) {
    if (kind < 1 || kind > OBJECT_FRAMES) return nullptr;
    return objectFrames[kind - 1];
}

static void drawRay() {
    if (rayFrames <= 0) return;
    drawSprite(raySurface, rayX, RAY_Y);
    rayFrames -= 1;
}

// Twelve frames a cycle: five with the first picture, seven with the second.
static void drawPowerRing() {
    if (!play.powerActive) return;
    int32_t old = play.ringBlink;
    play.ringBlink = old > 10 ? 0 : old + 1;
    drawSprite(powerRingFrames[play.ringBlink > 4 ? 1 : 0], play.heroX - 4, play.heroY - 8);
}

// After a lost life the hero blinks every other frame until the timer runs out.
static void drawHero() {
    if (respawnTimer % 2 == 0 && play.heroFrame >= 0 && play.heroFrame < HERO_FRAMES)
        drawSprite(heroFrames[play.heroFrame], play.heroX, play.heroY);
    respawnTimer -= 1;
    if (respawnTimer < 0) {
        respawnTimer = 0;
        play.heroState = Normal;
    }
}

static void drawObject() {
    if (play.objectState != OBJECT_NONE) drawSprite(objectPicture(play.objectKind), play.objectX, play.objectY);
}

// The floor is always a row of large rocks, whatever the level's rock size.
static void drawFloor() {
    for (int32_t i = 0; i < FLOOR_ROCKS; i++) drawSprite(rock32Frames[i % ROCK_FRAMES], 32 * i, FLOOR_ROW_Y);
}

static void drawRock(SDL_Surface* const* pictures, const Rock& rock) {
    if (rock.variant >= 0 && rock.variant < ROCK_FRAMES) drawSprite(pictures[rock.variant], rock.x, rock.y);
}

static void drawRocks() {
    SDL_Surface* const* pictures = rockPictures();
    for (const Rock& rock : landedRocks) drawRock(pictures, rock);
    for (const Rock& rock : fallingRocks) drawRock(pictures, rock);
}

// A finished explosion is no longer drawn; updateRocks removes it.
static void drawExplosions() {
    SDL_Surface* const* pictures = explosionPictures();
    for (Explosion& explosion : explosions) {
        if (explosion.frame < 0 || explosion.frame > LAST_EXPLOSION_FRAME) continue;
        drawSprite(pictures[explosion.frame], explosion.x, explosion.y);
        explosion.frame += 1;
    }
}

static void drawShadowedText(const char* text, int x, int y, int red, int green, int blue) {
    drawText(screen, text, x + 1, y + 1, 0, 0, 0);
    drawText(screen, text, x, y, red, green, blue);
}

// Returns the width of the whole status line, trailing gap included.
static int drawStatusLine() {
    std::string status = formatNumberLine(textTable.line(LINE_LEVEL), level) + STATUS_GAP +
                         formatNumberLine(textTable.line(LINE_LIVES), lives) + STATUS_GAP +
                         formatNumberLine(textTable.line(LINE_SCORE), score) + STATUS_GAP;
    int width = textWidth(status.c_str());
    drawShadowedText(status.c_str(), 20, 3, 255, 255, 255);
    return width;
}

// The power's icon and its seconds left, red for the last five.
static void drawPowerTimer(int statusWidth) {
    if (!play.powerActive) return;
    drawSprite(objectPicture(play.objectKind), statusWidth + 20, 0);
    uint32_t elapsed = platformTicks() - play.powerStartTicks;
    int32_t seconds = POWER_SECONDS - int32_t(elapsed / 1000);
    char text[16];
    snprintf(text, sizeof text, " %i", int(seconds));
    int green = seconds > RED_FROM_SECONDS ? 255 : 0;
    drawShadowedText(text, statusWidth + 44, 3, 255, green, green);
}

void drawScene() {
    drawSprite(backgroundSurface, 0, 0);
    drawRay();
    drawSprite(exitSurface, play.exitX, play.exitY);
    drawPowerRing();
    drawHero();
    drawObject();
    drawFloor();
    drawRocks();
    drawExplosions();
    int statusWidth = drawStatusLine();
    drawPowerTimer(statusWidth);
}
