// What the card's writers share: the one kind of pending writes (the
// changes a game holds back, what waits for the writer, what a failing card
// refused and waits to be tried again), the writing of them, and the
// account of what did not reach the card.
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

// A file or marker that is not on the card, and why.
struct UnwrittenFile {
    std::string path;
    std::string reason;
};

// What a writer made of a batch.
struct WriteOutcome {
    // Files and markers now on the card.
    std::vector<std::string> written;
    // What the card refused, as it is to be tried again, and why.
    PendingWrites refused;
    std::vector<UnwrittenFile> why;
};

// Writes the hand-overs in order, each as one batch of safe replaces
// joined with what the card holds, under the directory's lock, followed by
// its markers.
WriteOutcome writePending(const PendingWrites& batch);

// A writer's account of what the card refused: the newest version of each
// refused file, to be tried again with the next hand-over, and why it
// failed. A file is off the account once a version of it is written.
struct CardFailures {
    PendingWrites retry;
    std::vector<UnwrittenFile> reasons;
    // Folders the program removed: what fails there is no loss.
    std::vector<std::string> forgotten;

    void note(const WriteOutcome& outcome);
    // Puts what is to be tried again ahead of `waiting`.
    void retryBefore(PendingWrites& waiting);
    void forget(const std::string& dir);
};

// What `file` holds for a reader: its bytes, or those of the file it copies.
ReadResult readHandedOver(const FileReplacement& file, std::string& bytes, size_t limit);

// On a desktop, one line on standard error naming what is not on the card
// and why, unless that same line was the last said; the console's game stays
// silent.
void reportUnwritten(const std::vector<UnwrittenFile>& left);

// True while the card's writer has been given up on by a wait and has not
// finished anything since (the writer that writes in line never is).
bool cardGaveUp();

}  // namespace expstore
