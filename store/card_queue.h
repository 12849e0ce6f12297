// What the card's writers share: the files handed over and not yet written,
// in order and coalesced, and the writing of them.
#pragma once
#include <string>
#include <vector>

#include "store/safe_file.h"

namespace expstore {

// What one hand-over brought: files replaced together (each flushed, then
// all renamed, then their directories flushed), then change markers.
struct CardGroup {
    std::vector<FileReplacement> files;
    std::vector<std::string> markers;
};

// Hand-overs waiting for the card, oldest first. Each file and each marker
// waits once, in the hand-over that brought it last, with its newest bytes:
// files reach the card in the order of their last hand-over, and a marker
// comes after every file handed over before it. Files that must stay in
// step (records and the summary that counts them) come in one hand-over:
// handed one by one, a file handed again would leave its partner ahead of
// it in a batch the writer takes between the two.
struct CardBatch {
    std::vector<CardGroup> groups;

    bool empty() const { return groups.empty(); }
    void add(const std::vector<FileReplacement>& handed, const std::string& marker);
    const FileReplacement* find(const std::string& path) const;
    // Paths of the files and markers, for a report of what was lost.
    void names(std::vector<std::string>& into) const;
};

// Writes the hand-overs in order, each as one batch of safe replaces
// followed by its markers.
void writeCardBatch(const CardBatch& batch);

// What `file` holds for a reader: its bytes, or those of the file it copies.
ReadResult readHandedOver(const FileReplacement& file, std::string& bytes, size_t limit);

// Prints the files a way out could not wait for.
void reportUnwritten(const std::vector<std::string>& left);

}  // namespace expstore
