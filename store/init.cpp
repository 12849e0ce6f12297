// Opening the store for a game: the profile, the game's directory, its
// counters, records and texts.
#include "store/file_ops.h"
#include "store/store_state.h"
#include "store/temporary_files.h"

using namespace expstore;

// A key that would add directory levels is no key.
static bool usableKey(const std::string& key) {
    return !key.empty() && key.find('/') == std::string::npos;
}

// The game's directory, made on first use. False when something other than
// a directory stands there: a link would lead every write off the card.
static bool prepareGameDirectory() {
    std::string entry = gameDir.substr(0, gameDir.size() - 1);
    if (!pathExists(entry)) {
        makeDirectoryOnCard(gameDir);
        makeDirectoryOnCard(savesDir);
    }
    return !pathExists(entry) || isRealDirectory(entry);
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
    // What an earlier registration still holds goes to the card's writer.
    // Nothing waits for the card: what is on its way is read back as
    // handed over.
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
    if (!prepareGameDirectory()) return closeStore();
    // Only what a dead writer left of the store's own files: the temporary
    // files of live writers and of other programs, and anything but a plain
    // file, stay.
    removeStaleTemporaries(gameDir, isGameFileName, GAME_LOCK_NAME);
    writeGameTitle();
    readDefaultLanguage();
    if (readSummary() == READ_FAILED) return closeStore();
    ReadResult records = readAchievements();
    if (records == READ_FAILED) return closeStore();
    deriveSummaryCounters();
    addToCounter(summary.startCount, 1);
    writeStartedSummary();
    storeOpen = true;
    if (records == READ_MISSING) return 1;
    if (!loadTexts()) setLanguage(defaultLanguage);
    return 2;
}
