// Rocks: the start of a level, falling and landing, explosions, and the
// collision tests between the hero and the rocks.
#include "game/achievements.h"
#include "game/rocks.h"

#include <cstdlib>

#include "game/play_state.h"
#include "platform/random.h"
#include "shell/assets.h"
#include "store/exp.h"

static const int32_t FIELD_WIDTH = 320;
static const int32_t ROCK_HEIGHT = 16;
static const int32_t HERO_SIZE = 16;
static const int32_t NEW_ROCK_Y = -16;
static const int32_t EXIT_ROW_Y = 48;
static const int32_t EXIT_COLUMNS = 20;
static const int32_t HERO_START_X = 160;
static const int32_t HERO_START_Y = 176;
static const int32_t WELL_WALL_FULL = 20;
static const int32_t SHATTERED_FOR_ACHIEVEMENT = 10;

static const int32_t rockWidthOfSize[3] = {32, 16, 8};

void spawnRock() {
    Rock rock;
    rock.variant = nextRandom() % ROCK_FRAMES;
    int32_t column = nextRandom() % (FIELD_WIDTH / rockWidth);
    rock.x = column * rockWidth;
    rock.y = NEW_ROCK_Y;
    rock.falling = 1;
    fallingRocks.push_back(rock);
}

static void unlockLevelAchievement() {
    if (level == 5) expUnlock(ACHIEVEMENT_LEVEL_5);
    if (level == 10) expUnlock(ACHIEVEMENT_LEVEL_10);
    if (level == 15) expUnlock(ACHIEVEMENT_LEVEL_15);
}

void startLevel() {
    loadBackground();
    landedRocks.clear();
    fallingRocks.clear();
    explosions.clear();
    rockSize = nextRandom() % 3;
    level += 1;
    unlockLevelAchievement();
    rockWidth = rockWidthOfSize[rockSize];
    play.exitY = EXIT_ROW_Y;
    play.exitX = 16 * (nextRandom() % EXIT_COLUMNS);
    play.heroX = HERO_START_X;
    play.heroY = HERO_START_Y;
    play.heroState = Normal;
    respawnTimer = 0;
    thunderOdds = nextRandom() % 600 + 200;
    play.powerActive = 0;
    play.objectState = OBJECT_NONE;
    spawnRock();
}

static void spawnIfTooFewFalling() {
    if (int32_t(fallingRocks.size()) < MIN_FALLING_ROCKS) spawnRock();
}

// Landings cost a point while the hero waits at the exit's height or above.
static void applyLandingScore() {
    if (play.heroY > play.exitY)
        score += 1;
    else if (score > 0)
        score -= 1;
}

// New rocks slide into view slowly, then drop.
static void moveRock(Rock& rock) {
    if (rock.y <= 0)
        rock.y += 1;
    else
        rock.y += FALL_STEP + 2;
}

// A rock smashes an object in its way unless a power protects it.
static void breakObjectUnder(const Rock& rock) {
    if (play.powerActive != 0 || play.objectState == OBJECT_NONE) return;
    if (play.objectX - rockWidth < rock.x && rock.x < play.objectX + 16 && play.objectY - 16 < rock.y &&
        rock.y < play.objectY + 16) {
        play.objectState = OBJECT_NONE;
        playSound(breakSound);
    }
}

// Same column (or overlapping columns), and p reaches into q or sits on it.
static bool restsOn(const Rock& p, const Rock& q) {
    return q.x - rockWidth < p.x && p.x < q.x + rockWidth && q.y - ROCK_HEIGHT <= p.y &&
           p.y < q.y + ROCK_HEIGHT;
}

// A rock never overlaps a falling rock below it; it waits on top of it.
static void queueBehindFallingRocks(size_t index) {
    for (size_t other = 0; other < fallingRocks.size(); other++) {
        if (other == index) continue;
        const Rock& below = fallingRocks[other];
        Rock& rock = fallingRocks[index];
        if (restsOn(rock, below)) rock.y = below.y - ROCK_HEIGHT;
    }
}

static int firstLandedRockBelow(const Rock& rock) {
    for (size_t i = 0; i < landedRocks.size(); i++)
        if (restsOn(rock, landedRocks[i])) return int(i);
    return -1;
}

static void landOnFloor(size_t index) {
    Rock rock = fallingRocks[index];
    rock.y = FLOOR_Y;
    rock.falling = 0;
    landedRocks.push_back(rock);
    fallingRocks.erase(fallingRocks.begin() + index);
    spawnIfTooFewFalling();
    applyLandingScore();
    playSound(hitSound);
}

// A rock that would rest at the exit's height explodes, so the heap never
// covers the exit row.
static void landOnHeap(size_t index, const Rock& below) {
    Rock rock = fallingRocks[index];
    rock.y = below.y - ROCK_HEIGHT;
    rock.falling = 0;
    Mix_Chunk* sound;
    if (rock.y == play.exitY) {
        explosions.push_back(Explosion{rock.x, rock.y, 0});
        sound = explosionSound;
    } else {
        landedRocks.push_back(rock);
        sound = hitSound;
    }
    playSound(sound);
    fallingRocks.erase(fallingRocks.begin() + index);
    spawnIfTooFewFalling();
    applyLandingScore();
}

static void retireOneExplosion() {
    for (size_t i = 0; i < explosions.size(); i++) {
        if (explosions[i].frame > 5) {
            explosions.erase(explosions.begin() + i);
            return;
        }
    }
}

// At most one rock comes to rest per frame; the rocks after it in the list
// wait for the next frame.
void updateRocks() {
    for (size_t i = 0; i < fallingRocks.size(); i++) {
        moveRock(fallingRocks[i]);
        breakObjectUnder(fallingRocks[i]);
        if (fallingRocks[i].y > FLOOR_Y - 1) {
            landOnFloor(i);
            return;
        }
        queueBehindFallingRocks(i);
        int below = firstLandedRockBelow(fallingRocks[i]);
        if (below >= 0) {
            landOnHeap(i, landedRocks[below]);
            return;
        }
    }
    retireOneExplosion();
}

// Touching edges never count.
static bool overlapsHero(const Rock& rock) {
    return rock.x - HERO_SIZE < play.heroX && play.heroX < rock.x + rockWidth &&
           rock.y - HERO_SIZE < play.heroY && play.heroY < rock.y + ROCK_HEIGHT;
}

static bool carriesHero(const Rock& rock) {
    return rock.x - HERO_SIZE < play.heroX && play.heroX < rock.x + rockWidth &&
           rock.y == play.heroY + HERO_SIZE;
}

int landedRockAtHero() {
    for (size_t i = 0; i < landedRocks.size(); i++)
        if (overlapsHero(landedRocks[i])) return int(i) + 1;
    return 0;
}

static void shatterFallingRock(size_t index) {
    const Rock rock = fallingRocks[index];
    explosions.push_back(Explosion{rock.x, rock.y, 0});
    playSound(explosionSound);
    fallingRocks.erase(fallingRocks.begin() + index);
    play.rocksShattered += 1;
    if (play.rocksShattered == SHATTERED_FOR_ACHIEVEMENT) expUnlock(ACHIEVEMENT_TEN_ROCKS_SHATTERED);
    spawnIfTooFewFalling();
}

// Under RockBreaker the first rock found shatters and is not reported.
int fallingRockAtHero() {
    for (size_t i = 0; i < fallingRocks.size(); i++) {
        if (!overlapsHero(fallingRocks[i])) continue;
        if (play.powerActive && play.objectKind == RockBreaker) {
            shatterFallingRock(i);
            return 0;
        }
        return int(i) + 1;
    }
    return 0;
}

int landedRockUnderHero() {
    for (size_t i = 0; i < landedRocks.size(); i++)
        if (carriesHero(landedRocks[i])) return int(i) + 1;
    return 0;
}

int fallingRockUnderHero() {
    for (size_t i = 0; i < fallingRocks.size(); i++)
        if (carriesHero(fallingRocks[i])) return int(i) + 1;
    return 0;
}

// How many rocks stand level with the hero or higher in the columns on both
// sides of him; the screen edge counts as a full wall.
int wellDepth() {
    if (play.heroY != FLOOR_Y && landedRockUnderHero() == 0) return 0;
    int32_t left = play.heroX == 0 ? WELL_WALL_FULL : 0;
    int32_t right = play.heroX == FIELD_WIDTH - HERO_SIZE && play.heroX != 0 ? WELL_WALL_FULL : 0;
    int32_t column = (play.heroX / rockWidth) * rockWidth;
    int32_t leftX = column - rockWidth;
    // The 16-px hero covers two 8-px columns.
    int32_t rightX = column + rockWidth + (rockWidth <= 8 ? 8 : 0);
    for (const Rock& rock : landedRocks) {
        if (rock.y > play.heroY) continue;
        if (left < WELL_WALL_FULL && rock.x == leftX) left += 1;
        if (right < WELL_WALL_FULL && rock.x == rightX) right += 1;
    }
    int32_t depth = left < right ? left : right;
    if (depth > 1 && play.powerActive == 0) play.wellTop = play.heroY - 16 * depth;
    return depth;
}
