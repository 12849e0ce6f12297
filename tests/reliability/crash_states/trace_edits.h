// A recorded trace with the directory flush around the records' and the
// summary's renames moved: the orders the check is shown to tell apart,
// whatever order the store linked into the test writes in.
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
