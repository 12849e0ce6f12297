// What the card's writers share: the files handed over and not yet written,
// in order and coalesced, and the writing of one batch of them.
#pragma once
#include <string>
#include <vector>

#include "store/safe_file.h"

namespace expstore {

// Files in the order they were last handed over, each once with its newest
// bytes, and the change markers, which come after all of them.
struct CardBatch {
    std::vector<FileReplacement> files;
    std::vector<std::string> markers;

    bool empty() const { return files.empty() && markers.empty(); }
    void add(const std::vector<FileReplacement>& handed, const std::string& marker);
    const FileReplacement* find(const std::string& path) const;
    // Paths of the files and markers, for a report of what was lost.
    void names(std::vector<std::string>& into) const;
};

// Writes a batch: every file with one flush each, then the markers.
void writeCardBatch(const CardBatch& batch);

// What `file` holds for a reader: its bytes, or those of the file it copies.
ReadResult readHandedOver(const FileReplacement& file, std::string& bytes, size_t limit);

// Prints the files a way out could not wait for.
void reportUnwritten(const std::vector<std::string>& left);

}  // namespace expstore
