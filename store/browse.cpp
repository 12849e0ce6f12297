// Read-only views of the open game for screens that list its achievements.
#include "store/store_state.h"

int expIsOpen() { return storeOpen ? 1 : 0; }

int expAchievementCount() { return int(achievements.size()); }

int expAchievementIdAt(int index) {
    if (index < 0 || size_t(index) >= achievements.size()) return 0;
    return achievements[size_t(index)].id;
}

int expAchievementFlag(int id) {
    AchievementRecord* record = findAchievement(id);
    return record ? record->flag : 0;
}

void expLoadPlayerTexts() {
    // A closed store has no game directory to read from.
    if (storeOpen) loadPlayerTexts();
}

int expReadAchievementIcon(int id, std::string& bytes, size_t limit) {
    bytes.clear();
    if (!storeOpen || id < 1 || id > MAX_ACHIEVEMENT_ID) return 0;
    std::string read;
    if (storeReadFile(gameDir + iconFileName(id), read, limit + 1) != READ_OK || read.size() > limit) return 0;
    bytes.swap(read);
    return 1;
}
