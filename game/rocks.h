// Rocks, explosions and the collision tests between the hero and the rocks.
#pragma once

void startLevel();
void spawnRock();
void updateRocks();

// 1-based positions into landedRocks / fallingRocks, 0 for none.
int landedRockAtHero();
int fallingRockAtHero();  // under RockBreaker it shatters the rock instead
int landedRockUnderHero();
int fallingRockUnderHero();

int wellDepth();
