// Changes held back while a game defines its achievements, texts and icons,
// so that each file reaches the card once instead of once per definition:
// every flush costs milliseconds on an SD card. What is not held is handed
// to the card's writer at once (store/card_writer.h).
#include "store/card_writer.h"
#include "store/pending_writes.h"
#include "store/store_state.h"

#include <algorithm>

using namespace expstore;

static bool holding = false;
static PendingWrites held;

void expBeginChanges() { holding = true; }

// One call's files and marker reach the writer as one hand-over: the writer
// writes each file once, at its last hand-over, so files handed over one by
// one could let it take a summary ahead of the records it counts.
void expstore::storeReplaceFiles(const std::vector<FileReplacement>& files, const std::string& markerPath) {
    CardGroup group;
    group.files = files;
    if (!markerPath.empty()) group.markers.push_back(markerPath);
    group.lockName = GAME_LOCK_NAME;
    if (holding) held.add(group);
    else cardHandOver(group);
}

void expstore::storeReplaceFile(const std::string& path, const std::string& bytes) {
    storeReplaceFiles({{path, bytes, ""}}, "");
}

void expstore::storeCopyFile(const std::string& path, const std::string& source) {
    storeReplaceFiles({{path, "", source}}, "");
}

ReadResult expstore::storeReadFile(const std::string& path, std::string& bytes, size_t limit) {
    if (const FileReplacement* file = held.find(path)) return readHandedOver(*file, bytes, limit);
    return cardReadFile(path, bytes, limit);
}

// A held file that already holds its new bytes on the card (or on its way
// there) is not written.
static bool unchangedOnCard(const FileReplacement& file) {
    if (!file.copiedFrom.empty() || file.startsCounted != 0) return false;
    std::string current;
    return cardReadFile(file.path, current, file.bytes.size() + 1) == READ_OK && current == file.bytes;
}

void expCommitChanges() {
    if (!holding) return;
    holding = false;
    CardGroup group = held.joined();
    held = PendingWrites();
    group.files.erase(std::remove_if(group.files.begin(), group.files.end(), unchangedOnCard), group.files.end());
    // The writer re-creates the marker after the files.
    if (!group.files.empty() || !group.markers.empty()) cardHandOver(group);
}

int expWaitForCard() {
    expCommitChanges();
    cardRetry();
    bool done = cardFlush(CARD_FLUSH_BOUND_MS);
    std::vector<UnwrittenFile> left = cardUnwritten();
    reportUnwritten(left);
    return done && left.empty() ? 1 : 0;
}
