// The game's achievements: their registration with the store at
// start-up, and the overlay that shows their banners.
#include "game/achievements.h"

#include <cstring>

#include "localisation/text_lines.h"
#include "localisation/text_table.h"
#include "overlay/overlay.h"
#include "shell/shell.h"
#include "store/exp.h"

static void defineAchievements() {
    for (const AchievementDefinition& a : achievementList) expAddAchievement(a.id, a.points, a.flag);
}

// The store keeps the texts of every language, so that the console shows
// them in whatever language its player chooses later.
static void defineTextsInEveryLanguage() {
    for (int i = 0; i < textTable.languageCount(); i++) {
        textTable.load(i);
        for (const AchievementDefinition& a : achievementList)
            expSetAchievementText(a.id, textTable.line(a.titleLine()), textTable.line(a.descriptionLine()),
                                  textTable.languageName(i));
    }
}

static void defineIcons() {
    for (const AchievementDefinition& a : achievementList) expSetAchievementIcon(a.id, a.icon);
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
