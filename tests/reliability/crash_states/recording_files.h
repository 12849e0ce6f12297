// A file layer that records: it takes the place of store/file_ops.cpp at
// link time, does every operation for real, and, while recording, writes
// each change of the card into a trace (trace.h) with a reading of the
// session's clock. The clock is the session's own: it moves by what each
// operation would cost on a slow SD card, and by the pauses a session asks
// for, so that "a second before the cut" means the same on every machine.
#pragma once
#include <string>

#include "tests/reliability/crash_states/trace.h"

void recorderStart();
Trace recorderStop();

long long recorderNow();
// Time passes with nothing written: the player plays on.
void recorderIdle(long long milliseconds);

// The session's call returned: every file is a version it hands over.
void recorderSettled();
// What the player was told: an achievement unlocked, a score saved.
void recorderReportUnlock(int id);
void recorderReportScore(int score, const std::string& name);
void recorderReportRecording();

// A writer killed in the middle of its work: the `nth` flush from now on
// ends the process at once (0: never), before it flushes anything.
void recorderExitAtSync(int nth);
