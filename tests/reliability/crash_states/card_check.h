// What every crash state must hold, read with the store's and the game's
// own readers:
// - every file of the store and the score table is wholly a version that a
//   call of the session handed over (or was as the session found it);
// - "exp.summary" never counts more than "exp.dat" holds;
// - the change marker is never newer than the files it announces: each of
//   the game's files is at least the version it had when the kept marker
//   was made;
// - "records.dat" is five sane rows: 140 bytes, every name terminated, the
//   scores best first;
// - nothing the player was told more than a second before the cut is
//   missing: an unlocked achievement, a score entered in the table, a
//   finished recording;
// - a recording, which grows in place once its first safe point put it
//   there, is the old file, or a beginning of the new recording that holds
//   at least what that first safe point put in place.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "store/formats.h"

#include "tests/reliability/crash_states/crash_states.h"

// Where the checked files are, relative to the card's root.
struct CardLayout {
    std::string gameDir;  // without the closing "/"
    std::string marker;
    std::string records;
    std::string recording;  // "" for none
    std::vector<std::string> profileFiles;

    // A file the check reads: the store's own files of the game, the marker,
    // the score table and the profile's files. Temporary files, locks and
    // other programs' files are not.
    bool checked(const std::string& path) const;
};

// How long the card has, after the player was told, to keep what he was told.
const long long REPORTED_KEPT_WITHIN_MS = 1000;

class CardCheck {
public:
    CardCheck(const CardLayout& layout, const CrashStates& states);
    // What the state breaks, one line each; empty when it holds.
    std::vector<std::string> violations(const CrashState& state, const Cut& cut) const;

private:
    const CardLayout& layout;
    const CrashStates& states;
    // The files of a state the check reads, with what each held (the
    // recording apart: it is not replaced whole).
    struct Checked {
        size_t index;
        std::string path;
        const Timeline* timeline;
        bool inGameDir;
    };
    std::vector<Checked> checked;
    // Indices in a state, -1 when the session never had the file.
    int recordsIndex, summaryIndex, tableIndex, markerIndex, recordingIndex;
    // The records of each content of "exp.dat", read once.
    mutable std::map<int, std::vector<expstore::AchievementRecord>> parsedRecords;

    int contentIn(const CrashState& state, int index) const;
    const std::vector<expstore::AchievementRecord>& recordsIn(const CrashState& state) const;
    void checkWholeVersions(const CrashState& state, std::vector<std::string>& found) const;
    void checkSummary(const CrashState& state, std::vector<std::string>& found) const;
    void checkMarker(const CrashState& state, std::vector<std::string>& found) const;
    void checkScoreTable(const CrashState& state, std::vector<std::string>& found) const;
    void checkReported(const CrashState& state, const Cut& cut, std::vector<std::string>& found) const;
    void checkRecording(const CrashState& state, const Cut& cut, std::vector<std::string>& found) const;
};

// One line for an event of a trace.
std::string describeEvent(const TraceEvent& event);

// One line for a cut, naming the event it came before.
std::string describeCut(const Trace& trace, const Cut& cut);
