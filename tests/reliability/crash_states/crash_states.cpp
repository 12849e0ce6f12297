/*
 * Replays a recorded trace of file calls onto a model of the card and works out what a cut between
 * the events could leave there. Files and directories are nodes that keep their changes and
 * flushes by event index. The constructor places the initial image, reads the events in order
 * while noting the versions of each path, and then fixes the paths that make up a state. forEach()
 * builds states from the finished model: flushed changes are always in, unflushed directory
 * changes come in subsets and unflushed data in prefixes. Contents are interned, so states compare
 * by number.
 */
#include "tests/reliability/crash_states/crash_states.h"

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_set>

namespace fs = std::filesystem;

// `root` must come without a closing slash, since one character after it is cut off to make the
// paths relative. A walk that meets an error ends, and the image then holds what was read up to
// there.
CardImage readCardImage(const std::string& root) {
    CardImage image;
    image.directories.insert("");
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        std::string path = it->path().string().substr(root.size() + 1);
        // Tested before the questions about directories and files, because those look through a
        // link at its target.
        if (it->is_symlink()) continue;
        if (it->is_directory()) {
            image.directories.insert(path);
        } else if (it->is_regular_file()) {
            std::ifstream in(it->path(), std::ios::binary);
            image.files[path] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return image;
}

// Equal bytes get the same number, so two contents are equal exactly when their numbers are.
int ContentPool::intern(const std::string& bytes) {
    auto known = numbers.find(bytes);
    if (known != numbers.end()) return known->second;
    int number = int(contents.size());
    contents.push_back(bytes);
    numbers.emplace(bytes, number);
    return number;
}

// Adds a version just when the content differs from the last one, so neighbours in `versions`
// differ. A file first seen after 4 events gets the versions {0, ABSENT} and {4, content}.
void CardHistory::note(const std::string& path, size_t events, int content) {
    Timeline& timeline = timelines[path];
    // A path first met after the start was not there at the start.
    if (timeline.versions.empty() && events > 0) {
        timeline.versions.push_back({0, ContentPool::ABSENT});
        timeline.settled.insert(ContentPool::ABSENT);
    }
    if (timeline.versions.empty() || timeline.versions.back().content != content)
        timeline.versions.push_back({events, content});
}

// Settled contents are kept apart from the versions: a version may be a half-written moment, while
// a settled one stood at the start, at a SETTLED event or at the end of the trace.
void CardHistory::noteSettled(const std::string& path, int content) { timelines[path].settled.insert(content); }

const Timeline* CardHistory::of(const std::string& path) const {
    auto found = timelines.find(path);
    return found == timelines.end() ? nullptr : &found->second;
}

std::vector<std::string> CardHistory::paths() const {
    std::vector<std::string> all;
    for (const auto& timeline : timelines) all.push_back(timeline.first);
    return all;
}

// Finds the version in force after `events` events, the last whose `from` is not larger, and
// accepts the content if that version or a later one has it. With versions A from 0, B from 5 and
// C from 9, `events` 7 lets B and C pass but not A, unless A comes back later.
bool Timeline::heldSinceVersionAt(size_t events, int content) const {
    size_t first = 0;
    for (size_t i = 0; i < versions.size() && versions[i].from <= events; i++) first = i;
    for (size_t i = first; i < versions.size(); i++) {
        if (versions[i].content == content) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The model: files and directories as nodes, each with every change the
// trace made to it and the flushes that made its changes durable.

namespace {

// This mark and OUTSIDE are both negative, so a test for `node >= 0` tells a real node from
// either. Index 0 is the root directory.
const int NO_NODE = -1;
// A descriptor of a file outside the card (a source the store copies from).
const int OUTSIDE = -2;

// `truncate` decides how the rest is read: a truncation carries no bytes, a write puts its bytes
// at `offset`.
struct DataChange {
    size_t at;  // index of the event
    bool truncate;
    long long offset;  // a truncation's length
    std::string bytes;
};

struct Entry {
    int node;
    size_t since;  // events up to the change that set it; 0 as found
};
typedef std::map<std::string, Entry> Entries;

// The names of one change reach the card together. A rename within one directory relies on this to
// set the new name and drop the old one in a single step.
struct EntryChange {
    size_t at;
    std::vector<std::pair<std::string, int>> names;  // NO_NODE: the name goes
    // It names a directory or a file the check reads: the others change
    // nothing the check can tell apart, whether they reached the card or not.
    bool relevant = true;
};

// Covers what had been done to the node by then; a later change needs another flush.
struct Flush {
    size_t at;
    size_t covered;  // changes made durable: the first `covered` of the node's
};

// Files use `data` and directories `entryChanges`, and `flushes` counts in whichever of the two
// the node has. A node stays in the list when its last name goes, since a state that the removal
// did not reach still shows it.
struct Node {
    bool directory = false;
    // A directory's path, where it was found or made.
    std::string path;
    // A file that was at some moment at a path the check reads.
    bool mayMatter = false;
    std::string initialBytes;
    Entries initialEntries;
    std::vector<DataChange> data;
    std::vector<EntryChange> entryChanges;
    std::vector<Flush> flushes;
    // With every event applied.
    std::string liveBytes;
    Entries liveEntries;
    int liveContent = ContentPool::ABSENT;
    // Cleared by a data change, so the bytes are interned again after they changed and not after
    // every event.
    bool liveContentKnown = false;
    // The content after each prefix of `data`, once asked for.
    std::vector<int> prefixContents;
};

// A write past the end first fills the gap with zero bytes: 4 bytes at offset 20 of a 10-byte file
// give 24 bytes, with zeros at 10 to 19. A truncation to a greater length adds zeros too.
void applyData(std::string& bytes, const DataChange& change) {
    if (change.truncate) {
        bytes.resize(size_t(change.offset));
        return;
    }
    size_t offset = size_t(change.offset);
    if (bytes.size() < offset + change.bytes.size()) bytes.resize(offset + change.bytes.size());
    bytes.replace(offset, change.bytes.size(), change.bytes);
}

// `since` is the number of events up to and including the change, so event 7 gives 8, and 0
// remains free for entries found at the start.
void applyEntries(Entries& entries, const EntryChange& change) {
    for (const auto& name : change.names) {
        if (name.second == NO_NODE)
            entries.erase(name.first);
        else
            entries[name.first] = {name.second, change.at + 1};
    }
}

// Changes of a node made before the cut, and those of them a flush before
// the cut made durable.
template <typename Change>
size_t changesBefore(const std::vector<Change>& changes, size_t cut) {
    // A cut after N events has seen the indices 0 to N - 1. Changes are added in event order, so
    // counting may stop at the first one that is not before the cut.
    size_t count = 0;
    while (count < changes.size() && changes[count].at < cut) count++;
    return count;
}

size_t durableBefore(const std::vector<Flush>& flushes, size_t cut) {
    // A flush covers the changes from the first one on, so the largest count holds; 0 means that
    // no flush came before the cut.
    size_t covered = 0;
    for (const Flush& flush : flushes) {
        if (flush.at < cut) covered = std::max(covered, flush.covered);
    }
    return covered;
}

// The subsets of `pending` entry changes that may have reached the card.
// Up to a dozen, all of them (4,096 at most; a session keeps a handful
// unflushed, but for the registration of a first start). Beyond, the states
// grow as 2^n for little that a single change out of order does not show:
// every prefix, and every prefix with one change of it missing or one later
// change added.
std::vector<std::vector<bool>> pendingSubsets(size_t pending) {
    std::vector<std::vector<bool>> subsets;
    if (pending <= CrashStates::ALL_SUBSETS_UP_TO) {
        // Bit i of the mask stands for pending change i, so two changes give none, the first, the
        // second and both.
        for (size_t mask = 0; mask < (size_t(1) << pending); mask++) {
            std::vector<bool> kept(pending);
            for (size_t i = 0; i < pending; i++) kept[i] = (mask >> i) & 1;
            subsets.push_back(kept);
        }
        return subsets;
    }
    // The set drops doubles: the prefix of 3 with the fourth change added is also the prefix of 4.
    // Thirteen changes give 158 subsets this way instead of 8,192.
    std::set<std::vector<bool>> distinct;
    for (size_t prefix = 0; prefix <= pending; prefix++) {
        std::vector<bool> kept(pending, false);
        for (size_t i = 0; i < prefix; i++) kept[i] = true;
        distinct.insert(kept);
        for (size_t i = 0; i < pending; i++) {
            std::vector<bool> other = kept;
            other[i] = !other[i];
            distinct.insert(other);
        }
    }
    return std::vector<std::vector<bool>>(distinct.begin(), distinct.end());
}

}  // namespace

// The card as the trace changes it: every node with every change made to
// it and the flushes that made its changes durable.
struct CrashStates::Impl {
    std::string root;
    // These pointers lead to members of the CrashStates that builds the model, so that object has
    // to stay in place while the model is used.
    const std::function<bool(const std::string&)>* matters = nullptr;
    ContentPool* contents = nullptr;
    CardHistory* past = nullptr;
    std::vector<std::string>* troubles = nullptr;
    std::vector<Node> nodes;
    std::map<int, int> descriptors;  // fd -> node, or OUTSIDE
    // Lets a path that has gone be noted as absent, since a walk of the live card no longer finds
    // it.
    std::set<std::string> metPaths;  // every file path met so far

    // Reading the trace, event by event.
    void placeInitial(const CardImage& initial);
    void read(const TraceEvent& event, size_t at);
    void opened(const TraceEvent& event, size_t at);
    void written(const TraceEvent& event, size_t at);
    void truncated(const TraceEvent& event, size_t at);
    void flushed(const TraceEvent& event, size_t at);
    void renamed(const TraceEvent& event, size_t at);
    void unlinked(const TraceEvent& event, size_t at);
    void madeDirectory(const TraceEvent& event, size_t at);
    void noteLive(size_t events);
    void noteSettled();
    // Where a path of the trace stands in the live card: its directory's
    // node and its name ("" for the root itself); false, with a note when
    // it is on the card, when it cannot be followed.
    bool locate(const std::string& path, size_t at, int& dir, std::string& name);
    int nodeAt(int dir, const std::string& name) const;
    int descriptor(const TraceEvent& event, size_t at);
    void changeEntries(int dir, size_t at, std::vector<std::pair<std::string, int>> names);
    void changeData(int node, DataChange change);
    void trouble(size_t at, const std::string& what);

    // Growing the vector may move the nodes, so a Node reference taken before this call must not
    // be used after it. Indices stay valid.
    int newNode(bool directory) {
        nodes.emplace_back();
        nodes.back().directory = directory;
        return int(nodes.size() - 1);
    }

    int liveContentOf(int node) {
        Node& n = nodes[size_t(node)];
        if (!n.liveContentKnown) {
            n.liveContent = contents->intern(n.liveBytes);
            n.liveContentKnown = true;
        }
        return n.liveContent;
    }

    // Computes the contents after all prefixes on the first request and keeps them, so it must not
    // be asked before the whole trace is read: a later data change would not be in the list.
    // Prefix 0 is the file as it began, prefix 2 the file after its first two changes.
    int prefixContent(int node, size_t prefix) {
        Node& n = nodes[size_t(node)];
        if (n.prefixContents.empty()) {
            std::string bytes = n.initialBytes;
            n.prefixContents.push_back(contents->intern(bytes));
            for (const DataChange& change : n.data) {
                applyData(bytes, change);
                n.prefixContents.push_back(contents->intern(bytes));
            }
        }
        return n.prefixContents[prefix];
    }

    // Every file and directory reachable from the root through `entriesOf`,
    // by path.
    template <typename EntriesOf>
    void walk(int dir, const std::string& path, EntriesOf entriesOf, std::vector<std::pair<std::string, Entry>>& into,
              std::set<int>& seen) {
        // A directory is entered once, so entries that led back to it could not make the walk
        // endless.
        if (!seen.insert(dir).second) return;
        for (const auto& entry : entriesOf(dir)) {
            std::string child = path.empty() ? entry.first : path + "/" + entry.first;
            into.push_back({child, entry.second});
            if (nodes[size_t(entry.second.node)].directory) walk(entry.second.node, child, entriesOf, into, seen);
        }
    }

    // What the states of a cut are made of: for each directory, its changes
    // the check can see, made and flushed before the cut; for each file the
    // check may read, its data changes, made and flushed.
    std::vector<size_t> inputsAt(size_t cut) const {
        // Two numbers per node, in node order, so that the lists of two cuts can be compared as a
        // whole. A directory with four changes made, the second and fourth relevant and the first
        // two flushed, gives 2 made and 1 durable. A file the check does not read gives two zeros,
        // so writes to it do not call for new states.
        std::vector<size_t> inputs;
        for (const Node& node : nodes) {
            size_t made = 0, durable = 0;
            if (node.directory) {
                size_t all = changesBefore(node.entryChanges, cut);
                size_t flushed = std::min(all, durableBefore(node.flushes, cut));
                for (size_t c = 0; c < all; c++) {
                    if (!node.entryChanges[c].relevant) continue;
                    made++;
                    if (c < flushed) durable++;
                }
            } else if (node.mayMatter) {
                made = changesBefore(node.data, cut);
                durable = std::min(made, durableBefore(node.flushes, cut));
            }
            inputs.push_back(made);
            inputs.push_back(durable);
        }
        return inputs;
    }

    // The paths of a state, as steps from the root: each directory on the
    // way (parents first) and each file, a name in one of them (-1: the root).
    struct Step {
        int parent;
        std::string name;
    };
    std::vector<Step> dirSteps;
    std::vector<Step> fileSteps;
    void stepsTo(const std::vector<std::string>& paths);

    std::vector<CrashState> statesAt(size_t cut);

    // The card with every event read so far applied, flushed or not.
    std::vector<std::pair<std::string, Entry>> livePaths() {
        std::vector<std::pair<std::string, Entry>> found;
        std::set<int> seen;
        walk(
            0, "", [this](int dir) -> const Entries& { return nodes[size_t(dir)].liveEntries; }, found, seen);
        return found;
    }
};

// The root's path is empty and must not give a name that starts with a slash.
static std::string joined(const std::string& dir, const std::string& name) {
    return dir.empty() ? name : dir + "/" + name;
}

// Drops empty parts and ".", so "a//./b" gives a and b. The end of the string is treated as one
// more slash, which moves `start` past it and ends the loop.
static std::vector<std::string> partsOf(const std::string& relative) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t slash = relative.find('/', start);
        if (slash == std::string::npos) slash = relative.size();
        std::string part = relative.substr(start, slash - start);
        if (!part.empty() && part != ".") parts.push_back(part);
        start = slash + 1;
    }
    return parts;
}

CrashStates::CrashStates(const CardImage& initial, const std::string& cardRoot, const Trace& recorded,
                         std::function<bool(const std::string&)> picks)
    : root(cardRoot), trace(recorded), model(std::make_shared<Impl>()) {
    // Asked for the same few paths again and again: each answer is kept.
    auto answers = std::make_shared<std::unordered_map<std::string, bool>>();
    // The answers sit behind a shared pointer, so copies of this function use one cache. It has to
    // be set before placeInitial(), which marks the nodes with it.
    matters = [picks, answers](const std::string& path) {
        auto known = answers->find(path);
        if (known != answers->end()) return known->second;
        return answers->emplace(path, picks(path)).first->second;
    };
    Impl& m = *model;
    m.root = root;
    m.matters = &matters;
    m.contents = &contents;
    m.past = &past;
    m.troubles = &troubles;
    m.placeInitial(initial);
    // Fills metPaths with the files found. Without this, a file removed by the first event would
    // not be noted as absent.
    m.noteLive(0);
    for (size_t at = 0; at < trace.size(); at++) {
        m.read(trace[at], at);
        m.noteLive(at + 1);
    }
    // What stands after the last event counts as settled even without a closing SETTLED event.
    m.noteSettled();
    // Runs after the whole trace, when the history knows every path. The order made here fixes the
    // index of a path in a state.
    for (const std::string& path : past.paths()) {
        if (matters(path)) statePaths.push_back(path);
    }
    m.stepsTo(statePaths);
}

void CrashStates::Impl::placeInitial(const CardImage& initial) {
    std::map<std::string, int> nodeOf;
    // The root becomes node 0, on which locate(), livePaths() and statesAt() rely.
    nodeOf[""] = newNode(true);
    auto place = [&](const std::string& path, int node) {
        size_t slash = path.find_last_of('/');
        std::string parent = slash == std::string::npos ? "" : path.substr(0, slash);
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // at() throws when the parent has not been placed, so a directory has to come before what
        // it holds.
        nodes[size_t(nodeOf.at(parent))].initialEntries[name] = {node, 0};
        nodeOf[path] = node;
        nodes[size_t(node)].path = path;
        nodes[size_t(node)].mayMatter = (*matters)(path);
    };
    for (const std::string& dir : initial.directories) {
        if (!dir.empty()) place(dir, newNode(true));
    }
    for (const auto& file : initial.files) {
        int node = newNode(false);
        nodes[size_t(node)].initialBytes = file.second;
        nodes[size_t(node)].liveBytes = file.second;
        place(file.first, node);
        // A file found at the start is a first version and a settled one, so a card that none of
        // the session's changes reached still counts as whole.
        past->note(file.first, 0, contents->intern(file.second));
        past->noteSettled(file.first, contents->intern(file.second));
    }
    // Done last, when the initial entries are complete.
    for (Node& node : nodes) node.liveEntries = node.initialEntries;
}

void CrashStates::Impl::trouble(size_t at, const std::string& what) {
    troubles->push_back("event " + std::to_string(at) + ": " + what);
}

// Follows the directories through the live entries but does not look up the last name, so callers
// can ask about a file still to be made. A path outside the card fails without a note and is left
// to the caller to judge.
bool CrashStates::Impl::locate(const std::string& path, size_t at, int& dir, std::string& name) {
    dir = 0;
    name.clear();
    if (path == root) return true;
    // With the slash added, a root "/card" does not take in "/card2/file".
    std::string base = root + "/";
    if (path.compare(0, base.size(), base) != 0) return false;
    std::vector<std::string> parts = partsOf(path.substr(base.size()));
    for (size_t i = 0; i + 1 < parts.size(); i++) {
        auto entry = nodes[size_t(dir)].liveEntries.find(parts[i]);
        if (entry == nodes[size_t(dir)].liveEntries.end() || !nodes[size_t(entry->second.node)].directory) {
            trouble(at, "no directory on the way to " + path);
            return false;
        }
        dir = entry->second.node;
    }
    if (!parts.empty()) name = parts.back();
    return true;
}

int CrashStates::Impl::nodeAt(int dir, const std::string& name) const {
    // locate() gives an empty name for the root, which is then the directory itself.
    if (name.empty()) return dir;
    auto entry = nodes[size_t(dir)].liveEntries.find(name);
    return entry == nodes[size_t(dir)].liveEntries.end() ? NO_NODE : entry->second.node;
}

// OUTSIDE is a known answer and gives no trouble here, whereas a descriptor without an open does.
int CrashStates::Impl::descriptor(const TraceEvent& event, size_t at) {
    auto found = descriptors.find(event.fd);
    if (found != descriptors.end()) return found->second;
    trouble(at, "descriptor " + std::to_string(event.fd) + " was never opened (" + event.path + ")");
    return NO_NODE;
}

void CrashStates::Impl::changeEntries(int dir, size_t at, std::vector<std::pair<std::string, int>> names) {
    // Starts as irrelevant; one name that is a directory or a checked path makes the whole change
    // relevant.
    EntryChange change{at, std::move(names), false};
    for (const auto& entry : change.names) {
        std::string path = joined(nodes[size_t(dir)].path, entry.first);
        if (entry.second >= 0 && nodes[size_t(entry.second)].directory) {
            // The paths of later changes inside the directory are built from this one.
            nodes[size_t(entry.second)].path = path;
            change.relevant = true;
        } else if ((*matters)(path)) {
            // The mark belongs to the node and not to a moment, so a temporary file renamed to a
            // checked path brings along the writes made under its old name.
            if (entry.second >= 0) nodes[size_t(entry.second)].mayMatter = true;
            change.relevant = true;
        }
    }
    applyEntries(nodes[size_t(dir)].liveEntries, change);
    nodes[size_t(dir)].entryChanges.push_back(change);
}

void CrashStates::Impl::changeData(int node, DataChange change) {
    Node& changed = nodes[size_t(node)];
    applyData(changed.liveBytes, change);
    changed.liveContentKnown = false;
    changed.data.push_back(std::move(change));
}

void CrashStates::Impl::opened(const TraceEvent& event, size_t at) {
    int dir;
    std::string name;
    if (!locate(event.path, at, dir, name)) {
        // Reading outside the card is expected, while writing there is noted as trouble. The
        // descriptor is remembered either way, so later calls on it are recognised.
        if ((event.flags & O_ACCMODE) != O_RDONLY || event.created)
            trouble(at, "a file opened for writing outside the card: " + event.path);
        descriptors[event.fd] = OUTSIDE;
        return;
    }
    int node = nodeAt(dir, name);
    if (node == NO_NODE) {
        // The mismatch is noted, and the file is still added as an empty one, so that the calls
        // that follow have a node to act on.
        if (!event.created) trouble(at, "opened a file that is not there: " + event.path);
        node = newNode(false);
        changeEntries(dir, at, {{name, node}});
    } else if (event.created) {
        trouble(at, "created a file that was there already: " + event.path);
    } else if ((event.flags & O_TRUNC) && (event.flags & O_ACCMODE) != O_RDONLY && !nodes[size_t(node)].directory) {
        // Emptying a file on opening is a data change like a write: until a flush covers it, a
        // state may still hold the old bytes.
        changeData(node, {at, true, 0, ""});
    }
    descriptors[event.fd] = node;
}

void CrashStates::Impl::written(const TraceEvent& event, size_t at) {
    // A write of no bytes would just add a prefix equal to the one before it.
    if (event.bytes.empty()) return;
    int node = descriptor(event, at);
    if (node == OUTSIDE) trouble(at, "a write outside the card: " + event.path);
    if (node >= 0) changeData(node, {at, false, event.offset, event.bytes});
}

void CrashStates::Impl::truncated(const TraceEvent& event, size_t at) {
    int node = descriptor(event, at);
    // The event's offset is the new length here.
    if (node >= 0) changeData(node, {at, true, event.offset, ""});
}

void CrashStates::Impl::flushed(const TraceEvent& event, size_t at) {
    int node = descriptor(event, at);
    if (node < 0) return;
    Node& done = nodes[size_t(node)];
    // The count is of the node's own kind of change. Flushing a file thus makes its data durable
    // but not its name, which takes a flush of the directory that holds it.
    done.flushes.push_back({at, done.directory ? done.entryChanges.size() : done.data.size()});
}

void CrashStates::Impl::renamed(const TraceEvent& event, size_t at) {
    int dir, toDir;
    std::string name, toName;
    if (!locate(event.path, at, dir, name) || !locate(event.target, at, toDir, toName)) {
        trouble(at, "a rename outside the card: " + event.path + " to " + event.target);
        return;
    }
    int node = nodeAt(dir, name);
    if (node == NO_NODE) {
        trouble(at, "renamed a file that is not there: " + event.path);
        return;
    }
    if (dir == toDir && name == toName) return;
    if (dir == toDir) {
        // One change holds both names, so it moves the file as a whole or not at all. A file that
        // had the new name is replaced in the same step.
        changeEntries(dir, at, {{toName, node}, {name, NO_NODE}});
        return;
    }
    // Two directories have changes and flushes of their own, so one of these can reach the card
    // without the other: a state may show the file under both names or under neither.
    changeEntries(toDir, at, {{toName, node}});
    changeEntries(dir, at, {{name, NO_NODE}});
}

void CrashStates::Impl::unlinked(const TraceEvent& event, size_t at) {
    int dir;
    std::string name;
    if (!locate(event.path, at, dir, name) || name.empty()) {
        trouble(at, "an unlink outside the card: " + event.path);
        return;
    }
    // Takes away the name alone. Open descriptors can still lead to the node, and so can states
    // that the removal did not reach.
    changeEntries(dir, at, {{name, NO_NODE}});
}

void CrashStates::Impl::madeDirectory(const TraceEvent& event, size_t at) {
    int dir;
    std::string name;
    if (!locate(event.path, at, dir, name) || name.empty()) {
        trouble(at, "a directory made outside the card: " + event.path);
        return;
    }
    // The directory's name is a change of its parent, and names made inside it are changes of its
    // own, so each side needs its own flush.
    changeEntries(dir, at, {{name, newNode(true)}});
}

void CrashStates::Impl::read(const TraceEvent& event, size_t at) {
    // A call that failed changed nothing.
    if (event.result < 0) return;
    switch (event.kind) {
    case TraceKind::OPEN:
        return opened(event, at);
    case TraceKind::WRITE:
        return written(event, at);
    case TraceKind::TRUNCATE:
        return truncated(event, at);
    case TraceKind::SYNC:
        return flushed(event, at);
    case TraceKind::CLOSE:
        // Closing makes nothing durable, so no flush is recorded. The number may be given out
        // again by a later open.
        descriptors.erase(event.fd);
        return;
    case TraceKind::RENAME:
    case TraceKind::RENAME_NEW:
        return renamed(event, at);
    case TraceKind::UNLINK:
        return unlinked(event, at);
    case TraceKind::MAKE_DIR:
        return madeDirectory(event, at);
    case TraceKind::SETTLED:
        return noteSettled();
    // These leave the files as they are, but they still count as events, so there is a cut before
    // and after each of them.
    case TraceKind::LOCK:
    case TraceKind::UNLOCK:
    case TraceKind::REPORT_UNLOCK:
    case TraceKind::REPORT_SCORE:
    case TraceKind::REPORT_RECORDING:
        return;
    }
}

// The history of every file path, once `events` events happened.
void CrashStates::Impl::noteLive(size_t events) {
    // Runs for the card as found and again after each event. note() ignores an unchanged content,
    // so going through every live path adds no needless versions.
    std::set<std::string> now;
    for (const auto& path : livePaths()) {
        if (nodes[size_t(path.second.node)].directory) continue;
        now.insert(path.first);
        past->note(path.first, events, liveContentOf(path.second.node));
    }
    // Gone from the live card, by an unlink or a rename, means absent from this event on.
    for (const std::string& path : metPaths) {
        if (!now.count(path)) past->note(path, events, ContentPool::ABSENT);
    }
    metPaths.insert(now.begin(), now.end());
}

void CrashStates::Impl::noteSettled() {
    std::set<std::string> now;
    for (const auto& path : livePaths()) {
        if (nodes[size_t(path.second.node)].directory) continue;
        now.insert(path.first);
        past->noteSettled(path.first, liveContentOf(path.second.node));
    }
    // Absence becomes a settled content as well, so a state without a file that was removed by
    // then is a whole version of it.
    for (const std::string& path : metPaths) {
        if (!now.count(path)) past->noteSettled(path, ContentPool::ABSENT);
    }
}

// dirStep() adds a directory after its parent and returns its index, or -1 for the root.
// "exp/ann/a" and "exp/ann/b" give the directories {-1, exp} and {0, ann} and the files {1, a} and
// {1, b}.
void CrashStates::Impl::stepsTo(const std::vector<std::string>& paths) {
    std::map<std::string, int> dirIndex;
    std::function<int(const std::string&)> dirStep = [&](const std::string& dir) {
        if (dir.empty()) return -1;
        auto known = dirIndex.find(dir);
        if (known != dirIndex.end()) return known->second;
        size_t slash = dir.find_last_of('/');
        int parent = dirStep(slash == std::string::npos ? "" : dir.substr(0, slash));
        dirSteps.push_back({parent, slash == std::string::npos ? dir : dir.substr(slash + 1)});
        return dirIndex[dir] = int(dirSteps.size() - 1);
    };
    for (const std::string& path : paths) {
        size_t slash = path.find_last_of('/');
        int parent = dirStep(slash == std::string::npos ? "" : path.substr(0, slash));
        // One step per path in the given order, so step f belongs to element f of a state.
        fileSteps.push_back({parent, slash == std::string::npos ? path : path.substr(slash + 1)});
    }
}

// Takes the live card, flushed or not, in the form that readCardImage() gives.
CardImage CrashStates::finalImage() const {
    CardImage image;
    image.directories.insert("");
    for (const auto& path : model->livePaths()) {
        const Node& node = model->nodes[size_t(path.second.node)];
        if (node.directory)
            image.directories.insert(path.first);
        else
            image.files[path.first] = node.liveBytes;
    }
    return image;
}

// Goes from the cut before the first event to the one after the last. The result counts visits, so
// a state that several cuts share is counted for each of them.
size_t CrashStates::forEach(long long endMs, const std::function<void(const CrashState&, const Cut&)>& visit) {
    size_t visited = 0;
    long long timeMs = 0;
    std::vector<size_t> shownBy;
    std::vector<CrashState> states;
    for (size_t cut = 0; cut <= trace.size(); cut++) {
        // A cut is dated as late as it can be, at the time of the event it precedes. Events at 10
        // and 50 ms with endMs 9000 give cuts at 10, 50 and 9000 ms. max() keeps the time from
        // running back where the events' times do.
        timeMs = cut < trace.size() ? std::max(timeMs, trace[cut].timeMs) : std::max(timeMs, endMs);
        // Cuts apart only by events the check cannot see leave the same states.
        std::vector<size_t> inputs = model->inputsAt(cut);
        if (cut == 0 || inputs != shownBy) {
            states = model->statesAt(cut);
            shownBy = inputs;
        }
        // States taken over from the cut before are visited again, since a visitor's answer can
        // depend on the cut's time and events.
        for (const CrashState& state : states) visit(state, Cut{cut, timeMs});
        visited += states.size();
    }
    return visited;
}

// Goes through the combinations of pending directory subsets and, within each, through the data
// prefixes of the files then reachable. Names and data become durable separately, so a new name
// may lead to a file whose last writes are missing.
std::vector<CrashState> CrashStates::Impl::statesAt(size_t cut) {
    // Each directory: its entries as flushed, and the subsets of the changes
    // the check can see that may have reached the card too.
    struct Pending {
        std::vector<const EntryChange*> changes;
        std::vector<std::vector<bool>> subsets;
    };
    std::vector<Entries> durable(nodes.size());
    std::vector<Pending> pending;
    std::vector<int> pendingOf(nodes.size(), -1);
    for (size_t i = 0; i < nodes.size(); i++) {
        const Node& node = nodes[i];
        if (!node.directory) continue;
        durable[i] = node.initialEntries;
        size_t made = changesBefore(node.entryChanges, cut);
        size_t flushed = std::min(made, durableBefore(node.flushes, cut));
        // Flushed changes are applied whether relevant or not. The choice by relevance is made for
        // the unflushed ones, where one more change can double the number of states.
        for (size_t c = 0; c < flushed; c++) applyEntries(durable[i], node.entryChanges[c]);
        Pending dir;
        for (size_t c = flushed; c < made; c++) {
            if (node.entryChanges[c].relevant) dir.changes.push_back(&node.entryChanges[c]);
        }
        // Such a directory keeps -1 in pendingOf and does not multiply the combinations.
        if (dir.changes.empty()) continue;
        dir.subsets = pendingSubsets(dir.changes.size());
        pendingOf[i] = int(pending.size());
        pending.push_back(std::move(dir));
    }
    std::vector<size_t> choice(pending.size(), 0);

    // A name of a directory in the state of `choice`: the last change of it
    // that reached the card, else what was flushed.
    auto lookup = [&](int dir, const std::string& name, Entry& found) {
        if (int p = pendingOf[size_t(dir)]; p >= 0) {
            const Pending& changed = pending[size_t(p)];
            const std::vector<bool>& kept = changed.subsets[choice[size_t(p)]];
            // Goes back from the newest change, because the last one to touch the name decides. A
            // removal ends the search at once, so the flushed entry cannot show through.
            for (size_t c = changed.changes.size(); c-- > 0;) {
                if (!kept[c]) continue;
                for (const auto& entry : changed.changes[c]->names) {
                    if (entry.first != name) continue;
                    if (entry.second == NO_NODE) return false;
                    found = {entry.second, changed.changes[c]->at + 1};
                    return true;
                }
            }
        }
        auto entry = durable[size_t(dir)].find(name);
        if (entry == durable[size_t(dir)].end()) return false;
        found = entry->second;
        return true;
    };

    std::vector<CrashState> states;
    std::unordered_set<std::string> seen;
    std::vector<int> dirNodes(dirSteps.size());
    std::vector<Entry> reached(fileSteps.size());
    for (;;) {
        for (size_t d = 0; d < dirSteps.size(); d++) {
            // Parents come earlier in dirSteps, so their nodes are known by now. A missing parent
            // makes what is below it missing too.
            int parent = dirSteps[d].parent < 0 ? 0 : dirNodes[size_t(dirSteps[d].parent)];
            Entry entry{NO_NODE, 0};
            bool there = parent != NO_NODE && lookup(parent, dirSteps[d].name, entry);
            dirNodes[d] = there && nodes[size_t(entry.node)].directory ? entry.node : NO_NODE;
        }
        // The files, and the prefixes of their data that may have reached
        // the card: durable up to `first`, made up to `second`.
        std::map<int, std::pair<size_t, size_t>> range;
        for (size_t f = 0; f < fileSteps.size(); f++) {
            int dir = fileSteps[f].parent < 0 ? 0 : dirNodes[size_t(fileSteps[f].parent)];
            reached[f] = {NO_NODE, 0};
            if (dir == NO_NODE || !lookup(dir, fileSteps[f].name, reached[f])) continue;
            const Node& node = nodes[size_t(reached[f].node)];
            // A directory standing at a file's path counts as no file.
            if (node.directory) {
                reached[f] = {NO_NODE, 0};
                continue;
            }
            size_t made = changesBefore(node.data, cut);
            // Keyed by node and not by path: a file reached under two names has one content, so
            // both names must show the same prefix.
            range[reached[f].node] = {std::min(made, durableBefore(node.flushes, cut)), made};
        }
        std::map<int, size_t> prefix;
        // Starts from what was flushed, the least that a state can hold.
        for (const auto& file : range) prefix[file.first] = file.second.first;
        for (;;) {
            CrashState state(fileSteps.size(), FileInState{ContentPool::ABSENT, 0});
            std::string key;
            for (size_t f = 0; f < fileSteps.size(); f++) {
                if (reached[f].node != NO_NODE) {
                    int node = reached[f].node;
                    size_t kept = prefix[node];
                    // A file is as new as the later of its name and its last kept data change.
                    // With data from events 3 and 5 and a rename at event 8, `since` is 9; a kept
                    // write after the rename moves it on.
                    size_t dataSince = kept > 0 ? nodes[size_t(node)].data[kept - 1].at + 1 : 0;
                    state[f] = {prefixContent(node, kept), std::max(reached[f].since, dataSince)};
                }
                // Fixed-size numbers for every path in order, so two different states cannot give
                // the same key.
                key.append(reinterpret_cast<const char*>(&state[f].content), sizeof state[f].content);
                key.append(reinterpret_cast<const char*>(&state[f].since), sizeof state[f].since);
            }
            if (seen.insert(key).second) states.push_back(std::move(state));
            // The next combination of prefixes.
            auto next = prefix.begin();
            // Counts up with the first file fastest. Ranges of 1 to 2 and 0 to 1 give (1, 0), (2,
            // 0), (1, 1) and (2, 1). When the last file has wrapped, or no file is reachable, the
            // loop ends.
            for (; next != prefix.end(); ++next) {
                if (next->second < range[next->first].second) {
                    next->second++;
                    break;
                }
                next->second = range[next->first].first;
            }
            if (next == prefix.end()) break;
        }

        // The next combination of directory subsets.
        size_t d = 0;
        // The same counting over the directories' subsets. With nothing pending, the first pass is
        // also the last.
        for (; d < pending.size(); d++) {
            if (++choice[d] < pending[d].subsets.size()) break;
            choice[d] = 0;
        }
        if (d == pending.size()) break;
    }
    return states;
}

// The index holds for any state that forEach() hands out; -1 means the path is not part of the
// states.
int CrashStates::pathIndex(const std::string& path) const {
    auto found = std::find(statePaths.begin(), statePaths.end(), path);
    return found == statePaths.end() ? -1 : int(found - statePaths.begin());
}
