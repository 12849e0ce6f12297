// The game's eighteen achievements and their registration with the store.
#pragma once

constexpr const char* GAME_AUTHOR = "Quenlorix";
constexpr const char* GAME_TITLE = "Brakkal 2";
constexpr const char* GAME_ICON_FILE = "data/exp.icon.bmp";
constexpr int GAME_ACHIEVEMENTS = 18;

struct AchievementDefinition {
    int id;
    int points;
    int flag;
};

extern const AchievementDefinition achievementList[GAME_ACHIEVEMENTS];

void registerAchievements();
