// The game's eighteen achievements: their registration with the store at
// start-up, and the overlay that shows their banners.
#include "game/achievements.h"

#include <cstdio>
#include <cstring>

#include "localisation/text_lines.h"
#include "localisation/text_table.h"
#include "overlay/overlay.h"
#include "shell/shell.h"
#include "store/exp.h"

// Points add up to 500. The flag marks the three hardest; the store only
// keeps it.
const AchievementDefinition achievementList[GAME_ACHIEVEMENTS] = {
    {ACHIEVEMENT_LEVEL_5, 20, 0},
    {ACHIEVEMENT_LEVEL_10, 40, 0},
    {ACHIEVEMENT_LEVEL_15, 60, 0},
    {ACHIEVEMENT_FALL, 20, 0},
    {ACHIEVEMENT_DEEP_FALL, 40, 0},
    {ACHIEVEMENT_HIGH_JUMP_OBJECT, 10, 0},
    {ACHIEVEMENT_JUMP_SPEED_OBJECT, 10, 0},
    {ACHIEVEMENT_ROCK_BREAKER_OBJECT, 10, 0},
    {ACHIEVEMENT_RUN_SPEED_OBJECT, 10, 0},
    {ACHIEVEMENT_FLY_OBJECT, 10, 0},
    {ACHIEVEMENT_CLIMB_OBJECT, 10, 0},
    {ACHIEVEMENT_EXTRA_LIFE_OBJECT, 10, 0},
    {ACHIEVEMENT_LONG_CLIMB, 50, 1},
    {ACHIEVEMENT_ALL_OBJECTS, 25, 0},
    {ACHIEVEMENT_TEN_ROCKS_SHATTERED, 20, 0},
    {ACHIEVEMENT_SEVEN_LIVES, 30, 0},
    {ACHIEVEMENT_KNOCKED_OUT_OF_THE_AIR, 75, 1},
    {ACHIEVEMENT_OUT_OF_THE_WELL, 50, 1},
};

static void defineAchievements() {
    for (const AchievementDefinition& a : achievementList) expAddAchievement(a.id, a.points, a.flag);
}

// The store keeps the texts of every language, so that the console shows
// them in whatever language its player chooses later.
static void defineTextsInEveryLanguage() {
    for (int i = 0; i < textTable.languageCount(); i++) {
        textTable.load(i);
        for (const AchievementDefinition& a : achievementList)
            expSetAchievementText(a.id, textTable.line(achievementTitleLine(a.id)),
                                  textTable.line(achievementDescriptionLine(a.id)), textTable.languageName(i));
    }
}

static void defineIcons() {
    char path[32];
    for (const AchievementDefinition& a : achievementList) {
        snprintf(path, sizeof path, a.id < 10 ? "data/exp0%i.bmp" : "data/exp%i.bmp", a.id);
        expSetAchievementIcon(a.id, path);
    }
    expSetGameIcon(GAME_ICON_FILE);
}

// The first language file is the default; the player's own replaces it when
// a file carries exactly that name.
static void selectPlayerLanguage() {
    textTable.load(0);
    const char* wanted = expLanguage();
    if (!wanted) return;
    for (int i = 0; i < textTable.languageCount(); i++) {
        if (strcmp(textTable.languageName(i), wanted) == 0) {
            textTable.load(i);
            return;
        }
    }
}

void registerAchievements() {
    if (expInit(GAME_AUTHOR, GAME_TITLE) != 0) {
        // Each file is written once, not once per definition.
        expBeginChanges();
        defineAchievements();
        defineTextsInEveryLanguage();
        defineIcons();
        expCommitChanges();
        // The texts an unlock shows, in the player's language, taken now
        // from what was just handed over: the first unlock's frame then
        // reads nothing from the card.
        expLoadPlayerTexts();
    }
    overlayInit(screen);
    // The store reports the player's login at once: the overlay must be ready.
    expSetNotifyCallback(overlayNotify);
    selectPlayerLanguage();
}
