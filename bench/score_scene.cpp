#include "bench/score_scene.h"

#include "game/field_layer.h"
#include "game/play_state.h"
#include "shell/speedups.h"

static int32_t landings = 0;

void restartLandingScores() { landings = 0; }

void prepareLanding() {
    // The exit's columns stay open down to the floor: a rock there lands
    // on it in this frame, first of the falling ones.
    const int32_t openColumnX = play.exitX;
    fallingRocks.insert(fallingRocks.begin(), Rock{openColumnX, FLOOR_Y - 3, 1, 0});
    // A score no frame has shown before, as in a game: no kept text has it.
    score += ++landings;
    // The frame before it left the field layer showing the heap as it stands.
    if (frameSpeedupOn(SPEEDUP_FIELD_LAYER)) upToDateFieldLayer();
}
