// Every state a power cut could leave on the card, built in memory from the
// card as a session found it and the trace of what the session did.
//
// The card's file system is taken to keep, of what happened after the last
// completed flush of each file and of each directory:
// - of each file's data (writes, truncations), any prefix: data written in
//   order, cut anywhere, and all of it once the file is flushed;
// - of each directory's entry changes (creations, renames, unlinks, new
//   directories), any subset, once that directory was not flushed after
//   them: an entry change may reach the card before one made earlier.
//   Changes of one name keep their order (a name is one entry, where the
//   last write wins); changes of different names commute, so a subset fixes
//   the state whatever the order they reached the card in. A rename is one
//   change of its directory: both names or neither.
// A file's flush does not keep its name, nor a directory's flush the data of
// its files. Nothing is lost that was flushed before the cut.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/reliability/crash_states/trace.h"

// A card as files (path -> bytes) and directories, by path relative to the
// card's root ("" being the root itself).
struct CardImage {
    std::map<std::string, std::string> files;
    std::set<std::string> directories;
};

// The card under `root` as it stands (links and special files are refused).
CardImage readCardImage(const std::string& root);

// File contents, each kept once and named by a number.
class ContentPool {
public:
    static constexpr int ABSENT = -1;
    int intern(const std::string& bytes);
    const std::string& bytes(int content) const { return contents[size_t(content)]; }

private:
    std::vector<std::string> contents;
    std::unordered_map<std::string, int> numbers;
};

// A file in a crash state: its content, and how far its history reached:
// the number of trace events up to and including the newest one that the
// state keeps of it (its data or its entry), 0 when it is as the session
// found it.
struct FileInState {
    int content;
    size_t since;
};
// The files the check reads, by their index in CrashStates::paths().
typedef std::vector<FileInState> CrashState;

// A cut: the first `events` events of the trace happened; the state lasts
// until `timeMs` on the session's clock.
struct Cut {
    size_t events;
    long long timeMs;
};

// What one path held as the session ran, with every event applied: the
// contents it went through, and those it held whenever the session's call
// returned (the first and the last moment included).
struct Timeline {
    struct Version {
        size_t from;  // events before it began
        int content;
    };
    std::vector<Version> versions;
    std::set<int> settled;

    // Whether the path held `content` at some moment from the start of the
    // version it held after `events` events on.
    bool heldSinceVersionAt(size_t events, int content) const;
    bool settledVersion(int content) const { return settled.count(content) > 0; }
};

class CardHistory {
public:
    void note(const std::string& path, size_t events, int content);
    void noteSettled(const std::string& path, int content);
    // Null for a path that never held anything.
    const Timeline* of(const std::string& path) const;
    std::vector<std::string> paths() const;

private:
    std::map<std::string, Timeline> timelines;
};

// The card's history and its crash states for one session.
class CrashStates {
public:
    // Directory entry changes pending at a cut beyond this many are not
    // tried in every subset: see pendingSubsets in crash_states.cpp.
    static constexpr size_t ALL_SUBSETS_UP_TO = 12;

    // Interprets the trace on the card `initial`, under `root` (the paths
    // of the trace are absolute). `matters` picks the files a state is told
    // apart by: two states that differ only in other files are one.
    CrashStates(const CardImage& initial, const std::string& root, const Trace& trace,
                std::function<bool(const std::string&)> matters);

    const ContentPool& pool() const { return contents; }
    // The paths of a state: every file the check reads that the session
    // had at some moment.
    const std::vector<std::string>& paths() const { return statePaths; }
    // Its index in paths(), or -1.
    int pathIndex(const std::string& path) const;
    const CardHistory& history() const { return past; }
    const Trace& events() const { return trace; }
    // What the card holds with every event applied: the real card after the
    // session, if the trace was read right.
    CardImage finalImage() const;
    // Where the trace could not be followed (an unknown descriptor, a path
    // outside the card...): empty when all is well.
    const std::vector<std::string>& problems() const { return troubles; }

    // Calls `visit` once for each distinct state of each cut, the cut
    // before the first event and after the last (at `endMs`) included.
    // Returns how many states were visited.
    size_t forEach(long long endMs, const std::function<void(const CrashState&, const Cut&)>& visit);

    struct Impl;

private:
    std::string root;
    Trace trace;
    std::function<bool(const std::string&)> matters;
    ContentPool contents;
    CardHistory past;
    std::vector<std::string> statePaths;
    std::vector<std::string> troubles;
    std::shared_ptr<Impl> model;
};
