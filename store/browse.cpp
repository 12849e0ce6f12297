// Read-only views of the open game for screens that list its achievements.
#include <cstring>

#include "store/store_state.h"

using namespace expstore;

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

size_t expReadAchievementIcon(int id, void* bytes, size_t capacity) {
    if (!storeOpen || !bytes || id < 1 || id > MAX_ACHIEVEMENT_ID) return 0;
    std::string read;
    if (storeReadFile(gameDir + iconFileName(id), read, capacity + 1) != READ_OK || read.size() > capacity) return 0;
    std::memcpy(bytes, read.data(), read.size());
    return read.size();
}
