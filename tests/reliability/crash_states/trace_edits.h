// A recorded trace with directory flushes moved, added or taken away: the
// orders the check is shown to tell apart, whatever order the store linked
// into the test writes in.
#pragma once
#include <string>

#include "tests/reliability/crash_states/trace.h"

// The records and the summary renamed back to back, with one flush of the
// directory after both: a flush between the two renames moves after the
// second. `gameDir` is absolute.
Trace renamedBackToBack(const Trace& trace, const std::string& gameDir);

// The directory flushed after the records' rename and before the
// summary's, where no flush stands between them yet.
Trace flushedBetweenRenames(const Trace& trace, const std::string& gameDir);

// Each new directory flushed into its parent right after it is made, so
// that what is written into it cannot outlast the directory itself.
Trace flushedAfterNewDirectories(const Trace& trace);

// Both of the above: the order that holds on a card without a journal.
Trace flushedInTheOrderThatHolds(const Trace& trace, const std::string& gameDir);

// Every flush of the directory `dir` (absolute) taken away.
Trace withoutFlushesOf(const Trace& trace, const std::string& dir);
