/*
 * Checks the game's globals against the rules of play and puts the first breach into words. Each
 * check covers one part of the state and returns an empty string when its rules hold.
 * brokenInvariant runs them in a fixed order and stops at the first report, so a later check can
 * lean on what an earlier one has established. Until a game has started, only the screen check
 * runs.
 */
#include "tests/soak/invariants.h"

#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "game/play_state.h"
#include "game/powers.h"
#include "overlay/overlay.h"
#include "screens/screens.h"
#include "shell/assets.h"
#include "shell/shell.h"

namespace {

constexpr int32_t FIELD_WIDTH = 320;
constexpr int32_t ROCK_HEIGHT = 16;
constexpr int32_t TOP_ROCK_ROW = 64;  // a rock that would rest at the exit's row explodes
constexpr int32_t ROCK_VARIANTS = 5;

// A format that uses fewer than three numbers leaves the rest unread, as printf allows. Text
// beyond 159 characters is cut off.
std::string describe(const char* format, int a, int b = 0, int c = 0) {
    char text[160];
    snprintf(text, sizeof text, format, a, b, c);
    return text;
}

std::string checkRockSize() {
    static const int32_t widthOfSize[] = {32, 16, 8};
    // The range is tested first, so the table is read only at 0 to 2. Size 1 with width 16 passes;
    // size 1 with width 32 is reported.
    if (rockSize < 0 || rockSize > 2 || rockWidth != widthOfSize[rockSize])
        return describe("rock size %d with rock width %d", rockSize, rockWidth);
    return "";
}

// `list` opens the report, as both rock lists share this check. rockWidth must not be zero here,
// since it divides. At width 16, x 304 just fits (304 + 16 = 320), while x 300 lies inside the
// field but leaves 300 % 16 = 12 and is reported.
std::string checkColumn(const Rock& rock, const char* list) {
    if (rock.x < 0 || rock.x + rockWidth > FIELD_WIDTH || rock.x % rockWidth != 0)
        return std::string(list) + describe(" rock at x %d is off the columns of width %d", rock.x, rockWidth);
    if (rock.variant < 0 || rock.variant >= ROCK_VARIANTS)
        return std::string(list) + describe(" rock with picture variant %d", rock.variant);
    return "";
}

std::string checkFallingRocks() {
    if (fallingRocks.size() > MAX_FALLING_ROCKS)
        return describe("%d rocks falling at once", int(fallingRocks.size()));
    for (const Rock& rock : fallingRocks) {
        std::string broken = checkColumn(rock, "falling");
        if (!broken.empty()) return broken;
        if (rock.falling != 1) return describe("falling rock at (%d, %d) marked as landed", rock.x, rock.y);
        // There is no limit upwards: a rock may wait above the screen with a negative y.
        if (rock.y >= FLOOR_Y) return describe("falling rock at (%d, %d) at or below the floor", rock.x, rock.y);
    }
    return "";
}

// The heap: every landed rock on a row 16 pixels above the floor or above
// another rock, one rock to a place, each resting on the floor or on a rock.
std::string checkLandedRocks() {
    if (landedRocks.size() > MAX_LANDED_ROCKS) return describe("%d landed rocks", int(landedRocks.size()));
    std::set<std::pair<int32_t, int32_t>> places;
    for (const Rock& rock : landedRocks) {
        std::string broken = checkColumn(rock, "landed");
        if (!broken.empty()) return broken;
        if (rock.falling != 0) return describe("landed rock at (%d, %d) still marked falling", rock.x, rock.y);
        // The bounds come before the remainder, so FLOOR_Y - rock.y is not negative when it is
        // divided. With the floor at 208, y 190 leaves 18 % 16 = 2 and is off the rows.
        if (rock.y > FLOOR_Y || rock.y < TOP_ROCK_ROW || (FLOOR_Y - rock.y) % ROCK_HEIGHT != 0)
            return describe("landed rock at (%d, %d) is off the rows", rock.x, rock.y);
        if (!places.insert({rock.x, rock.y}).second)
            return describe("two landed rocks at (%d, %d)", rock.x, rock.y);
    }
    // This needs a second pass, because a rock may stand in the list before the one that carries
    // it. Comparing x exactly is enough, as all rocks share one width and its columns: a rock at
    // (32, 192) needs one at (32, 208).
    for (const Rock& rock : landedRocks)
        if (rock.y < FLOOR_Y && !places.count({rock.x, rock.y + ROCK_HEIGHT}))
            return describe("landed rock at (%d, %d) rests on nothing", rock.x, rock.y);
    return "";
}

std::string checkExplosions() {
    if (explosions.size() > MAX_EXPLOSIONS) return describe("%d explosions", int(explosions.size()));
    for (const Explosion& explosion : explosions)
        if (explosion.frame < 0) return describe("explosion with frame %d", explosion.frame);
    return "";
}

std::string checkHero() {
    if (play.heroX < HERO_MIN_X || play.heroX > HERO_MAX_X || play.heroY < HERO_MIN_Y || play.heroY > HERO_MAX_Y)
        return describe("hero at (%d, %d) outside the field", play.heroX, play.heroY);
    if (play.heroFrame < 0 || play.heroFrame >= HERO_FRAMES)
        return describe("hero picture %d", play.heroFrame);
    if (play.heroState != Normal && play.heroState != Respawning)
        return describe("hero state %d", play.heroState);
    return "";
}

std::string checkObjectAndExit() {
    if (play.objectState < OBJECT_NONE || play.objectState > OBJECT_FALLING)
        return describe("object state %d", play.objectState);
    // The position counts only while there is an object; -16 lets it start just above the screen.
    if (play.objectState != OBJECT_NONE) {
        if (play.objectX < 0 || play.objectX > 304 || play.objectX % 16 != 0 || play.objectY < -16 ||
            play.objectY > FLOOR_Y)
            return describe("object at (%d, %d)", play.objectX, play.objectY);
    }
    // An active power needs a valid kind too, even when no object is on the field.
    if ((play.objectState != OBJECT_NONE || play.powerActive) && !powerOfKind(play.objectKind))
        return describe("object kind %d, not one of the %d kinds of the powers' table", play.objectKind, OBJECT_KINDS);
    // The exit is checked whether or not there is an object. Its row, 48, is the one just above
    // TOP_ROCK_ROW.
    if (play.exitY != 48 || play.exitX < 0 || play.exitX > 304 || play.exitX % 16 != 0)
        return describe("exit at (%d, %d)", play.exitX, play.exitY);
    return "";
}

std::string checkCounters() {
    if (lives < 0) return describe("%d lives", lives);
    if (score < 0) return describe("score %d", score);
    if (masterVolume < 5 || masterVolume > 120) return describe("volume %d", masterVolume);
    return "";
}

std::string checkScreens() {
    if (screenState < SCREEN_SPLASH || screenState >= SCREEN_COUNT)
        return describe("screen state %d", screenState);
    if (menuRocks.size() > MENU_ROCKS) return describe("%d menu rocks", int(menuRocks.size()));
    if (notificationQueue.size() > MAX_QUEUED_BANNERS)
        return describe("%d banners queued", int(notificationQueue.size()));
    return "";
}

}  // namespace

std::string brokenInvariant(bool gameStarted) {
    if (!gameStarted) return checkScreens();
    // checkRockSize must stay ahead of the two rock checks: they divide by rockWidth, and a width
    // of 0 would crash the soak instead of being reported.
    for (auto check : {checkScreens, checkRockSize, checkFallingRocks, checkLandedRocks, checkExplosions,
                       checkHero, checkObjectAndExit, checkCounters}) {
        std::string broken = check();
        if (!broken.empty()) return broken;
    }
    return "";
}
