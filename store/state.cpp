// The store's state: one game of one player per process.
#include "store/store_state.h"

namespace expstore {

std::string storeRoot = "/mnt/sd/exp/";
std::string profileDir;
std::string gameDir;
std::string savesDir;
std::string gameAuthor;
std::string gameTitle;
std::string authorKey;
std::string titleKey;
std::string playerLanguage;
std::string textsLanguage;
std::string defaultLanguage;
std::string playerName;
bool storeOpen = false;
ExpSummary summary = {0, 0, 0, 0, 0};
std::vector<AchievementRecord> achievements;
std::vector<TextRecord> texts;
bool textsLoaded = false;
bool textsUnreadable = false;
bool defaultLanguageUnreadable = false;
NotifyCallback notifyCallback = nullptr;

// Empties every variable above except storeRoot, so a root chosen with expSetStoreRoot survives
// the reset. A variable added above needs a line here too, or its value leaks into the next game.
void resetStoreState() {
    profileDir.clear();
    gameDir.clear();
    savesDir.clear();
    gameAuthor.clear();
    gameTitle.clear();
    authorKey.clear();
    titleKey.clear();
    playerLanguage.clear();
    textsLanguage.clear();
    defaultLanguage.clear();
    playerName.clear();
    storeOpen = false;
    summary = {0, 0, 0, 0, 0};
    achievements.clear();
    texts.clear();
    textsLoaded = false;
    textsUnreadable = false;
    defaultLanguageUnreadable = false;
    notifyCallback = nullptr;
}

}  // namespace expstore

using namespace expstore;

void expSetStoreRoot(const char* root) {
    // Null counts as the empty root. That one gets no slash, which would turn it into the file
    // system's root; "/mnt/x" becomes "/mnt/x/", so names can be appended directly.
    storeRoot = root ? root : "";
    if (!storeRoot.empty() && storeRoot.back() != '/') storeRoot += '/';
}

const char* expStoreRoot() { return storeRoot.c_str(); }

// Null until a saves directory is set. Like the getters around it, this returns a pointer into the
// string, good only until that string changes.
const char* expSavesDir() { return savesDir.empty() ? nullptr : savesDir.c_str(); }

const char* expPlayerName() { return playerName.c_str(); }

const char* expLanguage() { return playerLanguage.c_str(); }
