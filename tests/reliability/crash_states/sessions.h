// The scripted sessions of the crash-state check. Each prepares a card of
// its own without recording (what a player's card holds before), then plays
// a few calls of the store and the score table, as the game makes them,
// under the recording file layer; then every crash state of the recording
// is checked.
#pragma once
#include <string>
#include <vector>

#include "tests/reliability/crash_states/card_check.h"
#include "tests/reliability/crash_states/crash_states.h"
#include "tests/reliability/crash_states/trace.h"

struct SessionScript {
    const char* name;
    void (*prepare)();
    void (*play)();
    // A file the session writes that a build may write past the file layer
    // (then the session is left out, and says so); "" for none.
    const char* throughTheLayer;
};

const std::vector<SessionScript>& sessionScripts();

// Where the game keeps its files on every session's card.
const CardLayout& sessionLayout();

struct RecordedSession {
    std::string name;
    std::string root;  // absolute: the paths of the trace start with it
    CardImage initial;
    Trace trace;
    long long endMs = 0;
    CardImage after;  // the card as it really stood after the session
    // Why the session cannot be checked in this build; "" when it can.
    std::string leftOut;
};

// Prepares and plays a session on the card at `root`, an empty directory.
RecordedSession recordSession(const SessionScript& script, const std::string& root);

struct CheckResult {
    size_t states = 0;
    size_t violating = 0;
    // The first violations found, each with its cut.
    std::vector<std::string> examples;
    // Where the trace could not be followed, or did not end on the real card.
    std::vector<std::string> problems;
};

// Checks every crash state of the session with `trace` in place of the
// recorded one (the recorded one, or one with operations moved).
CheckResult checkCrashStates(const RecordedSession& session, const Trace& trace, const CardLayout& layout);
