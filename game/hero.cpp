// The hero's moves: walking with push-back and climbing, the walking pictures
// and footsteps, jumping, flying, falling and landing.
#include "game/achievements.h"
#include "game/hero.h"

#include "game/play.h"
#include "game/play_state.h"
#include "game/powers.h"
#include "game/rocks.h"
#include "shell/assets.h"
#include "store/exp.h"

static const int32_t RIGHTMOST_X = 320 - HERO_SIZE;
static const int32_t JUMP_FRAMES = 9;
static const int32_t CLIMB_FRAMES_FOR_ACHIEVEMENT = 800;

// heroFrames: 0 standing right, 1..8 walking right, 9 standing left,
// 10..17 walking left.
static const int32_t STAND_RIGHT = 0;
static const int32_t STAND_LEFT = 9;

static bool heroOnFloorOrHeap() { return play.heroY == FLOOR_Y || landedRockUnderHero() != 0; }

static int32_t walkStep() {
    if (powerIs(RunSpeed) && heroOnFloorOrHeap()) return 2 * WALK_STEP;
    if (powerIs(JumpSpeed) && play.jumpFrames > 0) return 2 * WALK_STEP;
    return WALK_STEP;
}

// Walking into a rock stops the hero at its side; `sideOf` gives the x that
// puts him there. Returns whether he was pushed back.
static bool pushBack(int32_t (*sideOf)(const Rock&)) {
    int landed = landedRockAtHero();
    if (landed != 0) {
        play.heroX = sideOf(landedRocks[landed - 1]);
        return true;
    }
    int falling = fallingRockAtHero();
    if (falling != 0) {
        play.heroX = sideOf(fallingRocks[falling - 1]);
        return true;
    }
    return false;
}

static int32_t rightSideOf(const Rock& rock) { return rock.x + rockWidth; }
static int32_t leftSideOf(const Rock& rock) { return rock.x - HERO_SIZE; }

static void climbIfClimbing() {
    if (!powerIs(Climb)) return;
    play.heroY -= FALL_STEP + 1;
    play.climbFrames += 1;
    if (play.climbFrames >= CLIMB_FRAMES_FOR_ACHIEVEMENT) expUnlock(ACHIEVEMENT_LONG_CLIMB);
}

// Advances the walking cycle first..first+7 and plays the footsteps.
static void nextWalkingPicture(int32_t first) {
    int32_t old = play.heroFrame;
    play.heroFrame = (old >= first - 1 && old <= first + 6) ? old + 1 : first;
    if (play.heroFrame == first) playSound(ticSound);
    if (play.heroFrame == first + 4) playSound(tacSound);
}

static void stepLeft(int32_t step) {
    play.heroX -= step;
    if (pushBack(rightSideOf)) climbIfClimbing();
    nextWalkingPicture(STAND_LEFT + 1);
    facingRight = 0;
}

static void stepRight(int32_t step) {
    play.heroX += step;
    if (pushBack(leftSideOf)) climbIfClimbing();
    nextWalkingPicture(STAND_RIGHT + 1);
    facingRight = 1;
}

// With both directions held the left step runs, then the right one.
void walkHero() {
    int32_t step = walkStep();
    if (play.leftHeld && play.heroX > 0) stepLeft(step);
    if (play.rightHeld && play.heroX < RIGHTMOST_X) stepRight(step);
}

void showStandingPicture() {
    if (!play.leftHeld && !play.rightHeld) play.heroFrame = facingRight ? STAND_RIGHT : STAND_LEFT;
}

void checkFallAchievements() {
    if (play.fallDistance > 71 && wellDepth() > 4) {
        expUnlock(ACHIEVEMENT_DEEP_FALL);
        expUnlock(ACHIEVEMENT_FALL);
    } else if (play.fallDistance > 23 && wellDepth() > 1) {
        expUnlock(ACHIEVEMENT_FALL);
    }
}

static bool heroStands() {
    return play.heroY == FLOOR_Y || landedRockUnderHero() != 0 || fallingRockUnderHero() != 0;
}

// Flying takes precedence: a normal jump never starts while the hero flies.
static void takeOffOrFly() {
    checkFallAchievements();
    if (powerIs(Fly) && play.heroY > 0) {
        play.heroY -= FALL_STEP + 1;
        play.fallDistance = 0;
    } else if (play.jumpFrames == 0 && heroStands()) {
        play.jumpFrames = JUMP_FRAMES;
        play.fallDistance = 0;
        playSound(jumpSound);
    }
}

static void land() {
    checkFallAchievements();
    play.fallDistance = 0;
}

// Nothing is tested while rising: the hero passes through rocks above him
// and lands on top of any he ends up inside.
static void rise() {
    play.jumpFrames -= 1;
    play.fallDistance = 0;
    play.heroY -= powerIs(HighJump) ? 2 * FALL_STEP : FALL_STEP;
}

static void fall() {
    play.heroY += FALL_STEP;
    play.fallDistance += FALL_STEP;
    if (play.heroY > FLOOR_Y) {
        play.heroY = FLOOR_Y;
        land();
        return;
    }
    int landed = landedRockAtHero();
    if (landed != 0) {
        play.heroY = landedRocks[landed - 1].y - HERO_SIZE;
        land();
        return;
    }
    int falling = fallingRockAtHero();
    if (falling != 0) {
        play.heroY = fallingRocks[falling - 1].y - HERO_SIZE;
        land();
    }
}

void jumpOrFall() {
    if (play.jumpHeld) takeOffOrFly();
    if (play.jumpFrames > 0)
        rise();
    else
        fall();
}
