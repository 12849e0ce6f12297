// Placeholders until the gameplay is built.
#include "game/objects.h"
#include "game/play.h"
#include "game/rocks.h"
#include "game/scene.h"

// Empty bodies that let code written against the gameplay headers link and run: the actions change
// nothing, and the queries all answer 0, so no rock, touched object or exit is reported.
void startLevel() {}
void spawnRock() {}
void updateRocks() {}
int landedRockAtHero() { return 0; }
int fallingRockAtHero() { return 0; }
int landedRockUnderHero() { return 0; }
int fallingRockUnderHero() { return 0; }
int wellDepth() { return 0; }
void updateObject() {}
int heroTouchesObject() { return 0; }
void collectObject() {}
void rollRay() {}
void playFrame() {}
int heroNearExit() { return 0; }
int heroAtExit() { return 0; }
void checkFallAchievements() {}
void loseLife() {}
void drawScene() {}
