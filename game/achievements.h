// The game's achievements: one row each in achievementList, and their
// registration with the store.
#pragma once
#include <cstddef>

#include "localisation/text_lines.h"
#include "store/formats.h"

constexpr const char* GAME_AUTHOR = "Quenlorix";
constexpr const char* GAME_TITLE = "Brakkal 2";
constexpr const char* GAME_ICON_FILE = "data/exp.icon.bmp";

// The ids of the achievements in the store, and what unlocks each. A new one
// takes the next id, before ACHIEVEMENT_END, and a row in achievementList.
enum AchievementId : int {
    ACHIEVEMENT_LEVEL_5 = 1,       // the exits climbed to level 5,
    ACHIEVEMENT_LEVEL_10 = 2,      // 10
    ACHIEVEMENT_LEVEL_15 = 3,      // and 15
    ACHIEVEMENT_FALL = 4,          // a fall into a well
    ACHIEVEMENT_DEEP_FALL = 5,     // a long fall into a deep well (4 too)
    ACHIEVEMENT_HIGH_JUMP_OBJECT = 6,  // an object of each kind collected
    ACHIEVEMENT_JUMP_SPEED_OBJECT = 7,  // (the powers' table names which)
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
    ACHIEVEMENT_END
};

constexpr int GAME_ACHIEVEMENTS = ACHIEVEMENT_END - 1;
static_assert(GAME_ACHIEVEMENTS <= expstore::MAX_ACHIEVEMENT_ID, "the store keeps ids 1 to 50");

// One achievement: what the store is told about it. Its title and
// description are text lines of every language file, its icon a 24×24
// picture in data/ (tools/assets writes both).
struct AchievementDefinition {
    AchievementId id;
    int points;
    // The store only keeps it: it marks the hardest.
    int flag;
    const char* icon;

    constexpr int titleLine() const { return achievementTitleLine(id); }
    constexpr int descriptionLine() const { return achievementDescriptionLine(id); }
};

// One row per id, in id order. The points of all rows make the game's total,
// which the store takes up to MAX_GAME_POINTS.
inline constexpr AchievementDefinition achievementList[] = {
    {ACHIEVEMENT_LEVEL_5, 20, 0, "data/exp01.bmp"},
    {ACHIEVEMENT_LEVEL_10, 40, 0, "data/exp02.bmp"},
    {ACHIEVEMENT_LEVEL_15, 60, 0, "data/exp03.bmp"},
    {ACHIEVEMENT_FALL, 20, 0, "data/exp04.bmp"},
    {ACHIEVEMENT_DEEP_FALL, 40, 0, "data/exp05.bmp"},
    {ACHIEVEMENT_HIGH_JUMP_OBJECT, 10, 0, "data/exp06.bmp"},
    {ACHIEVEMENT_JUMP_SPEED_OBJECT, 10, 0, "data/exp07.bmp"},
    {ACHIEVEMENT_ROCK_BREAKER_OBJECT, 10, 0, "data/exp08.bmp"},
    {ACHIEVEMENT_RUN_SPEED_OBJECT, 10, 0, "data/exp09.bmp"},
    {ACHIEVEMENT_FLY_OBJECT, 10, 0, "data/exp10.bmp"},
    {ACHIEVEMENT_CLIMB_OBJECT, 10, 0, "data/exp11.bmp"},
    {ACHIEVEMENT_EXTRA_LIFE_OBJECT, 10, 0, "data/exp12.bmp"},
    {ACHIEVEMENT_LONG_CLIMB, 50, 1, "data/exp13.bmp"},
    {ACHIEVEMENT_ALL_OBJECTS, 25, 0, "data/exp14.bmp"},
    {ACHIEVEMENT_TEN_ROCKS_SHATTERED, 20, 0, "data/exp15.bmp"},
    {ACHIEVEMENT_SEVEN_LIVES, 30, 0, "data/exp16.bmp"},
    {ACHIEVEMENT_KNOCKED_OUT_OF_THE_AIR, 75, 1, "data/exp17.bmp"},
    {ACHIEVEMENT_OUT_OF_THE_WELL, 50, 1, "data/exp18.bmp"},
};

// The icon of achievement `id` is "data/expNN.bmp", NN its two digits.
constexpr bool iconNamesId(const char* icon, int id) {
    const char expected[] = {'d', 'a', 't', 'a', '/', 'e', 'x', 'p', char('0' + id / 10), char('0' + id % 10),
                             '.', 'b', 'm', 'p', '\0'};
    for (size_t i = 0; i < sizeof expected; i++)
        if (icon[i] != expected[i]) return false;
    return true;
}

constexpr bool rowsFollowTheIds() {
    for (size_t i = 0; i < sizeof achievementList / sizeof achievementList[0]; i++) {
        const AchievementDefinition& row = achievementList[i];
        if (row.id != int(i) + 1 || row.points <= 0 || (row.flag != 0 && row.flag != 1) ||
            !iconNamesId(row.icon, row.id))
            return false;
    }
    return true;
}

constexpr int pointsOfTheGame() {
    int points = 0;
    for (const AchievementDefinition& row : achievementList) points += row.points;
    return points;
}

static_assert(sizeof achievementList / sizeof achievementList[0] == GAME_ACHIEVEMENTS,
              "every AchievementId needs its row in achievementList");
static_assert(rowsFollowTheIds(), "row n of achievementList is id n + 1, with points, a 0/1 flag and its icon");
static_assert(pointsOfTheGame() <= expstore::MAX_GAME_POINTS, "the store refuses a game of more points");

// The row of an id of the game (1 to GAME_ACHIEVEMENTS).
constexpr const AchievementDefinition& achievementRow(int id) { return achievementList[id - 1]; }

void registerAchievements();
