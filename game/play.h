// The play screen: one call is one tick of the game world.
#pragma once

void playFrame();
int heroNearExit();
int heroAtExit();
void checkFallAchievements();
void loseLife();
