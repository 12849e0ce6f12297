// The game's title file, its counters and the change marker that tells the
// console's other programs that something changed.
#include "store/store_state.h"

void writeGameTitle() {
    std::string path = gameDir + "exp.title";
    if (pathExists(path)) return;
    storeReplaceFile(path, gameTitleBytes(gameTitle, gameAuthor));
}

ReadResult readSummary() {
    std::string bytes;
    ReadResult result = storeReadFile(gameDir + "exp.summary", bytes, SUMMARY_SIZE);
    if (result == READ_OK) parseSummary(bytes, summary);
    return result;
}

void writeSummary() {
    storeReplaceFile(gameDir + "exp.summary", summaryBytes(summary));
    // Last, so that a program that sees the marker finds the files complete.
    storeMarkChange(profileDir + "update");
}
