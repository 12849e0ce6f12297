// Placeholder until the achievements are registered.
#include "game/achievements.h"

const AchievementDefinition achievementList[GAME_ACHIEVEMENTS] = {};
void registerAchievements() {}
