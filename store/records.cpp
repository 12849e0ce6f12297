// Achievement records: definitions, unlocking and their file "exp.dat".
#include "store/store_state.h"

#include <cerrno>

using namespace expstore;

ReadResult expstore::readAchievements() {
    std::string bytes;
    ReadResult result = storeReadFile(gameDir + "exp.dat", bytes, MAX_ACHIEVEMENT_FILE + 1);
    if (result == READ_OK && bytes.size() > MAX_ACHIEVEMENT_FILE) result = READ_FAILED;
    if (result != READ_OK) return result;
    std::vector<AchievementRecord> records = parseAchievements(bytes);
    achievements.insert(achievements.end(), records.begin(), records.end());
    return READ_OK;
}

// The records as they go onto the card: another copy's unlocks and
// definitions there stay. A file that cannot be read is never replaced.
static bool joinRecordsWithCard(FileReplacement& file, const std::vector<FileReplacement>&) {
    std::string bytes;
    ReadResult result = readFileBytes(file.path, bytes, MAX_ACHIEVEMENT_FILE + 1);
    if (result == READ_MISSING) return true;
    if (result == READ_FAILED) return false;
    std::string joined = achievementBytes(joinRecords(parseAchievements(file.bytes), parseAchievements(bytes)));
    if (bytes.size() > MAX_ACHIEVEMENT_FILE || joined.size() > MAX_ACHIEVEMENT_FILE) {
        errno = EFBIG;
        return false;
    }
    file.bytes = joined;
    return true;
}

void expstore::writeRecordsAndSummary() {
    FileReplacement records{gameDir + "exp.dat", achievementBytes(achievements), ""};
    records.merge = joinRecordsWithCard;
    storeReplaceFiles({records, summaryFile()}, changeMarker());
}

AchievementRecord* expstore::findAchievement(int32_t id) {
    for (AchievementRecord& record : achievements) {
        if (record.id == id) return &record;
    }
    return nullptr;
}

static bool validId(int32_t id) { return id >= 1 && id <= MAX_ACHIEVEMENT_ID; }

int expAddAchievement(int id, int points, int flag) {
    // Until a game is registered there is no directory to write into.
    if (!storeOpen) return 0;
    if (!validId(id)) return 0;
    if (findAchievement(id)) return 0;
    if (int64_t(points) + summary.pointsTotal > MAX_GAME_POINTS) return 0;
    achievements.push_back({id, points, flag, 0});
    addToCounter(summary.pointsTotal, points);
    addToCounter(summary.achievementCount, 1);
    writeRecordsAndSummary();
    return 1;
}

void expUnlock(int id) {
    // What is held goes to the card's writer first, so that the unlock
    // follows it there; the report does not wait for the card.
    expCommitChanges();
    if (!storeOpen || !validId(id)) return;
    loadPlayerTexts();
    AchievementRecord* record = findAchievement(id);
    if (!record || record->unlocked != 0) return;
    record->unlocked = 1;
    addToCounter(summary.unlockedCount, 1);
    addToCounter(summary.pointsEarned, record->points);
    AchievementRecord unlocked = *record;
    writeRecordsAndSummary();
    notifyUnlock(unlocked);
}

int expIsUnlocked(int id) {
    AchievementRecord* record = findAchievement(id);
    return record ? record->unlocked : 0;
}

int expAchievementPoints(int id) {
    AchievementRecord* record = findAchievement(id);
    return record ? record->points : 0;
}
