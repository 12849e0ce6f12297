#include "tests/reliability/crash_states/crash_states.h"

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_set>

namespace fs = std::filesystem;

CardImage readCardImage(const std::string& root) {
    CardImage image;
    image.directories.insert("");
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        std::string path = it->path().string().substr(root.size() + 1);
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

int ContentPool::intern(const std::string& bytes) {
    auto known = numbers.find(bytes);
    if (known != numbers.end()) return known->second;
    int number = int(contents.size());
    contents.push_back(bytes);
    numbers.emplace(bytes, number);
    return number;
}

void CardHistory::note(const std::string& path, size_t events, int content) {
    std::vector<Version>& held = versions[path];
    // A path first met after the start was not there at the start.
    if (held.empty() && events > 0) {
        held.push_back({0, ContentPool::ABSENT});
        settled[path].insert(ContentPool::ABSENT);
    }
    if (held.empty() || held.back().content != content) held.push_back({events, content});
}

void CardHistory::noteSettled(const std::string& path, int content) { settled[path].insert(content); }

int CardHistory::contentAt(const std::string& path, size_t events) const {
    auto found = versions.find(path);
    if (found == versions.end()) return ContentPool::ABSENT;
    int content = ContentPool::ABSENT;
    for (const Version& version : found->second) {
        if (version.from > events) break;
        content = version.content;
    }
    return content;
}

bool CardHistory::heldSinceVersionAt(const std::string& path, size_t events, int content) const {
    auto found = versions.find(path);
    if (found == versions.end()) return content == ContentPool::ABSENT;
    const std::vector<Version>& held = found->second;
    size_t first = 0;
    for (size_t i = 0; i < held.size() && held[i].from <= events; i++) first = i;
    for (size_t i = first; i < held.size(); i++) {
        if (held[i].content == content) return true;
    }
    return false;
}

bool CardHistory::settledVersion(const std::string& path, int content) const {
    auto found = settled.find(path);
    if (found == settled.end()) return content == ContentPool::ABSENT;
    return found->second.count(content) > 0;
}

std::vector<std::string> CardHistory::paths() const {
    std::vector<std::string> all;
    for (const auto& path : versions) all.push_back(path.first);
    return all;
}

// ---------------------------------------------------------------------------
// The model: files and directories as nodes, each with every change the
// trace made to it and the flushes that made its changes durable.

namespace {

const int NO_NODE = -1;
// A descriptor of a file outside the card (a source the store copies from).
const int OUTSIDE = -2;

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

struct EntryChange {
    size_t at;
    std::vector<std::pair<std::string, int>> names;  // NO_NODE: the name goes
};

struct Flush {
    size_t at;
    size_t covered;  // changes made durable: the first `covered` of the node's
};

struct Node {
    bool directory = false;
    std::string initialBytes;
    Entries initialEntries;
    std::vector<DataChange> data;
    std::vector<EntryChange> entryChanges;
    std::vector<Flush> flushes;
    // With every event applied.
    std::string liveBytes;
    Entries liveEntries;
    int liveContent = ContentPool::ABSENT;
    bool liveContentKnown = false;
    // The content after each prefix of `data`, once asked for.
    std::vector<int> prefixContents;
};

void applyData(std::string& bytes, const DataChange& change) {
    if (change.truncate) {
        bytes.resize(size_t(change.offset));
        return;
    }
    size_t offset = size_t(change.offset);
    if (bytes.size() < offset + change.bytes.size()) bytes.resize(offset + change.bytes.size());
    bytes.replace(offset, change.bytes.size(), change.bytes);
}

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
    size_t count = 0;
    while (count < changes.size() && changes[count].at < cut) count++;
    return count;
}

size_t durableBefore(const std::vector<Flush>& flushes, size_t cut) {
    size_t covered = 0;
    for (const Flush& flush : flushes) {
        if (flush.at < cut) covered = std::max(covered, flush.covered);
    }
    return covered;
}

// The subsets of `pending` entry changes that may have reached the card.
// Up to a dozen, all of them (4,096 at most: no session keeps more than a
// few changes of one directory unflushed). Beyond, the state grows as 2^n
// for what a single change out of order already shows: every prefix, and
// every prefix with one change of it missing or one later change added.
std::vector<std::vector<bool>> pendingSubsets(size_t pending) {
    std::vector<std::vector<bool>> subsets;
    if (pending <= CrashStates::ALL_SUBSETS_UP_TO) {
        for (size_t mask = 0; mask < (size_t(1) << pending); mask++) {
            std::vector<bool> kept(pending);
            for (size_t i = 0; i < pending; i++) kept[i] = (mask >> i) & 1;
            subsets.push_back(kept);
        }
        return subsets;
    }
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

struct CrashStates::Impl {
    std::vector<Node> nodes;
    std::map<int, int> descriptors;  // fd -> node, or OUTSIDE
    ContentPool* contents = nullptr;
    std::vector<std::string>* troubles = nullptr;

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
    void walk(int dir, const std::string& path, EntriesOf entriesOf,
              std::vector<std::pair<std::string, Entry>>& into, std::set<int>& seen) {
        if (!seen.insert(dir).second) return;
        for (const auto& entry : entriesOf(dir)) {
            std::string child = path.empty() ? entry.first : path + "/" + entry.first;
            into.push_back({child, entry.second});
            if (nodes[size_t(entry.second.node)].directory) walk(entry.second.node, child, entriesOf, into, seen);
        }
    }

    std::vector<std::pair<std::string, Entry>> livePaths() {
        std::vector<std::pair<std::string, Entry>> found;
        std::set<int> seen;
        walk(0, "", [this](int dir) -> const Entries& { return nodes[size_t(dir)].liveEntries; }, found, seen);
        return found;
    }
};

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

CrashStates::CrashStates(const CardImage& initial, const std::string& cardRoot, const Trace& events,
                         std::function<bool(const std::string&)> picks)
    : root(cardRoot), trace(events), matters(std::move(picks)), model(std::make_shared<Impl>()) {
    Impl& m = *model;
    m.contents = &contents;
    m.troubles = &troubles;
    std::map<std::string, int> nodeOf;
    nodeOf[""] = m.newNode(true);
    auto place = [&](const std::string& path, int node) {
        size_t slash = path.find_last_of('/');
        std::string parent = slash == std::string::npos ? "" : path.substr(0, slash);
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        m.nodes[size_t(nodeOf.at(parent))].initialEntries[name] = {node, 0};
        nodeOf[path] = node;
    };
    for (const std::string& dir : initial.directories) {
        if (!dir.empty()) place(dir, m.newNode(true));
    }
    for (const auto& file : initial.files) {
        int node = m.newNode(false);
        m.nodes[size_t(node)].initialBytes = file.second;
        m.nodes[size_t(node)].liveBytes = file.second;
        place(file.first, node);
        past.note(file.first, 0, contents.intern(file.second));
        past.noteSettled(file.first, contents.intern(file.second));
    }
    for (Node& node : m.nodes) node.liveEntries = node.initialEntries;

    // Where a path of the trace stands in the live card: its directory's
    // node and its name; false with a note when it cannot be followed.
    auto locate = [&](const std::string& path, size_t at, int& dir, std::string& name) {
        std::string base = root + "/";
        dir = 0;
        name.clear();
        if (path == root) return true;
        if (path.compare(0, base.size(), base) != 0) return false;
        std::vector<std::string> parts = partsOf(path.substr(base.size()));
        dir = 0;
        name.clear();
        for (size_t i = 0; i < parts.size(); i++) {
            if (i + 1 == parts.size()) {
                name = parts[i];
                return true;
            }
            auto entry = m.nodes[size_t(dir)].liveEntries.find(parts[i]);
            if (entry == m.nodes[size_t(dir)].liveEntries.end() || !m.nodes[size_t(entry->second.node)].directory) {
                troubles.push_back("event " + std::to_string(at) + ": no directory on the way to " + path);
                return false;
            }
            dir = entry->second.node;
        }
        return true;  // the root itself: no name
    };
    auto nodeAt = [&](int dir, const std::string& name) {
        if (name.empty()) return dir;
        auto entry = m.nodes[size_t(dir)].liveEntries.find(name);
        return entry == m.nodes[size_t(dir)].liveEntries.end() ? NO_NODE : entry->second.node;
    };
    auto changeEntries = [&](int dir, size_t at, std::vector<std::pair<std::string, int>> names) {
        EntryChange change{at, std::move(names)};
        applyEntries(m.nodes[size_t(dir)].liveEntries, change);
        m.nodes[size_t(dir)].entryChanges.push_back(change);
    };
    auto changeData = [&](int node, DataChange change) {
        Node& n = m.nodes[size_t(node)];
        applyData(n.liveBytes, change);
        n.liveContentKnown = false;
        n.data.push_back(std::move(change));
    };
    auto descriptor = [&](const TraceEvent& event, size_t at) {
        auto found = m.descriptors.find(event.fd);
        if (found != m.descriptors.end()) return found->second;
        troubles.push_back("event " + std::to_string(at) + ": descriptor " + std::to_string(event.fd) +
                           " was never opened (" + event.path + ")");
        return NO_NODE;
    };
    auto trouble = [&](size_t at, const std::string& what) {
        troubles.push_back("event " + std::to_string(at) + ": " + what);
    };

    std::set<std::string> known;
    auto noteLive = [&](size_t events) {
        std::set<std::string> now;
        for (const auto& path : m.livePaths()) {
            if (m.nodes[size_t(path.second.node)].directory) continue;
            now.insert(path.first);
            past.note(path.first, events, m.liveContentOf(path.second.node));
        }
        for (const std::string& path : known) {
            if (!now.count(path)) past.note(path, events, ContentPool::ABSENT);
        }
        known.insert(now.begin(), now.end());
    };
    auto noteSettledNow = [&] {
        std::set<std::string> now;
        for (const auto& path : m.livePaths()) {
            if (m.nodes[size_t(path.second.node)].directory) continue;
            now.insert(path.first);
            past.noteSettled(path.first, m.liveContentOf(path.second.node));
        }
        for (const std::string& path : known) {
            if (!now.count(path)) past.noteSettled(path, ContentPool::ABSENT);
        }
    };
    noteLive(0);

    for (size_t at = 0; at < trace.size(); at++) {
        const TraceEvent& event = trace[at];
        bool failed = event.result < 0;
        int dir = 0, node = NO_NODE;
        std::string name;
        switch (event.kind) {
        case TraceKind::OPEN: {
            if (failed) break;
            if (!locate(event.path, at, dir, name)) {
                if ((event.flags & O_ACCMODE) != O_RDONLY || event.created)
                    trouble(at, "a file opened for writing outside the card: " + event.path);
                m.descriptors[event.fd] = OUTSIDE;
                break;
            }
            node = nodeAt(dir, name);
            if (node == NO_NODE) {
                if (!event.created) trouble(at, "opened a file that is not there: " + event.path);
                node = m.newNode(false);
                changeEntries(dir, at, {{name, node}});
            } else if (event.created) {
                trouble(at, "created a file that was there already: " + event.path);
            } else if ((event.flags & O_TRUNC) && (event.flags & O_ACCMODE) != O_RDONLY &&
                       !m.nodes[size_t(node)].directory) {
                changeData(node, {at, true, 0, ""});
            }
            m.descriptors[event.fd] = node;
            break;
        }
        case TraceKind::WRITE:
            if (failed || event.bytes.empty()) break;
            node = descriptor(event, at);
            if (node == OUTSIDE) trouble(at, "a write outside the card: " + event.path);
            if (node >= 0) changeData(node, {at, false, event.offset, event.bytes});
            break;
        case TraceKind::TRUNCATE:
            if (failed) break;
            node = descriptor(event, at);
            if (node >= 0) changeData(node, {at, true, event.offset, ""});
            break;
        case TraceKind::SYNC: {
            if (failed) break;
            node = descriptor(event, at);
            if (node < 0) break;
            Node& n = m.nodes[size_t(node)];
            n.flushes.push_back({at, n.directory ? n.entryChanges.size() : n.data.size()});
            break;
        }
        case TraceKind::CLOSE:
            m.descriptors.erase(event.fd);
            break;
        case TraceKind::RENAME:
        case TraceKind::RENAME_NEW: {
            if (failed) break;
            int toDir = 0;
            std::string toName;
            if (!locate(event.path, at, dir, name) || !locate(event.target, at, toDir, toName)) {
                trouble(at, "a rename outside the card: " + event.path + " to " + event.target);
                break;
            }
            node = nodeAt(dir, name);
            if (node == NO_NODE) {
                trouble(at, "renamed a file that is not there: " + event.path);
                break;
            }
            if (dir == toDir && name == toName) break;
            if (dir == toDir) {
                changeEntries(dir, at, {{toName, node}, {name, NO_NODE}});
            } else {
                changeEntries(toDir, at, {{toName, node}});
                changeEntries(dir, at, {{name, NO_NODE}});
            }
            break;
        }
        case TraceKind::UNLINK:
            if (failed) break;
            if (!locate(event.path, at, dir, name)) {
                trouble(at, "an unlink outside the card: " + event.path);
                break;
            }
            changeEntries(dir, at, {{name, NO_NODE}});
            break;
        case TraceKind::MAKE_DIR:
            if (failed) break;
            if (!locate(event.path, at, dir, name) || name.empty()) {
                trouble(at, "a directory made outside the card: " + event.path);
                break;
            }
            changeEntries(dir, at, {{name, m.newNode(true)}});
            break;
        case TraceKind::SETTLED:
            noteSettledNow();
            break;
        case TraceKind::LOCK:
        case TraceKind::REPORT_UNLOCK:
        case TraceKind::REPORT_SCORE:
            break;
        }
        noteLive(at + 1);
    }
    noteSettledNow();
}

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

size_t CrashStates::forEach(long long endMs, const std::function<void(const CrashState&, const Cut&)>& visit) {
    Impl& m = *model;
    size_t visited = 0;
    long long timeMs = 0;
    for (size_t cut = 0; cut <= trace.size(); cut++) {
        timeMs = cut < trace.size() ? std::max(timeMs, trace[cut].timeMs) : std::max(timeMs, endMs);
        Cut at{cut, timeMs};

        // Each directory: what is durable, and the subsets of what is not.
        struct Pending {
            int node;
            Entries durable;
            std::vector<const EntryChange*> changes;
            std::vector<std::vector<bool>> subsets;
        };
        std::vector<Pending> directories;
        for (size_t i = 0; i < m.nodes.size(); i++) {
            const Node& node = m.nodes[i];
            if (!node.directory) continue;
            Pending dir{int(i), node.initialEntries, {}, {}};
            size_t made = changesBefore(node.entryChanges, cut);
            size_t durable = std::min(made, durableBefore(node.flushes, cut));
            for (size_t c = 0; c < durable; c++) applyEntries(dir.durable, node.entryChanges[c]);
            for (size_t c = durable; c < made; c++) dir.changes.push_back(&node.entryChanges[c]);
            dir.subsets = pendingSubsets(dir.changes.size());
            directories.push_back(std::move(dir));
        }

        std::unordered_set<std::string> seen;
        std::vector<size_t> choice(directories.size(), 0);
        for (;;) {
            std::map<int, Entries> entries;
            for (size_t d = 0; d < directories.size(); d++) {
                const Pending& dir = directories[d];
                Entries& these = entries[dir.node] = dir.durable;
                const std::vector<bool>& kept = dir.subsets[choice[d]];
                for (size_t c = 0; c < dir.changes.size(); c++) {
                    if (kept[c]) applyEntries(these, *dir.changes[c]);
                }
            }
            std::vector<std::pair<std::string, Entry>> reached;
            std::set<int> walked;
            m.walk(0, "", [&entries](int dir) -> const Entries& { return entries[dir]; }, reached, walked);

            // The files the check reads, and the prefixes of their data.
            struct Reached {
                std::string path;
                int node;
                size_t entrySince;
                size_t durable, made;
            };
            std::vector<Reached> files;
            for (const auto& path : reached) {
                const Node& node = m.nodes[size_t(path.second.node)];
                if (node.directory || !matters(path.first)) continue;
                size_t made = changesBefore(node.data, cut);
                files.push_back({path.first, path.second.node, path.second.since,
                                 std::min(made, durableBefore(node.flushes, cut)), made});
            }
            std::map<int, size_t> prefix;
            for (const Reached& file : files) prefix[file.node] = file.durable;
            for (;;) {
                CrashState state;
                std::string key;
                for (const Reached& file : files) {
                    size_t kept = prefix[file.node];
                    const Node& node = m.nodes[size_t(file.node)];
                    size_t since = std::max(file.entrySince, kept > 0 ? node.data[kept - 1].at + 1 : 0);
                    int content = m.prefixContent(file.node, kept);
                    state[file.path] = {content, since};
                    key += file.path + '\0' + std::to_string(content) + ':' + std::to_string(since) + '\0';
                }
                if (seen.insert(key).second) {
                    visit(state, at);
                    visited++;
                }
                // The next combination of prefixes.
                auto next = prefix.begin();
                for (; next != prefix.end(); ++next) {
                    size_t made = 0, durable = 0;
                    for (const Reached& file : files) {
                        if (file.node == next->first) {
                            made = file.made;
                            durable = file.durable;
                        }
                    }
                    if (next->second < made) {
                        next->second++;
                        break;
                    }
                    next->second = durable;
                }
                if (next == prefix.end()) break;
            }

            // The next combination of directory subsets.
            size_t d = 0;
            for (; d < directories.size(); d++) {
                if (++choice[d] < directories[d].subsets.size()) break;
                choice[d] = 0;
            }
            if (d == directories.size()) break;
        }
    }
    return visited;
}
