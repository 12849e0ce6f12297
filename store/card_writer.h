// The card's writer. The store and the score table change their state in
// memory and hand whole files over; the files reach the card beside the
// game, in the order they were handed over, each by a safe replace
// (store/safe_file.h) joined with what another copy of the game may have
// put on the card meanwhile, so that no frame waits for a slow card. A file
// handed over again before it was written is written once, with its newest
// bytes, and a change marker is re-created only after the files it
// announces. What a failing card refuses is counted, kept, and tried again
// with the next hand-over.
//
// Two builds of it, chosen at link time: a writer thread of its own
// (card_writer_thread.cpp, in the store library) and one that writes in line
// (card_writer_inline.cpp), for a build without threads and for tests that
// want every write done when the call returns.
#pragma once
#include <string>
#include <vector>

#include "store/card_queue.h"
#include "store/safe_file.h"

namespace expstore {

// How long a way out waits for the card: one that stops answering must not
// hold the player in a dead game. What is still unwritten past it is lost,
// and named on standard error.
const unsigned CARD_FLUSH_BOUND_MS = 5000;

// Hands a group of files over, with its markers.
void cardHandOver(const CardGroup& group);
// Hands files over, then the change marker `marker` ("" for none), which is
// re-created empty once they are written; no lock is taken.
void cardHandOver(const std::vector<FileReplacement>& files, const std::string& marker = "");

// Reads a file as this process left it: bytes handed over and not yet on
// the card (or refused by it), else what the card holds (see readFileBytes).
ReadResult cardReadFile(const std::string& path, std::string& bytes, size_t limit, LinkUse links = LINK_REFUSED);

// Waits until the writer has done everything handed over (written, or
// refused by a failing card), at most `boundMs`. False when the bound was
// reached: the writer is given up on until it finishes something.
bool cardFlush(unsigned boundMs);

// Hands what a failing card refused over once more.
void cardRetry();

// What is not on the card, with why: files and markers still waiting (once
// a wait gave up: "the card did not answer within 5 s") and those the card
// refused, until a version of them is written.
std::vector<UnwrittenFile> cardUnwritten();

// Drops what waits for, or was refused in, the directory `dir` and below:
// a folder the program removes itself.
void cardForget(const std::string& dir);

// The wait of every way out: hands over again what the card refused,
// waits within one bound shared by all the ways out of the session, and
// says on standard error what is not on the card and why. True when
// everything is.
bool cardFlushBeforeLeaving();

}  // namespace expstore
