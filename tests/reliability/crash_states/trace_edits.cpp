/*
 * Builds altered copies of a recorded trace, in which directory flushes are moved, added or
 * removed, so that the same session can be checked under another order of operations. The edits
 * centre on pairs of renames, first onto exp.dat and then onto exp.summary in the game's
 * directory. Helpers find each pair and the flush between them by index, and the public functions
 * edit their own copy, leaving the trace passed in as it was.
 */
#include "tests/reliability/crash_states/trace_edits.h"

#include <fcntl.h>

namespace {

// A descriptor number no recorded session reaches.
const int ADDED_DESCRIPTOR = 100000;

// Stops at one character, so the root stays "/" while "/a/b//" becomes "/a/b".
std::string withoutClosingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A failed rename has a negative result and changed nothing, so it does not count.
bool renamedOnto(const TraceEvent& event, const std::string& path) {
    return (event.kind == TraceKind::RENAME || event.kind == TraceKind::RENAME_NEW) && event.result >= 0 &&
           event.target == path;
}

// `dir` must come without its closing slash, since only the event's path is trimmed here.
bool flushOf(const TraceEvent& event, const std::string& dir) {
    return event.kind == TraceKind::SYNC && event.result >= 0 && withoutClosingSlash(event.path) == dir;
}

// The next rename onto the summary after the records' rename at `records`,
// before the records are renamed again.
size_t summaryRenameAfter(const Trace& trace, size_t records, const std::string& dir) {
    // Returns the trace's size when there is no such rename, which callers take as "none".
    for (size_t i = records + 1; i < trace.size(); i++) {
        if (renamedOnto(trace[i], dir + "/exp.summary")) return i;
        if (renamedOnto(trace[i], dir + "/exp.dat")) break;
    }
    return trace.size();
}

// The flush of `dir` between two events, with the opening and closing of
// its descriptor when they stand right around it.
bool flushBetween(const Trace& trace, size_t after, size_t before, const std::string& dir, size_t& first,
                  size_t& last) {
    // Finds the first such flush only. With the records at 5, an open at 6, the flush at 7, its
    // close at 8 and the summary at 9, first is 6 and last is 8. Both are left untouched when it
    // returns false.
    for (size_t i = after + 1; i < before; i++) {
        if (!flushOf(trace[i], dir)) continue;
        first = last = i;
        if (i > after + 1 && trace[i - 1].kind == TraceKind::OPEN && trace[i - 1].fd == trace[i].fd) first = i - 1;
        if (i + 1 < before && trace[i + 1].kind == TraceKind::CLOSE && trace[i + 1].fd == trace[i].fd) last = i + 1;
        return true;
    }
    return false;
}

// Calls `edit(records, summary)` for every rename of the records that a
// rename of the summary follows; the edit may move or add events between
// the two.
template <typename Edit>
void forEachRenamePair(Trace& trace, const std::string& dir, Edit edit) {
    // The size is read anew each round because an edit may grow the trace. Edits must leave
    // everything up to the records' rename in place, or the index would no longer fit.
    for (size_t i = 0; i < trace.size(); i++) {
        if (!renamedOnto(trace[i], dir + "/exp.dat")) continue;
        size_t summary = summaryRenameAfter(trace, i, dir);
        if (summary < trace.size()) edit(i, summary);
    }
}

}  // namespace

Trace renamedBackToBack(const Trace& trace, const std::string& gameDir) {
    std::string dir = withoutClosingSlash(gameDir);
    Trace edited = trace;
    forEachRenamePair(edited, dir, [&](size_t records, size_t summary) {
        size_t first = 0, last = 0;
        if (!flushBetween(edited, records, summary, dir, first, last)) return;
        Trace flush(edited.begin() + long(first), edited.begin() + long(last) + 1);
        // The moved events take the summary's time, so that the clock does not run backwards in
        // the edited trace.
        for (TraceEvent& event : flush) event.timeMs = edited[summary].timeMs;
        // Inserted behind the summary before the old ones are erased, so first and last still
        // hold. With 5, 6 to 8 and 9 as above, the copies land at 10 to 12; the erase then puts
        // the summary at 6 and the flush at 7 to 9.
        edited.insert(edited.begin() + long(summary) + 1, flush.begin(), flush.end());
        edited.erase(edited.begin() + long(first), edited.begin() + long(last) + 1);
    });
    return edited;
}

namespace {

// Opens `dir`, flushes it and closes it again right after the event `at`.
void addFlushAfter(Trace& trace, size_t at, const std::string& dir) {
    // Static, so each added flush gets a number of its own, even across several edited traces.
    static int descriptor = ADDED_DESCRIPTOR;
    TraceEvent open;
    open.kind = TraceKind::OPEN;
    open.path = dir;
    open.flags = O_RDONLY | O_DIRECTORY;
    open.fd = descriptor++;
    open.result = open.fd;
    // All three events share the time of the event they follow, so later events need no new times.
    open.timeMs = trace[at].timeMs;
    TraceEvent flush = open;
    flush.kind = TraceKind::SYNC;
    flush.result = 0;
    TraceEvent close = flush;
    close.kind = TraceKind::CLOSE;
    trace.insert(trace.begin() + long(at) + 1, {open, flush, close});
}

std::string parentOf(const std::string& path) {
    std::string entry = withoutClosingSlash(path);
    size_t slash = entry.find_last_of('/');
    return slash == 0 ? "/" : entry.substr(0, slash);
}

}  // namespace

Trace flushedBetweenRenames(const Trace& trace, const std::string& gameDir) {
    std::string dir = withoutClosingSlash(gameDir);
    Trace edited = trace;
    forEachRenamePair(edited, dir, [&](size_t records, size_t summary) {
        size_t first = 0, last = 0;
        // A pair that already has a flush between its renames is left alone.
        if (!flushBetween(edited, records, summary, dir, first, last)) addFlushAfter(edited, records, dir);
    });
    return edited;
}

Trace flushedAfterNewDirectories(const Trace& trace) {
    Trace edited = trace;
    for (size_t i = 0; i < edited.size(); i++) {
        // A new directory's entry lives in its parent, so the parent is what gets flushed. The
        // loop also passes over the added events, but none of them makes a directory, so it ends.
        if (edited[i].kind == TraceKind::MAKE_DIR && edited[i].result == 0)
            addFlushAfter(edited, i, parentOf(edited[i].path));
    }
    return edited;
}

Trace flushedInTheOrderThatHolds(const Trace& trace, const std::string& gameDir) {
    return flushedAfterNewDirectories(flushedBetweenRenames(trace, gameDir));
}

Trace withoutFlushesOf(const Trace& trace, const std::string& dir) {
    std::string path = withoutClosingSlash(dir);
    Trace edited;
    for (const TraceEvent& event : trace) {
        // Drops the successful syncs alone; the opens and closes around them stay, as do failed
        // syncs.
        if (!flushOf(event, path)) edited.push_back(event);
    }
    return edited;
}
