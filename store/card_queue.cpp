#include "store/card_queue.h"

#include <algorithm>
#include <cstdio>

#include "store/card_writer.h"

namespace expstore {

void CardBatch::add(const std::vector<FileReplacement>& handed, const std::string& marker) {
    CardGroup group;
    for (const FileReplacement& file : handed) {
        auto samePath = [&](const FileReplacement& waiting) { return waiting.path == file.path; };
        group.files.erase(std::remove_if(group.files.begin(), group.files.end(), samePath), group.files.end());
        group.files.push_back(file);
        for (CardGroup& older : groups)
            older.files.erase(std::remove_if(older.files.begin(), older.files.end(), samePath), older.files.end());
    }
    if (!marker.empty()) {
        group.markers.push_back(marker);
        for (CardGroup& older : groups)
            older.markers.erase(std::remove(older.markers.begin(), older.markers.end(), marker), older.markers.end());
    }
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [](const CardGroup& older) { return older.files.empty() && older.markers.empty(); }),
                 groups.end());
    if (!group.files.empty() || !group.markers.empty()) groups.push_back(std::move(group));
}

const FileReplacement* CardBatch::find(const std::string& path) const {
    for (const CardGroup& group : groups) {
        for (const FileReplacement& file : group.files) {
            if (file.path == path) return &file;
        }
    }
    return nullptr;
}

void CardBatch::names(std::vector<std::string>& into) const {
    for (const CardGroup& group : groups) {
        for (const FileReplacement& file : group.files) into.push_back(file.path);
        into.insert(into.end(), group.markers.begin(), group.markers.end());
    }
}

void writeCardBatch(const CardBatch& batch) {
    for (const CardGroup& group : batch.groups) {
        if (!group.files.empty()) replaceFiles(group.files);
        // Last, so that a program that sees a marker finds the files complete.
        for (const std::string& marker : group.markers) truncateFile(marker);
    }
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
