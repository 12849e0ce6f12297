// The game's eighteen achievements and their registration with the store.
#pragma once

constexpr const char* GAME_AUTHOR = "Quenlorix";
constexpr const char* GAME_TITLE = "Brakkal 2";
constexpr const char* GAME_ICON_FILE = "data/exp.icon.bmp";
constexpr int GAME_ACHIEVEMENTS = 18;

// The ids of the achievements in the store, and what unlocks each.
enum AchievementId : int {
    ACHIEVEMENT_LEVEL_5 = 1,            // the exits climbed to level 5,
    ACHIEVEMENT_LEVEL_10 = 2,           // 10
    ACHIEVEMENT_LEVEL_15 = 3,           // and 15
    ACHIEVEMENT_FALL = 4,               // a fall into a well
    ACHIEVEMENT_DEEP_FALL = 5,          // a long fall into a deep well (4 too)
    ACHIEVEMENT_HIGH_JUMP_OBJECT = 6,   // an object of each kind collected:
    ACHIEVEMENT_JUMP_SPEED_OBJECT = 7,  // 6 to 12 in the order of the kinds
    ACHIEVEMENT_ROCK_BREAKER_OBJECT = 8,
    ACHIEVEMENT_RUN_SPEED_OBJECT = 9,
    ACHIEVEMENT_FLY_OBJECT = 10,
    ACHIEVEMENT_CLIMB_OBJECT = 11,
    ACHIEVEMENT_EXTRA_LIFE_OBJECT = 12,
    ACHIEVEMENT_LONG_CLIMB = 13,   // climbing under Climb, over a game
    ACHIEVEMENT_ALL_OBJECTS = 14,  // every kind collected in one game
    ACHIEVEMENT_TEN_ROCKS_SHATTERED = 15,
    ACHIEVEMENT_SEVEN_LIVES = 16,
    ACHIEVEMENT_KNOCKED_OUT_OF_THE_AIR = 17,
    ACHIEVEMENT_OUT_OF_THE_WELL = 18,
};

struct AchievementDefinition {
    int id;
    int points;
    int flag;
};

extern const AchievementDefinition achievementList[GAME_ACHIEVEMENTS];

void registerAchievements();
