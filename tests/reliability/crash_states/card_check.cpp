#include "tests/reliability/crash_states/card_check.h"

#include <cstring>
#include <set>

#include "game/records_file.h"
#include "store/formats.h"

using namespace expstore;

static std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

static std::string nameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool CardLayout::checked(const std::string& path) const {
    if (path == marker || path == records) return true;
    for (const std::string& file : profileFiles) {
        if (path == file) return true;
    }
    return directoryOf(path) == gameDir && isGameFileName(nameOf(path));
}

CardCheck::CardCheck(const CardLayout& cardLayout, const CrashStates& crashStates)
    : layout(cardLayout), states(crashStates) {}

int CardCheck::contentIn(const CrashState& state, const std::string& path) const {
    auto found = state.find(path);
    return found == state.end() ? ContentPool::ABSENT : found->second.content;
}

std::vector<std::string> CardCheck::violations(const CrashState& state, const Cut& cut) const {
    std::vector<std::string> found;
    checkWholeVersions(state, found);
    checkSummary(state, found);
    checkMarker(state, found);
    checkScoreTable(state, found);
    checkReported(state, cut, found);
    return found;
}

static std::string sizeOf(const ContentPool& pool, int content) {
    return content == ContentPool::ABSENT ? "missing" : std::to_string(pool.bytes(content).size()) + " bytes";
}

void CardCheck::checkWholeVersions(const CrashState& state, std::vector<std::string>& found) const {
    std::set<std::string> paths;
    for (const std::string& path : states.history().paths()) paths.insert(path);
    for (const auto& file : state) paths.insert(file.first);
    for (const std::string& path : paths) {
        if (!layout.checked(path)) continue;
        int content = contentIn(state, path);
        if (!states.history().settledVersion(path, content))
            found.push_back(path + " is no version the session handed over (" + sizeOf(states.pool(), content) + ")");
    }
}

// The counters that the records of "exp.dat" give: the first record of each
// id a game can define.
static ExpSummary countedBy(const std::vector<AchievementRecord>& records) {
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

void CardCheck::checkSummary(const CrashState& state, std::vector<std::string>& found) const {
    int summaryContent = contentIn(state, layout.gameDir + "/exp.summary");
    if (summaryContent == ContentPool::ABSENT) return;
    ExpSummary summary = {0, 0, 0, 0, 0};
    parseSummary(states.pool().bytes(summaryContent), summary);
    int recordsContent = contentIn(state, layout.gameDir + "/exp.dat");
    std::string records = recordsContent == ContentPool::ABSENT ? "" : states.pool().bytes(recordsContent);
    ExpSummary counted = countedBy(parseAchievements(records));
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
        if (counter.summarised > counter.held)
            found.push_back("exp.summary counts " + std::to_string(counter.summarised) + " " + counter.name +
                            " where exp.dat holds " + std::to_string(counter.held));
    }
}

void CardCheck::checkMarker(const CrashState& state, std::vector<std::string>& found) const {
    auto marker = state.find(layout.marker);
    if (marker == state.end() || marker->second.since == 0) return;
    size_t since = marker->second.since;
    for (const std::string& path : states.history().paths()) {
        if (directoryOf(path) != layout.gameDir || !layout.checked(path)) continue;
        int content = contentIn(state, path);
        if (!states.history().heldSinceVersionAt(path, since, content))
            found.push_back("the marker is newer than " + path + " (" + sizeOf(states.pool(), content) +
                            ", older than the version it announces)");
    }
}

void CardCheck::checkScoreTable(const CrashState& state, std::vector<std::string>& found) const {
    int content = contentIn(state, layout.records);
    if (content == ContentPool::ABSENT) return;
    const std::string& bytes = states.pool().bytes(content);
    if (bytes.size() != size_t(RECORDS_FILE_BYTES)) {
        found.push_back(layout.records + " is " + std::to_string(bytes.size()) + " bytes, not five rows");
        return;
    }
    for (int row = 0; row < SCORE_ROWS; row++) {
        const char* name = bytes.data() + row * SCORE_ROW_BYTES + 4;
        if (!memchr(name, 0, SCORE_NAME_SIZE))
            found.push_back(layout.records + ": the name of row " + std::to_string(row) + " has no end");
    }
    std::vector<ScoreEntry> rows = decodeScoreRows(bytes);
    for (size_t row = 1; row < rows.size(); row++) {
        if (rows[row].score > rows[row - 1].score)
            found.push_back(layout.records + ": row " + std::to_string(row) + " scores more than the one above");
    }
}

static bool unlockedIn(const std::string& records, int id) {
    for (const AchievementRecord& record : parseAchievements(records)) {
        if (record.id == id) return record.unlocked != 0;
    }
    return false;
}

// The entered row is there, or five rows at least as good pushed it out.
static bool scoreIn(const std::string& table, int score, const std::string& name) {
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
        if (cut.timeMs - event.timeMs <= REPORTED_KEPT_WITHIN_MS) continue;
        std::string told = " told at " + std::to_string(event.timeMs) + " ms";
        if (event.kind == TraceKind::REPORT_UNLOCK) {
            int content = contentIn(state, layout.gameDir + "/exp.dat");
            if (content == ContentPool::ABSENT || !unlockedIn(states.pool().bytes(content), event.value))
                found.push_back("achievement " + std::to_string(event.value) + " is not unlocked in exp.dat," + told);
        } else if (event.kind == TraceKind::REPORT_SCORE) {
            int content = contentIn(state, layout.records);
            if (content == ContentPool::ABSENT || !scoreIn(states.pool().bytes(content), event.value, event.name))
                found.push_back("the score " + std::to_string(event.value) + " of " + event.name + " is not in " +
                                layout.records + "," + told);
        }
    }
}

static const char* kindName(TraceKind kind) {
    switch (kind) {
    case TraceKind::OPEN: return "open";
    case TraceKind::WRITE: return "write";
    case TraceKind::TRUNCATE: return "truncate";
    case TraceKind::SYNC: return "flush";
    case TraceKind::CLOSE: return "close";
    case TraceKind::RENAME: return "rename";
    case TraceKind::RENAME_NEW: return "rename to a new name";
    case TraceKind::UNLINK: return "unlink";
    case TraceKind::MAKE_DIR: return "make directory";
    case TraceKind::LOCK: return "lock";
    case TraceKind::REPORT_UNLOCK: return "report of an unlock";
    case TraceKind::REPORT_SCORE: return "report of a score";
    case TraceKind::SETTLED: return "call returned";
    }
    return "?";
}

std::string describeCut(const Trace& trace, const Cut& cut) {
    std::string line = "cut after " + std::to_string(cut.events) + " of " + std::to_string(trace.size()) +
                       " events, at " + std::to_string(cut.timeMs) + " ms";
    if (cut.events == trace.size()) return line + ", long after the last";
    const TraceEvent& next = trace[cut.events];
    line += std::string(", before the ") + kindName(next.kind);
    if (!next.path.empty()) line += " of " + nameOf(next.path);
    if (!next.target.empty()) line += " to " + nameOf(next.target);
    return line;
}
