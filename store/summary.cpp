// The game's title file, its counters and the change marker that tells the
// console's other programs that something changed.
#include "store/store_state.h"

using namespace expstore;

void expstore::writeGameTitle() {
    std::string path = gameDir + "exp.title";
    if (pathExists(path)) return;
    storeReplaceFile(path, gameTitleBytes(gameTitle, gameAuthor));
}

ReadResult expstore::readSummary() {
    std::string bytes;
    ReadResult result = storeReadFile(gameDir + "exp.summary", bytes, SUMMARY_SIZE);
    if (result == READ_OK) parseSummary(bytes, summary);
    return result;
}

FileReplacement expstore::summaryFile() { return {gameDir + "exp.summary", summaryBytes(summary), ""}; }

std::string expstore::changeMarker() { return profileDir + "update"; }

void expstore::writeSummary() {
    // The marker last, so that a program that sees it finds the files complete.
    storeReplaceFiles({summaryFile()}, changeMarker());
}

void expstore::deriveSummaryCounters() {
    ExpSummary derived = {0, 0, 0, 0, summary.startCount};
    for (const AchievementRecord& record : achievements) {
        // Only the records the store acts on: the first one of each id a
        // game can define.
        if (record.id < 1 || record.id > MAX_ACHIEVEMENT_ID || findAchievement(record.id) != &record) continue;
        addToCounter(derived.achievementCount, 1);
        addToCounter(derived.pointsTotal, record.points);
        if (record.unlocked == 0) continue;
        addToCounter(derived.unlockedCount, 1);
        addToCounter(derived.pointsEarned, record.points);
    }
    summary = derived;
}
