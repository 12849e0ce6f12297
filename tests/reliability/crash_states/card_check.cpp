/*
 * Judges one state that a cut could leave on the card and describes in lines of text what is wrong
 * with it. The constructor resolves the paths of interest once to their indices in a state, and
 * violations() then runs its checks over the content numbers found there, with one list gathering
 * the lines. Some checks need the state alone; others compare it with the timelines of the
 * session's versions or with what the player had been told before the cut. The functions at the
 * end turn events and cuts into readable lines.
 */
#include "tests/reliability/crash_states/card_check.h"

#include <cstring>
#include <set>

#include "game/records_file.h"
#include "store/formats.h"
#include "store/safe_file.h"

using namespace expstore;

static std::string nameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Fixed paths are compared whole. The game's own files are recognised by name, and just when they
// lie directly in gameDir, so a file of the same name in a directory below it is not read.
bool CardLayout::checked(const std::string& path) const {
    if (path == marker || path == records || (!recording.empty() && path == recording)) return true;
    for (const std::string& file : profileFiles) {
        if (path == file) return true;
    }
    return directoryOf(path) == gameDir && isGameFileName(nameOf(path));
}

// Keeps references to the layout and the states, and pointers to the states' timelines, so both
// arguments must outlive the check.
CardCheck::CardCheck(const CardLayout& cardLayout, const CrashStates& crashStates)
    : layout(cardLayout), states(crashStates) {
    // The position in paths() is also the position in a CrashState, so it is stored with the path.
    for (size_t i = 0; i < states.paths().size(); i++) {
        const std::string& path = states.paths()[i];
        if (layout.checked(path) && path != layout.recording)
            checked.push_back({i, path, states.history().of(path), directoryOf(path) == layout.gameDir});
    }
    recordsIndex = states.pathIndex(layout.gameDir + "/exp.dat");
    summaryIndex = states.pathIndex(layout.gameDir + "/exp.summary");
    tableIndex = states.pathIndex(layout.records);
    markerIndex = states.pathIndex(layout.marker);
    recordingIndex = layout.recording.empty() ? -1 : states.pathIndex(layout.recording);
}

// Index -1 reads as absent, so callers need no test of their own for a file the session never had.
int CardCheck::contentIn(const CrashState& state, int index) const {
    return index < 0 ? ContentPool::ABSENT : state[size_t(index)].content;
}

// Many states share one content of the records file, so the parsed form is kept by content number.
// A std::map does not move its elements on insertion, so a returned reference stays good while
// further contents are parsed. A missing file is parsed as empty bytes.
const std::vector<AchievementRecord>& CardCheck::recordsIn(const CrashState& state) const {
    int content = contentIn(state, recordsIndex);
    auto parsed = parsedRecords.find(content);
    if (parsed != parsedRecords.end()) return parsed->second;
    std::string bytes = content == ContentPool::ABSENT ? "" : states.pool().bytes(content);
    return parsedRecords[content] = parseAchievements(bytes);
}

// No check stops the others, so one state can give several lines.
std::vector<std::string> CardCheck::violations(const CrashState& state, const Cut& cut) const {
    std::vector<std::string> found;
    checkWholeVersions(state, found);
    checkSummary(state, found);
    checkMarker(state, found);
    checkScoreTable(state, found);
    checkReported(state, cut, found);
    checkRecording(state, cut, found);
    return found;
}

static std::string sizeOf(const ContentPool& pool, int content) {
    return content == ContentPool::ABSENT ? "missing" : std::to_string(pool.bytes(content).size()) + " bytes";
}

// Absence is a content value like the rest here, so a missing file is tested too and not skipped.
void CardCheck::checkWholeVersions(const CrashState& state, std::vector<std::string>& found) const {
    for (const Checked& file : checked) {
        int content = state[file.index].content;
        if (!file.timeline->settledVersion(content))
            found.push_back(file.path + " is no version the session handed over (" + sizeOf(states.pool(), content) +
                            ")");
    }
}

// The counters that the records of "exp.dat" give: the first record of each
// id a game can define.
static ExpSummary countedBy(const std::vector<AchievementRecord>& records) {
    // insert() refuses an id seen before, so a repeated record adds nothing. Records (1, 10
    // points, unlocked), (2, 20 points, locked) and (1, 50 points, unlocked) give 2 defined, 30
    // points in all, 1 unlocked and 10 points earned.
    ExpSummary counted = {0, 0, 0, 0, 0};
    std::set<int32_t> seen;
    for (const AchievementRecord& record : records) {
        if (record.id < 1 || record.id > MAX_ACHIEVEMENT_ID || !seen.insert(record.id).second) continue;
        counted.achievementCount++;
        counted.pointsTotal += record.points;
        if (record.unlocked == 0) continue;
        counted.unlockedCount++;
        counted.pointsEarned += record.points;
    }
    return counted;
}

// A missing summary claims nothing and passes. A summary beside missing records is held against
// the counts of empty bytes.
void CardCheck::checkSummary(const CrashState& state, std::vector<std::string>& found) const {
    int summaryContent = contentIn(state, summaryIndex);
    if (summaryContent == ContentPool::ABSENT) return;
    ExpSummary summary = {0, 0, 0, 0, 0};
    parseSummary(states.pool().bytes(summaryContent), summary);
    ExpSummary counted = countedBy(recordsIn(state));
    struct Counter {
        const char* name;
        int32_t summarised, held;
    };
    const Counter counters[] = {
        {"unlocked", summary.unlockedCount, counted.unlockedCount},
        {"defined", summary.achievementCount, counted.achievementCount},
        {"points earned", summary.pointsEarned, counted.pointsEarned},
        {"points in all", summary.pointsTotal, counted.pointsTotal},
    };
    for (const Counter& counter : counters) {
        // The comparison goes one way, so a summary may lag behind: 4 unlocked against 5 held
        // passes, 6 against 5 is reported.
        if (counter.summarised > counter.held)
            found.push_back("exp.summary counts " + std::to_string(counter.summarised) + " " + counter.name +
                            " where exp.dat holds " + std::to_string(counter.held));
    }
}

// A marker whose `since` is 0 is either absent or the one found at the start, so it announces
// nothing of this session.
void CardCheck::checkMarker(const CrashState& state, std::vector<std::string>& found) const {
    if (markerIndex < 0 || state[size_t(markerIndex)].since == 0) return;
    size_t since = state[size_t(markerIndex)].since;
    for (const Checked& file : checked) {
        if (!file.inGameDir) continue;
        int content = state[file.index].content;
        // The version the file had at the marker's `since` passes, and so does a later one. With
        // `since` 12 and versions from 0, 8 and 15, the content from 0 is reported, unless it came
        // back later.
        if (!file.timeline->heldSinceVersionAt(since, content))
            found.push_back("the marker is newer than " + file.path + " (" + sizeOf(states.pool(), content) +
                            ", older than the version it announces)");
    }
}

void CardCheck::checkScoreTable(const CrashState& state, std::vector<std::string>& found) const {
    int content = contentIn(state, tableIndex);
    if (content == ContentPool::ABSENT) return;
    const std::string& bytes = states.pool().bytes(content);
    // The size comes first because the code below indexes and decodes the bytes as full rows; with
    // another size the check ends after one line.
    if (bytes.size() != size_t(RECORDS_FILE_BYTES)) {
        found.push_back(layout.records + " is " + std::to_string(bytes.size()) + " bytes, not five rows");
        return;
    }
    for (int row = 0; row < SCORE_ROWS; row++) {
        // The name follows the first 4 bytes of its row. memchr looks no further than the name's
        // own field, so a zero in the next row cannot pass for its end.
        const char* name = bytes.data() + row * SCORE_ROW_BYTES + 4;
        if (!memchr(name, 0, SCORE_NAME_SIZE))
            found.push_back(layout.records + ": the name of row " + std::to_string(row) + " has no end");
    }
    std::vector<ScoreEntry> rows = decodeScoreRows(bytes);
    for (size_t row = 1; row < rows.size(); row++) {
        // Equal scores may follow each other.
        if (rows[row].score > rows[row - 1].score)
            found.push_back(layout.records + ": row " + std::to_string(row) + " scores more than the one above");
    }
}

// The first record of the id decides, as in countedBy(), and an id without a record counts as
// locked.
static bool unlockedIn(const std::vector<AchievementRecord>& records, int id) {
    for (const AchievementRecord& record : records) {
        if (record.id == id) return record.unlocked != 0;
    }
    return false;
}

// The entered row is there, or five rows at least as good pushed it out.
static bool scoreIn(const std::string& table, int score, const std::string& name) {
    // Holds until a lower row shows that there was room. In a table of 50, 40, 30, 20 and 10 a
    // missing score of 5 passes, while a missing 15 fails because of the row of 10.
    bool pushedOut = true;
    for (const ScoreEntry& row : decodeScoreRows(table)) {
        if (row.score == score && name == row.name) return true;
        if (row.score < score) pushedOut = false;
    }
    return pushedOut;
}

void CardCheck::checkReported(const CrashState& state, const Cut& cut, std::vector<std::string>& found) const {
    const Trace& trace = states.events();
    for (size_t at = 0; at < cut.events; at++) {
        const TraceEvent& event = trace[at];
        // The limit itself still excuses a loss: what was told at 500 ms is not demanded at a cut
        // at 1500 ms, but is at 1501 ms.
        if (cut.timeMs - event.timeMs <= REPORTED_KEPT_WITHIN_MS) continue;
        std::string told = " told at " + std::to_string(event.timeMs) + " ms";
        if (event.kind == TraceKind::REPORT_UNLOCK) {
            if (!unlockedIn(recordsIn(state), event.value))
                found.push_back("achievement " + std::to_string(event.value) + " is not unlocked in exp.dat," + told);
        } else if (event.kind == TraceKind::REPORT_SCORE) {
            // A missing table fails here once a score was told early enough, although
            // checkScoreTable() lets it pass.
            int content = contentIn(state, tableIndex);
            if (content == ContentPool::ABSENT || !scoreIn(states.pool().bytes(content), event.value, event.name))
                found.push_back("the score " + std::to_string(event.value) + " of " + event.name + " is not in " +
                                layout.records + "," + told);
        }
    }
}

// Whether the player was told of a finished recording more than a second
// before the cut.
static bool recordingFinishedBefore(const Trace& trace, const Cut& cut) {
    for (size_t at = 0; at < cut.events; at++) {
        if (trace[at].kind == TraceKind::REPORT_RECORDING && cut.timeMs - trace[at].timeMs > REPORTED_KEPT_WITHIN_MS)
            return true;
    }
    return false;
}

// Compares the content with three versions of the timeline: the first (the old file or its
// absence), the second (what the first safe point put in place) and the last (the whole
// recording).
void CardCheck::checkRecording(const CrashState& state, const Cut& cut, std::vector<std::string>& found) const {
    if (recordingIndex < 0) return;
    // The index is not -1, so the path is in the history and of() does not return null.
    const Timeline& timeline = *states.history().of(layout.recording);
    int content = state[size_t(recordingIndex)].content;
    // A single version means that the path never changed in the session; versions[1] below would
    // not exist.
    if (timeline.versions.size() < 2) {
        if (recordingFinishedBefore(states.events(), cut)) found.push_back("the finished recording was never in place");
        return;
    }
    int old = timeline.versions.front().content;
    int last = timeline.versions.back().content;
    bool finished = recordingFinishedBefore(states.events(), cut);
    // The second condition matters when the session ended with the content it began with, which is
    // then the finished recording as well.
    if (content == old && content != last) {
        if (finished)
            found.push_back("the finished recording is not in place: " + layout.recording + " is the old file");
        return;
    }
    const std::string& recorded = states.pool().bytes(last);
    // What the first safe point put in place: the version after the old one.
    const std::string& placed = states.pool().bytes(timeline.versions[1].content);
    // From here the content has to be a beginning of the last version. With 100 bytes placed first
    // and 900 recorded, 60 bytes are too few, 400 pass while the finish is not yet due, and once
    // it is due just the full 900 do.
    const std::string bytes = content == ContentPool::ABSENT ? "" : states.pool().bytes(content);
    if (content == ContentPool::ABSENT || recorded.compare(0, bytes.size(), bytes) != 0 ||
        bytes.size() > recorded.size())
        found.push_back(layout.recording + " is neither the old file nor a beginning of the recording (" +
                        sizeOf(states.pool(), content) + ")");
    else if (bytes.size() < placed.size())
        found.push_back(layout.recording + " holds " + std::to_string(bytes.size()) +
                        " bytes, less than its first safe point put in place (" + std::to_string(placed.size()) + ")");
    else if (finished && content != last)
        found.push_back("the finished recording is cut: " + std::to_string(bytes.size()) + " of " +
                        std::to_string(recorded.size()) + " bytes");
}

// The kinds of events as a line names them, in the order of TraceKind.
static const char* const KIND_NAMES[] = {
    "open",
    "write",
    "truncate",
    "flush",
    "close",
    "rename",
    "rename to a new name",
    "unlink",
    "make directory",
    "lock",
    "unlock",
    "report of an unlock",
    "report of a score",
    "report of a finished recording",
    "call returned",
};
// SETTLED has to stay the last kind for this count to hold. The table is indexed by the kind's
// value, so a new kind needs its name at the same position.
static_assert(sizeof KIND_NAMES / sizeof KIND_NAMES[0] == size_t(TraceKind::SETTLED) + 1, "a name for every kind");

static const char* kindName(TraceKind kind) { return KIND_NAMES[size_t(kind)]; }

std::string describeEvent(const TraceEvent& event) {
    std::string line = std::to_string(event.timeMs) + " ms " + kindName(event.kind);
    if (!event.path.empty()) line += " " + event.path;
    if (!event.target.empty()) line += " to " + event.target;
    if (event.kind == TraceKind::WRITE)
        line += " " + std::to_string(event.bytes.size()) + " bytes at " + std::to_string(event.offset);
    if (event.kind == TraceKind::OPEN && event.created) line += " (made)";
    if (event.kind == TraceKind::REPORT_UNLOCK || event.kind == TraceKind::REPORT_SCORE)
        line += " " + std::to_string(event.value);
    if (event.result < 0) line += " (failed)";
    return line;
}

std::string describeCut(const Trace& trace, const Cut& cut) {
    std::string line = "cut after " + std::to_string(cut.events) + " of " + std::to_string(trace.size()) +
                       " events, at " + std::to_string(cut.timeMs) + " ms";
    // cut.events counts the events that happened and so is also the index of the next one. After
    // the last event there is none, so the line must end before the trace is indexed.
    if (cut.events == trace.size()) return line + ", long after the last";
    const TraceEvent& next = trace[cut.events];
    line += std::string(", before the ") + kindName(next.kind);
    if (!next.path.empty()) line += " of " + nameOf(next.path);
    if (!next.target.empty()) line += " to " + nameOf(next.target);
    return line;
}
