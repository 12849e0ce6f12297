/*
 * Defines the state that the game's rules and its drawing share, with the starting values.
 */
#include "game/play_state.h"

PlayState play;

int32_t score = 0;
int32_t level = 1;
int32_t lives = 3;
// Goes with rockSize 0: startLevel looks the width up by that size.
int32_t rockWidth = 32;
int32_t rockSize = 0;
int32_t thunderOdds = 200;
int32_t respawnTimer = 60;
int32_t rayX = 0;
int32_t rayFrames = 0;
int32_t facingRight = 0;
int32_t playStartReleased = 0;

std::vector<Rock> fallingRocks;
std::vector<Rock> landedRocks;
std::vector<Explosion> explosions;

void resetCollected() {
    for (int32_t& flag : play.collected) flag = 0;
}

int allCollected() {
    for (int32_t flag : play.collected)
        if (flag == 0) return 0;
    return 1;
}
