/*
 * Copies achievement records out of the store into plain entries and sums their points; the sums
 * work on the finished list alone, without asking the store again.
 */
#include "screens/achievement_entries.h"

#include <algorithm>

#include "store/exp.h"
#include "store/formats.h"

using namespace expstore;

static bool listedAlready(const std::vector<AchievementEntry>& entries, int32_t id) {
    return std::any_of(entries.begin(), entries.end(), [id](const AchievementEntry& e) { return e.id == id; });
}

// A std::string must not be built from a null pointer, so null becomes an empty text.
static std::string textOrEmpty(const char* text) { return text ? text : ""; }

static AchievementEntry readEntry(int32_t id) {
    AchievementEntry entry;
    entry.id = id;
    entry.points = expAchievementPoints(id);
    entry.unlocked = expIsUnlocked(id) != 0;
    // Reads `unlocked` set just above: a flagged achievement stops being secret once unlocked.
    entry.secret = expAchievementFlag(id) != 0 && !entry.unlocked;
    // A secret's texts stay in the store until it is found.
    if (!entry.secret) {
        entry.title = textOrEmpty(expAchievementTitle(id));
        entry.description = textOrEmpty(expAchievementDescription(id));
    }
    return entry;
}

std::vector<AchievementEntry> readAchievementEntries() {
    std::vector<AchievementEntry> entries;
    if (!expIsOpen()) return entries;
    expLoadPlayerTexts();
    for (int i = 0; i < expAchievementCount(); i++) {
        int32_t id = expAchievementIdAt(i);
        // Records with ids 5, 0, 5 leave one entry, from the first 5.
        if (id < 1 || id > MAX_ACHIEVEMENT_ID || listedAlready(entries, id)) continue;
        entries.push_back(readEntry(id));
    }
    return entries;
}

int64_t totalPoints(const std::vector<AchievementEntry>& entries) {
    // Summed in 64 bits, as 32-bit points could overflow their own type; secret entries count too.
    int64_t sum = 0;
    for (const AchievementEntry& e : entries) sum += e.points;
    return sum;
}

int64_t earnedPoints(const std::vector<AchievementEntry>& entries) {
    int64_t sum = 0;
    for (const AchievementEntry& e : entries)
        if (e.unlocked) sum += e.points;
    return sum;
}
