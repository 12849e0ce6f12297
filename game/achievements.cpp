// The game's eighteen achievements: their registration with the store at
// start-up, and the overlay that shows their banners.
#include "game/achievements.h"

#include <cstdio>
#include <cstring>

#include "localisation/text_table.h"
#include "overlay/overlay.h"
#include "shell/shell.h"
#include "store/exp.h"

// Points add up to 500. The flag marks the three hardest; the store only
// keeps it.
const AchievementDefinition achievementList[GAME_ACHIEVEMENTS] = {
    {1, 20, 0},  {2, 40, 0},  {3, 60, 0},  {4, 20, 0},  {5, 40, 0},  {6, 10, 0},
    {7, 10, 0},  {8, 10, 0},  {9, 10, 0},  {10, 10, 0}, {11, 10, 0}, {12, 10, 0},
    {13, 50, 1}, {14, 25, 0}, {15, 20, 0}, {16, 30, 0}, {17, 75, 1}, {18, 50, 1},
};

// Achievement j takes text line 2j + 9 as its title and 2j + 10 as its
// description in every language file.
static int titleLine(int id) { return 9 + 2 * id; }
static int descriptionLine(int id) { return 10 + 2 * id; }

static void defineAchievements() {
    for (const AchievementDefinition& a : achievementList) expAddAchievement(a.id, a.points, a.flag);
}

// The store keeps the texts of every language, so that the console shows
// them in whatever language its player chooses later.
static void defineTextsInEveryLanguage() {
    for (int i = 0; i < textTable.languageCount(); i++) {
        textTable.load(i);
        for (const AchievementDefinition& a : achievementList)
            expSetAchievementText(a.id, textTable.line(titleLine(a.id)),
                                  textTable.line(descriptionLine(a.id)), textTable.languageName(i));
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
    }
    overlayInit(screen);
    // The store reports the player's login at once: the overlay must be ready.
    expSetNotifyCallback(overlayNotify);
    selectPlayerLanguage();
}
