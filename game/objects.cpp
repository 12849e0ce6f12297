// The falling object, the powers it grants (game/powers.h), and the ray.
#include "game/achievements.h"
#include "game/objects.h"

#include <cstdlib>

#include "game/play_state.h"
#include "game/powers.h"
#include "game/rocks.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "shell/assets.h"
#include "store/exp.h"

static const int32_t OBJECT_SIZE = 16;
static const int32_t OBJECT_START_ODDS = 1000;
static const int32_t OBJECT_COLUMNS = 20;
static const int32_t RAY_SHOWN_FRAMES = 12;
static const int32_t LIVES_FOR_ACHIEVEMENT = 7;

// Only without an active power may a new object start.
static void maybeStartObject() {
    if (play.powerActive) return;
    if (nextRandom() % OBJECT_START_ODDS != 0) return;
    play.objectY = -OBJECT_SIZE;
    play.objectX = OBJECT_SIZE * (nextRandom() % OBJECT_COLUMNS);
    play.objectKind = nextRandom() % OBJECT_KINDS + 1;
    play.objectState = OBJECT_FALLING;
}

static void dropObject() {
    play.objectY += 1;
    if (play.objectY > FLOOR_Y - 1) {
        play.objectY = FLOOR_Y;
        play.objectState = OBJECT_RESTING;
        return;
    }
    for (const Rock& rock : landedRocks) {
        if (rock.x - OBJECT_SIZE < play.objectX && play.objectX < rock.x + rockWidth &&
            rock.y - OBJECT_SIZE < play.objectY && play.objectY < rock.y + 16) {
            play.objectY = rock.y - OBJECT_SIZE;
            play.objectState = OBJECT_RESTING;
        }
    }
}

void updateObject() {
    if (play.objectState == OBJECT_NONE)
        maybeStartObject();
    else if (play.objectState == OBJECT_FALLING)
        dropObject();
}

int heroTouchesObject() {
    if (play.objectState == OBJECT_NONE) return 0;
    return play.objectX - OBJECT_SIZE < play.heroX && play.heroX < play.objectX + OBJECT_SIZE &&
           play.objectY - OBJECT_SIZE < play.heroY && play.heroY < play.objectY + OBJECT_SIZE;
}

// Each kind unlocks its own achievement (the powers' table).
void collectObject() {
    play.powerActive = 1;
    play.objectState = OBJECT_NONE;
    play.powerStartTicks = platformTicks();
    const PowerDefinition* power = powerOfKind(play.objectKind);
    if (power) {
        play.collected[power->kind - 1] = 1;
        expUnlock(power->achievement);
    }
    if (play.objectKind == ExtraLife) {
        lives += 1;
        if (lives == LIVES_FOR_ACHIEVEMENT) expUnlock(ACHIEVEMENT_SEVEN_LIVES);
    }
    // A power of no length has done its work.
    if (power && power->lengthMs == 0) play.powerActive = 0;
}

// The ray is decoration; the rocks it brings fall in random columns.
void rollRay() {
    if (nextRandom() % thunderOdds != 0) return;
    rayFrames = RAY_SHOWN_FRAMES;
    rayX = nextRandom() % 200 + 50;
    playSound(thunderSound);
    spawnRock();
    if ((nextRandom() & 3) == 0) spawnRock();
}
