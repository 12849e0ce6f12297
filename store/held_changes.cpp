// Changes held back while a game defines its achievements, texts and icons,
// so that each file reaches the card once instead of once per definition:
// every flush costs milliseconds on an SD card. What is not held is handed
// to the card's writer at once (store/card_writer.h).
#include "store/card_queue.h"
#include "store/card_writer.h"
#include "store/store_state.h"

#include <algorithm>

using namespace expstore;

static bool holding = false;
static std::vector<FileReplacement> heldFiles;
static std::string heldMarker;

static FileReplacement* heldFile(const std::string& path) {
    for (FileReplacement& file : heldFiles) {
        if (file.path == path) return &file;
    }
    return nullptr;
}

static FileReplacement& holdFile(const std::string& path) {
    if (FileReplacement* file = heldFile(path)) return *file;
    heldFiles.push_back({path, "", ""});
    return heldFiles.back();
}

void expBeginChanges() { holding = true; }

// One call's files and marker reach the writer as one hand-over: the writer
// writes each file once, at its last hand-over, so files handed over one by
// one could let it take a summary ahead of the records it counts.
void expstore::storeReplaceFiles(const std::vector<FileReplacement>& files, const std::string& markerPath) {
    if (!holding) {
        cardHandOver(files, markerPath);
        return;
    }
    for (const FileReplacement& file : files) holdFile(file.path) = file;
    if (!markerPath.empty()) heldMarker = markerPath;
}

void expstore::storeReplaceFile(const std::string& path, const std::string& bytes) {
    storeReplaceFiles({{path, bytes, ""}}, "");
}

void expstore::storeCopyFile(const std::string& path, const std::string& source) {
    storeReplaceFiles({{path, "", source}}, "");
}

ReadResult expstore::storeReadFile(const std::string& path, std::string& bytes, size_t limit) {
    const FileReplacement* file = holding ? heldFile(path) : nullptr;
    if (!file) return cardReadFile(path, bytes, limit);
    if (!file->copiedFrom.empty()) return readFileBytes(file->copiedFrom, bytes, limit, LINK_FOLLOWED);
    bytes = file->bytes.substr(0, limit);
    return READ_OK;
}

// A held file that already holds its new bytes on the card (or on its way
// there) is not written.
static bool unchangedOnCard(const FileReplacement& file) {
    if (!file.copiedFrom.empty()) return false;
    std::string current;
    return cardReadFile(file.path, current, file.bytes.size() + 1) == READ_OK && current == file.bytes;
}

void expCommitChanges() {
    if (!holding) return;
    holding = false;
    std::vector<FileReplacement> files;
    files.swap(heldFiles);
    std::string marker;
    marker.swap(heldMarker);
    files.erase(std::remove_if(files.begin(), files.end(), unchangedOnCard), files.end());
    // The writer re-creates the marker after the files.
    if (!files.empty() || !marker.empty()) cardHandOver(files, marker);
}

int expWaitForCard() {
    expCommitChanges();
    std::vector<std::string> left;
    if (cardFlush(CARD_FLUSH_BOUND_MS, &left)) return 1;
    reportUnwritten(left);
    return 0;
}
