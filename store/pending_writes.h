// The one kind of pending writes of the store and the score table: the
// changes a game holds back between expBeginChanges and expCommitChanges,
// what waits for the card's writer, and what a failing card refused and
// waits to be tried again.
#pragma once
#include <string>
#include <vector>

#include "store/safe_file.h"

namespace expstore {

// What one hand-over brought: files replaced together (each flushed, then
// all renamed, then their directories flushed), then change markers. The
// writers of the files' directory take turns under the lock file named
// `lockName` there ("" for none).
struct CardGroup {
    std::vector<FileReplacement> files;
    std::vector<std::string> markers;
    std::string lockName;
};

// Writes waiting, oldest first. Each file and each marker waits once, in
// the hand-over that brought it last, with its newest bytes: files reach the
// card in the order of their last hand-over, and a marker comes after every
// file handed over before it. Files that must stay in step (records and the
// summary that counts them) come in one hand-over: handed one by one, a file
// handed again would leave its partner ahead of it in a batch the writer
// takes between the two.
struct PendingWrites {
    std::vector<CardGroup> groups;

    bool empty() const { return groups.empty(); }
    // A hand-over of its own, behind everything waiting.
    void add(CardGroup group);
    // Everything of `later` behind what waits here, in its order.
    void append(const PendingWrites& later);
    // Everything waiting as one hand-over.
    CardGroup joined() const;
    // The newest version waiting of a file, or null.
    const FileReplacement* find(const std::string& path) const;
    // Paths of the files and markers.
    void names(std::vector<std::string>& into) const;
    // Drops what would be written at `dir` or below.
    void dropUnder(const std::string& dir);
    // Drops the files and markers of these paths.
    void dropPaths(const std::vector<std::string>& paths);
};

// Whether `path` lies in the directory `dir` or below it.
bool isUnder(const std::string& path, const std::string& dir);

}  // namespace expstore
