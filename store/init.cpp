// Opening the store for a game: the profile, the game's directory, its
// counters, records and texts.
#include "store/file_ops.h"
#include "store/store_state.h"

// A key that would add directory levels is no key.
static bool usableKey(const std::string& key) {
    return !key.empty() && key.find('/') == std::string::npos;
}

static void createGameDirectory() {
    if (pathExists(gameDir)) return;
    fileMakeDir(gameDir, 0755);
    fileMakeDir(savesDir, 0755);
}

// A file that is there but cannot be read is never overwritten with less:
// the store stays closed for this run instead.
static int closeStore() {
    storeOpen = false;
    gameDir.clear();
    savesDir.clear();
    achievements.clear();
    texts.clear();
    return 0;
}

int expInit(const char* author, const char* title) {
    // What an earlier registration still holds belongs on the card.
    expCommitChanges();
    resetStoreState();
    if (!author || !title) return 0;
    gameAuthor = author;
    gameTitle = title;
    authorKey = makeGameKey(gameAuthor);
    if (!usableKey(authorKey)) return 0;
    titleKey = makeGameKey(gameTitle);
    if (!usableKey(titleKey)) return 0;
    if (!readActiveProfile()) return 0;
    if (!readProfileConfig()) return 0;
    gameDir = profileDir + authorKey + "_" + titleKey + "/";
    savesDir = gameDir + "saves/";
    removeStaleTemporary(storeRoot + "activeexp");
    removeStaleTemporary(profileDir + "exp.cfg");
    removeStaleTemporaries(gameDir);
    createGameDirectory();
    writeGameTitle();
    readDefaultLanguage();
    if (readSummary() == READ_FAILED) return closeStore();
    addToCounter(summary.startCount, 1);
    writeSummary();
    storeOpen = true;
    ReadResult records = readAchievements();
    if (records == READ_MISSING) return 1;
    if (records == READ_FAILED) return closeStore();
    if (!loadTexts()) setLanguage(defaultLanguage);
    return 2;
}
