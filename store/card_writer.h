// The card's writer. The store and the score table change their state in
// memory and hand whole files over; the files reach the card beside the
// game, in the order they were handed over, each by a safe replace
// (store/safe_file.h), so that no frame waits for a slow card. A file handed
// over again before it was written is written once, with its newest bytes,
// and a change marker is re-created only after the files it announces.
//
// Two builds of it, chosen at link time: a writer thread of its own
// (card_writer_thread.cpp, in the store library) and one that writes in line
// (card_writer_inline.cpp), for a build without threads and for tests that
// want every write done when the call returns.
#pragma once
#include <string>
#include <vector>

#include "store/safe_file.h"

namespace expstore {

// How long a way out waits for the card: one that stops answering must not
// hold the player in a dead game. What is still unwritten past it is lost,
// and named on standard error.
const unsigned CARD_FLUSH_BOUND_MS = 5000;

// Hands files over, then the change marker `marker` ("" for none), which is
// re-created empty once they are written.
void cardHandOver(const std::vector<FileReplacement>& files, const std::string& marker = "");

// Reads a file as this process left it: bytes handed over and not yet on
// the card, else what the card holds (see readFileBytes).
ReadResult cardReadFile(const std::string& path, std::string& bytes, size_t limit, LinkUse links = LINK_REFUSED);

// Waits until everything handed over is on the card (written, or refused
// by a failing card), at most `boundMs`. False when the bound was reached;
// `left` then names the files and markers not written yet. The end of the
// process flushes too, unless a flush before it gave up on the card.
bool cardFlush(unsigned boundMs, std::vector<std::string>* left = nullptr);

// cardFlush with CARD_FLUSH_BOUND_MS, telling standard error what is lost
// when the card did not answer in time.
void cardFlushBeforeLeaving();

}  // namespace expstore
