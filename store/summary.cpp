// The game's title file, its counters and the change marker that tells the
// console's other programs that something changed.
#include "store/store_state.h"

#include <algorithm>
#include <cerrno>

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

// The records beside the summary that is about to be written: those of
// its group, else those on the card. False when the card's cannot be read.
static bool recordsBeside(const FileReplacement& summaryFile, const std::vector<FileReplacement>& before,
                          std::string& records) {
    std::string path = directoryOf(summaryFile.path) + "/exp.dat";
    for (const FileReplacement& file : before) {
        if (file.path != path) continue;
        records = file.bytes;
        return true;
    }
    ReadResult result = readFileBytes(path, records, MAX_ACHIEVEMENT_FILE + 1);
    if (result == READ_OK && records.size() > MAX_ACHIEVEMENT_FILE) errno = EFBIG;
    return result == READ_MISSING || (result == READ_OK && records.size() <= MAX_ACHIEVEMENT_FILE);
}

// What the summary says on the card is derived from what the card holds:
// the counters from the records written with it (or already there), the
// start count from the card's own, with the starts this process counted.
static bool joinSummaryWithCard(FileReplacement& file, const std::vector<FileReplacement>& before) {
    std::string records, bytes;
    if (!recordsBeside(file, before, records)) return false;
    ExpSummary ours = {0, 0, 0, 0, 0}, onCard = {0, 0, 0, 0, 0};
    parseSummary(file.bytes, ours);
    ReadResult result = readFileBytes(file.path, bytes, SUMMARY_SIZE);
    if (result == READ_FAILED) return false;
    parseSummary(bytes, onCard);
    int32_t started = int32_t(uint32_t(onCard.startCount) + uint32_t(file.startsCounted));
    file.bytes = summaryBytes(countRecords(parseAchievements(records), std::max(started, ours.startCount)));
    return true;
}

FileReplacement expstore::summaryFile() {
    FileReplacement file{gameDir + "exp.summary", summaryBytes(summary), ""};
    file.merge = joinSummaryWithCard;
    file.followsThoseBefore = true;
    return file;
}

std::string expstore::changeMarker() { return profileDir + "update"; }

void expstore::writeStartedSummary() {
    FileReplacement file = summaryFile();
    file.startsCounted = 1;
    // The marker last, so that a program that sees it finds the files complete.
    storeReplaceFiles({file}, changeMarker());
}

void expstore::deriveSummaryCounters() { summary = countRecords(achievements, summary.startCount); }
