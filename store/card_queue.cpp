#include "store/card_queue.h"

#include <algorithm>
#include <cstdio>

#include "store/card_writer.h"

namespace expstore {

// A file handed over again moves to the end with its new bytes: files go
// to the card in the order of their last hand-over, so that "exp.summary"
// never reaches the card ahead of the "exp.dat" it counts.
void CardBatch::add(const std::vector<FileReplacement>& handed, const std::string& marker) {
    for (const FileReplacement& file : handed) {
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [&](const FileReplacement& queued) { return queued.path == file.path; }),
                    files.end());
        files.push_back(file);
    }
    if (marker.empty()) return;
    // A marker handed over again moves behind the files handed over since.
    markers.erase(std::remove(markers.begin(), markers.end(), marker), markers.end());
    markers.push_back(marker);
}

const FileReplacement* CardBatch::find(const std::string& path) const {
    for (const FileReplacement& file : files) {
        if (file.path == path) return &file;
    }
    return nullptr;
}

void CardBatch::names(std::vector<std::string>& into) const {
    for (const FileReplacement& file : files) into.push_back(file.path);
    into.insert(into.end(), markers.begin(), markers.end());
}

void writeCardBatch(const CardBatch& batch) {
    if (!batch.files.empty()) replaceFiles(batch.files);
    // Last, so that a program that sees a marker finds the files complete.
    for (const std::string& marker : batch.markers) truncateFile(marker);
}

ReadResult readHandedOver(const FileReplacement& file, std::string& bytes, size_t limit) {
    if (!file.copiedFrom.empty()) return readFileBytes(file.copiedFrom, bytes, limit, LINK_FOLLOWED);
    bytes = file.bytes.substr(0, limit);
    return READ_OK;
}

void reportUnwritten(const std::vector<std::string>& left) {
    if (left.empty()) return;
    fprintf(stderr, "brakkal2: the card did not answer within %u s; not written:\n", CARD_FLUSH_BOUND_MS / 1000);
    for (const std::string& path : left) fprintf(stderr, "  %s\n", path.c_str());
}

void cardFlushBeforeLeaving() {
    std::vector<std::string> left;
    if (!cardFlush(CARD_FLUSH_BOUND_MS, &left)) reportUnwritten(left);
}

}  // namespace expstore
