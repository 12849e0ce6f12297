// The powers: one row each in powerList, for the kind of falling object
// that grants it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/achievements.h"
#include "game/play_state.h"
#include "shell/assets.h"

struct PowerDefinition {
    ObjectKind kind;
    // Unlocked when an object of this kind is collected.
    AchievementId achievement;
    // Its picture in objectFrames, for the falling object and the status line.
    int frame;
    // How long it lasts, in milliseconds of play; 0 takes effect at once.
    uint32_t lengthMs;
};

// One row per ObjectKind, in the kinds' order. A new power takes the next
// kind before OBJECT_KIND_END, an achievement and a picture of its own.
inline constexpr PowerDefinition powerList[] = {
    {HighJump, ACHIEVEMENT_HIGH_JUMP_OBJECT, 0, POWER_DURATION_MS},
    {JumpSpeed, ACHIEVEMENT_JUMP_SPEED_OBJECT, 1, POWER_DURATION_MS},
    {RockBreaker, ACHIEVEMENT_ROCK_BREAKER_OBJECT, 2, POWER_DURATION_MS},
    {RunSpeed, ACHIEVEMENT_RUN_SPEED_OBJECT, 3, POWER_DURATION_MS},
    {Fly, ACHIEVEMENT_FLY_OBJECT, 4, POWER_DURATION_MS},
    {Climb, ACHIEVEMENT_CLIMB_OBJECT, 5, POWER_DURATION_MS},
    {ExtraLife, ACHIEVEMENT_EXTRA_LIFE_OBJECT, 6, 0},
};

constexpr bool powerRowsFollowTheKinds() {
    for (size_t i = 0; i < sizeof powerList / sizeof powerList[0]; i++) {
        const PowerDefinition& row = powerList[i];
        if (row.kind != int32_t(i) + 1 || row.frame < 0 || row.frame >= OBJECT_FRAMES) return false;
        if (row.achievement < 1 || row.achievement >= ACHIEVEMENT_END) return false;
        for (size_t j = 0; j < i; j++)
            if (powerList[j].achievement == row.achievement || powerList[j].frame == row.frame) return false;
    }
    return true;
}

static_assert(sizeof powerList / sizeof powerList[0] == OBJECT_KINDS, "every ObjectKind needs its row in powerList");
static_assert(powerRowsFollowTheKinds(),
              "row n of powerList is kind n + 1, with an achievement and a picture of its own");

// The row of a kind, or none for a kind out of range.
constexpr const PowerDefinition* powerOfKind(int32_t kind) {
    return kind >= 1 && kind <= OBJECT_KINDS ? &powerList[kind - 1] : nullptr;
}

// The running power is the kind of the object last collected: no new object
// starts while it runs. 0 when none runs.
inline int32_t activePower() { return play.powerActive ? play.objectKind : 0; }
inline bool powerIs(ObjectKind kind) { return activePower() == kind; }

// How long the running power lasts; one outside the table, or one that acts
// at once, the standard length.
inline uint32_t runningPowerLengthMs() {
    const PowerDefinition* power = powerOfKind(activePower());
    return power && power->lengthMs > 0 ? power->lengthMs : POWER_DURATION_MS;
}
