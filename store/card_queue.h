// What the card's writers share: the writing of pending writes
// (store/pending_writes.h) and the account of what did not reach the card.
#pragma once
#include <string>
#include <vector>

#include "store/pending_writes.h"
#include "store/safe_file.h"

namespace expstore {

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
