// Placeholders until the store is built.
#include "store/exp.h"

static std::string storeRoot = "/mnt/sd/exp/";
// The root is kept exactly as given, with no slash added.
void expSetStoreRoot(const std::string& root) { storeRoot = root; }
// Returns a reference to the variable itself, so a later expSetStoreRoot shows through it.
const std::string& expStoreRoot() { return storeRoot; }
// From here on nothing is stored: arguments are ignored, and the results are 0, false, null or an
// empty string.
int expInit(const char*, const char*) { return 0; }
int expAddAchievement(int, int, int) { return 0; }
void expUnlock(int) {}
int expIsUnlocked(int) { return 0; }
int expAchievementPoints(int) { return 0; }
int expSetAchievementText(int, const char*, const char*, const char*) { return 0; }
const char* expAchievementTitle(int) { return nullptr; }
const char* expAchievementDescription(int) { return nullptr; }
int expSetAchievementIcon(int, const char*) { return 0; }
int expSetGameIcon(const char*) { return 0; }
const char* expPlayerName() { return ""; }
const char* expLanguage() { return ""; }
// The callback is dropped, so no unlock ever calls it.
void expSetNotifyCallback(NotifyCallback) {}
const char* expSavesDir() { return nullptr; }
bool expCreateProfile(const std::string&, const std::string&, const std::string&) { return false; }
