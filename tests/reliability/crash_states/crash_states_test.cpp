// The crash-state check. Scripted sessions of the store and the score table
// run under a file layer that records every change of the card; from each
// recording, every state a power cut could leave on a card without a
// journal is built (crash_states.h) and checked (card_check.h). The check
// is itself shown to catch what it is there for, on traces written by hand
// and on a recorded one with the directory flush moved.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "game/records_file.h"
#include "store/formats.h"
#include "tests/reliability/crash_states/card_check.h"
#include "tests/reliability/crash_states/crash_states.h"
#include "tests/reliability/crash_states/sessions.h"
#include "tests/reliability/crash_states/trace_edits.h"

using namespace expstore;

namespace fs = std::filesystem;

namespace {

std::string describe(const CheckResult& result) {
    std::string text;
    for (const std::string& problem : result.problems) text += "\n  trace: " + problem;
    for (const std::string& example : result.examples) text += "\n  " + example;
    return text;
}

// A card of its own for one session, in memory when the machine has
// /dev/shm: the recording flushes for real, and a disk would only slow it.
class MemoryCard {
public:
    MemoryCard() {
        std::string pattern =
            (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/brakkal2-crash-XXXXXX");
        dir = mkdtemp(&pattern[0]);
    }
    ~MemoryCard() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    MemoryCard(const MemoryCard&) = delete;
    MemoryCard& operator=(const MemoryCard&) = delete;

    std::string dir;
};

// Every session, recorded once for all the tests of this program.
const std::vector<RecordedSession>& recordedSessions() {
    static const std::vector<RecordedSession> sessions = [] {
        std::vector<RecordedSession> recorded;
        // BRAKKAL2_CRASH_TRACE=1 prints what each session did.
        const char* print = getenv("BRAKKAL2_CRASH_TRACE");
        for (const SessionScript& script : sessionScripts()) {
            MemoryCard card;
            recorded.push_back(recordSession(script, card.dir));
            if (!print || *print != '1') continue;
            std::cout << script.name << ":\n";
            for (const TraceEvent& event : recorded.back().trace) std::cout << "  " << describeEvent(event) << "\n";
        }
        return recorded;
    }();
    return sessions;
}

const RecordedSession& sessionNamed(const std::string& name) {
    for (const RecordedSession& session : recordedSessions()) {
        if (session.name == name) return session;
    }
    abort();
}

std::string absoluteGameDir(const RecordedSession& session) { return session.root + "/" + sessionLayout().gameDir; }

// Checks every session that this build lets the recording see, with its
// trace edited by `edit`, prints how many states each had, and expects no
// violation in any and at least `atLeast` states in all.
void expectEverySessionWhole(Trace (*edit)(const Trace&, const std::string&), const char* order, size_t atLeast) {
    size_t states = 0, violating = 0;
    for (const RecordedSession& session : recordedSessions()) {
        if (!session.leftOut.empty()) {
            std::cout << order << ", " << session.name << ": left out, " << session.leftOut << "\n";
            continue;
        }
        Trace trace = edit ? edit(session.trace, absoluteGameDir(session)) : session.trace;
        CheckResult result = checkCrashStates(session, trace, sessionLayout());
        std::cout << order << ", " << session.name << ": " << trace.size() << " events, " << result.states
                  << " crash states, " << result.violating << " violating\n";
        states += result.states;
        violating += result.violating;
        EXPECT_TRUE(result.problems.empty()) << session.name << describe(result);
        EXPECT_EQ(result.violating, 0u) << session.name << describe(result);
    }
    std::cout << order << ": " << states << " crash states checked in all, " << violating << " violating\n";
    EXPECT_GE(states, atLeast) << "too few states to show anything";
}

// The store as linked into this program, in the order it writes.
TEST(CrashStates, EverySessionLeavesOnlyWholeCards) { expectEverySessionWhole(nullptr, "as written", 1000); }

// With the directory flushed between the records' rename and the
// summary's, and each new directory flushed into its parent, no cut leaves
// the summary ahead of the records it counts, or loses what the player was
// told.
TEST(CrashStates, TheOrderThatHoldsWithoutAJournalKeepsEveryCardWhole) {
    expectEverySessionWhole(flushedInTheOrderThatHolds, "in the order that holds", 1000);
}

// The records and the summary renamed back to back with one directory
// flush after both: a card that keeps the summary's new entry without the
// records' shows a summary ahead of its records, and the check says so.
TEST(CrashStates, RenamesBackToBackLeaveTheSummaryAheadOfTheRecords) {
    const RecordedSession& session = sessionNamed("an unlock");
    Trace trace = renamedBackToBack(session.trace, absoluteGameDir(session));
    CheckResult result = checkCrashStates(session, trace, sessionLayout());
    std::cout << "renamed back to back, " << session.name << ": " << result.states << " crash states, "
              << result.violating << " violating\n";
    ASSERT_GT(result.violating, 0u) << "the check missed the summary ahead of the records";
    bool summaryAhead = false;
    for (const std::string& example : result.examples)
        summaryAhead =
            summaryAhead || example.find("exp.summary counts 2 unlocked where exp.dat holds 1") != std::string::npos;
    EXPECT_TRUE(summaryAhead) << describe(result);
}

// The game's directory, made at the first start, never flushed into the
// profile's directory: a cut, however long after, can take the directory
// with everything in it, the first unlock too, and the check says so.
TEST(CrashStates, ANewDirectoryNeverFlushedIntoItsParentLosesTheFirstUnlock) {
    const RecordedSession& session = sessionNamed("a first start");
    std::string gameDir = absoluteGameDir(session);
    std::string profileDir = gameDir.substr(0, gameDir.find_last_of('/'));
    Trace trace = withoutFlushesOf(flushedBetweenRenames(session.trace, gameDir), profileDir);
    CheckResult result = checkCrashStates(session, trace, sessionLayout());
    std::cout << "the profile's directory never flushed, " << session.name << ": " << result.states << " crash states, "
              << result.violating << " violating\n";
    bool lost = false;
    for (const std::string& example : result.examples)
        lost = lost || example.find("achievement 4 is not unlocked") != std::string::npos;
    EXPECT_TRUE(lost) << "the check missed the lost directory" << describe(result);
}

// ---------------------------------------------------------------------------
// The check on traces written by hand: each breaks one rule on purpose, and
// the check must name it; written the safe way, no state breaks anything.

const std::string ROOT = "/card";
const std::string GAME = "exp/ann/game";
const std::string MARKER = "exp/ann/update";

CardLayout handLayout() {
    CardLayout layout;
    layout.gameDir = GAME;
    layout.marker = MARKER;
    layout.records = "records.dat";
    layout.recording = "new.replay";
    return layout;
}

std::string recordsWith(int unlocked) {
    std::vector<AchievementRecord> records = {{1, 20, 0, 0}, {2, 40, 0, 0}};
    for (int i = 0; i < unlocked; i++) records[size_t(i)].unlocked = 1;
    return achievementBytes(records);
}

std::string summaryWith(int unlocked) {
    ExpSummary summary = {unlocked, 2, unlocked == 0 ? 0 : unlocked == 1 ? 20 : 60, 60, 1};
    return summaryBytes(summary);
}

std::string defaultTable() {
    std::vector<ScoreEntry> rows;
    for (int row = 0; row < SCORE_ROWS; row++) rows.push_back(defaultScoreEntry(row));
    return encodeScoreRows(rows);
}

CardImage handCard() {
    CardImage card;
    card.directories = {"", "exp", "exp/ann", GAME};
    card.files[GAME + "/exp.dat"] = recordsWith(0);
    card.files[GAME + "/exp.summary"] = summaryWith(0);
    card.files[MARKER] = "";
    card.files["records.dat"] = defaultTable();
    card.files["new.replay"] = "an earlier recording";
    return card;
}

// Writes a trace as the file layer would record it.
class HandTrace {
public:
    Trace events;
    long long nowMs = 0;

    int open(const std::string& path, int flags, bool created) {
        TraceEvent& event = add(TraceKind::OPEN, path);
        event.flags = flags;
        event.created = created;
        event.fd = int(event.result = nextFd++);
        return event.fd;
    }
    void write(int fd, const std::string& bytes) {
        TraceEvent& event = add(TraceKind::WRITE, "");
        event.fd = fd;
        event.bytes = bytes;
        event.offset = offsets[fd];
        event.result = (long long)bytes.size();
        offsets[fd] += event.result;
    }
    void truncate(int fd) { add(TraceKind::TRUNCATE, "").fd = fd; }
    void sync(int fd) { add(TraceKind::SYNC, "").fd = fd; }
    void close(int fd) { add(TraceKind::CLOSE, "").fd = fd; }
    void rename(const std::string& from, const std::string& to) {
        add(TraceKind::RENAME, from).target = ROOT + "/" + to;
    }
    void settled() { add(TraceKind::SETTLED, ""); }
    void toldUnlock(int id) { add(TraceKind::REPORT_UNLOCK, "").value = id; }
    void toldRecordingFinished() { add(TraceKind::REPORT_RECORDING, ""); }

    // A new file beside `name`, whole and flushed, not yet in place.
    void filled(const std::string& name, const std::string& bytes) {
        int fd = open(ROOT + "/" + name + ".new", O_WRONLY | O_CREAT | O_EXCL, true);
        write(fd, bytes);
        sync(fd);
        close(fd);
    }
    void flushDir(const std::string& dir) {
        int fd = open(ROOT + "/" + dir, O_RDONLY | O_DIRECTORY, false);
        sync(fd);
        close(fd);
    }
    void placed(const std::string& name) { rename(ROOT + "/" + name + ".new", name); }
    void marker() {
        int fd = open(ROOT + "/" + MARKER, O_WRONLY | O_CREAT, false);
        truncate(fd);
        close(fd);
    }

private:
    int nextFd = 3;
    std::map<int, long long> offsets;

    TraceEvent& add(TraceKind kind, const std::string& path) {
        TraceEvent event;
        event.kind = kind;
        event.path = path.empty() || path[0] == '/' ? path : ROOT + "/" + path;
        event.timeMs = nowMs;
        nowMs += 10;
        events.push_back(event);
        return events.back();
    }
};

// An unlock written the safe way, as far as `until` allows.
void safeUnlock(HandTrace& trace) {
    trace.filled(GAME + "/exp.dat", recordsWith(1));
    trace.filled(GAME + "/exp.summary", summaryWith(1));
    trace.placed(GAME + "/exp.dat");
    trace.flushDir(GAME);
    trace.placed(GAME + "/exp.summary");
    trace.flushDir(GAME);
    trace.marker();
    trace.toldUnlock(1);
    trace.settled();
}

struct HandCase {
    const char* name;
    void (*write)(HandTrace& trace);
    const char* caught;  // a part of the violation the check must name; "" for none
};

const HandCase HAND_CASES[] = {
    {"an unlock written the safe way", safeUnlock, ""},
    {"the summary renamed before the records, one flush after both",
     [](HandTrace& trace) {
         trace.filled(GAME + "/exp.dat", recordsWith(1));
         trace.filled(GAME + "/exp.summary", summaryWith(1));
         trace.placed(GAME + "/exp.summary");
         trace.placed(GAME + "/exp.dat");
         trace.flushDir(GAME);
         trace.marker();
         trace.settled();
     },
     "exp.summary counts 1 unlocked where exp.dat holds 0"},
    {"the records rewritten in place",
     [](HandTrace& trace) {
         int fd = trace.open(ROOT + "/" + GAME + "/exp.dat", O_WRONLY | O_TRUNC, false);
         trace.write(fd, recordsWith(1));
         trace.sync(fd);
         trace.close(fd);
         trace.settled();
     },
     "exp.dat is no version the session handed over (0 bytes)"},
    {"an unlock told while its rename is not flushed",
     [](HandTrace& trace) {
         trace.filled(GAME + "/exp.dat", recordsWith(1));
         trace.placed(GAME + "/exp.dat");
         trace.toldUnlock(1);
         trace.settled();
         trace.nowMs += 1500;
         trace.settled();
     },
     "achievement 1 is not unlocked in exp.dat"},
    {"the marker made before the directory is flushed",
     [](HandTrace& trace) {
         trace.filled(GAME + "/exp.dat", recordsWith(1));
         trace.placed(GAME + "/exp.dat");
         trace.marker();
         trace.flushDir(GAME);
         trace.settled();
     },
     "the marker is newer than exp/ann/game/exp.dat"},
    {"a recording renamed into place before its data is flushed",
     [](HandTrace& trace) {
         int fd = trace.open(ROOT + "/.new.replay.x", O_WRONLY | O_CREAT | O_EXCL, true);
         trace.write(fd, "header and world");
         trace.rename(ROOT + "/.new.replay.x", "new.replay");
         trace.flushDir("");
         trace.sync(fd);
         trace.close(fd);
         trace.settled();
     },
     "new.replay holds 0 bytes, less than its first safe point put in place"},
    {"a recording finished without a flush",
     [](HandTrace& trace) {
         int fd = trace.open(ROOT + "/.new.replay.x", O_WRONLY | O_CREAT | O_EXCL, true);
         trace.write(fd, "header and world");
         trace.sync(fd);
         trace.rename(ROOT + "/.new.replay.x", "new.replay");
         trace.flushDir("");
         trace.write(fd, ", frames");
         trace.close(fd);
         trace.toldRecordingFinished();
         trace.settled();
     },
     "the finished recording is cut: 16 of 24 bytes"},
    {"a score table handed over out of order",
     [](HandTrace& trace) {
         std::vector<ScoreEntry> rows = decodeScoreRows(defaultTable());
         std::swap(rows[0], rows[1]);
         trace.filled("records.dat", encodeScoreRows(rows));
         trace.placed("records.dat");
         trace.flushDir("");
         trace.settled();
     },
     "records.dat: row 1 scores more than the one above"},
};

TEST(CrashStateCheck, CatchesEachBrokenRuleOnAHandWrittenTrace) {
    for (const HandCase& hand : HAND_CASES) {
        SCOPED_TRACE(hand.name);
        HandTrace trace;
        hand.write(trace);
        CardLayout layout = handLayout();
        CrashStates states(handCard(), ROOT, trace.events,
                           [&layout](const std::string& path) { return layout.checked(path); });
        EXPECT_TRUE(states.problems().empty()) << states.problems()[0];
        CardCheck check(layout, states);
        size_t violating = 0;
        std::string caught;
        size_t count = states.forEach(trace.nowMs + 2000, [&](const CrashState& state, const Cut& cut) {
            for (const std::string& found : check.violations(state, cut)) {
                violating++;
                if (caught.empty() || found.find(hand.caught) != std::string::npos)
                    caught = describeCut(trace.events, cut) + ": " + found;
            }
        });
        EXPECT_GT(count, 1u);
        if (*hand.caught == 0) {
            EXPECT_EQ(violating, 0u) << caught;
        } else {
            EXPECT_NE(caught.find(hand.caught), std::string::npos) << "caught: " << caught;
        }
    }
}

// The states themselves: a rename not flushed may or may not have reached
// the card, a flushed one has; a file's unflushed data may be cut anywhere.
TEST(CrashStateCheck, BuildsWhatAPowerCutCanLeave) {
    HandTrace trace;
    trace.filled(GAME + "/exp.dat", recordsWith(1));
    trace.placed(GAME + "/exp.dat");
    size_t renamed = trace.events.size();
    trace.flushDir(GAME);
    size_t flushed = trace.events.size();
    int fd = trace.open(ROOT + "/records.dat", O_WRONLY, false);
    trace.write(fd, "ab");
    trace.write(fd, "cd");
    CardLayout layout = handLayout();
    CrashStates states(handCard(), ROOT, trace.events,
                       [&layout](const std::string& path) { return layout.checked(path); });
    ASSERT_TRUE(states.problems().empty()) << states.problems()[0];
    size_t records = size_t(states.pathIndex(GAME + "/exp.dat")), table = size_t(states.pathIndex("records.dat"));
    std::map<size_t, std::set<std::string>> recordsAt, tablesAt;
    states.forEach(0, [&](const CrashState& state, const Cut& cut) {
        recordsAt[cut.events].insert(states.pool().bytes(state[records].content));
        tablesAt[cut.events].insert(states.pool().bytes(state[table].content));
    });
    EXPECT_EQ(recordsAt[renamed], (std::set<std::string>{recordsWith(0), recordsWith(1)}));
    EXPECT_EQ(recordsAt[flushed], (std::set<std::string>{recordsWith(1)}));
    std::string old = defaultTable();
    std::set<std::string> cutWrites = {old, "ab" + old.substr(2), "abcd" + old.substr(4)};
    EXPECT_EQ(tablesAt[trace.events.size()], cutWrites);
}

}  // namespace
