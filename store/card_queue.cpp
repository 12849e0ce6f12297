#include "store/card_queue.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "store/card_writer.h"
#include "store/directory_lock.h"
#include "store/shown_bytes.h"

namespace expstore {

// ---- Writing ----

// Why a write failed, in words.
static std::string reasonOf(int error) {
    if (error == EWOULDBLOCK) return "another program kept the folder locked";
    return strerror(error);
}

// The lock file of a group: in the directory of its first file, where
// that file's links lead when they are followed.
static std::string lockPathOf(const CardGroup& group) {
    if (group.lockName.empty() || group.files.empty()) return "";
    const FileReplacement& first = group.files.front();
    std::string path = first.path;
    if (first.links == LINK_FOLLOWED && !followLinks(first.path, path)) path = first.path;
    return directoryOf(path) + "/" + group.lockName;
}

// Each file joined with what the card holds, in order; the codes of those
// that cannot be (0 for the others).
static std::vector<int> joinWithCard(std::vector<FileReplacement>& files) {
    std::vector<int> refused(files.size(), 0);
    for (size_t i = 0; i < files.size(); i++) {
        if (!files[i].merge) continue;
        std::vector<FileReplacement> before(files.begin(), files.begin() + long(i));
        errno = 0;
        if (!files[i].merge(files[i], before)) refused[i] = errno ? errno : EIO;
    }
    return refused;
}

// The files of a group, under the lock of their directory: what another
// writer put on the card since this process read it is joined in, and
// nothing of another writer's is half-way through meanwhile.
static void writeFiles(const CardGroup& group, WriteOutcome& outcome) {
    DirectoryLock lock;
    std::string lockPath = lockPathOf(group);
    bool busy = !lockPath.empty() && takeDirectoryLock(lockPath, DIRECTORY_LOCK_WAIT_MS, lock) == LOCK_BUSY;
    std::vector<FileReplacement> files = group.files;
    std::vector<int> refused = busy ? std::vector<int>(files.size(), EWOULDBLOCK) : joinWithCard(files);
    std::vector<bool> renamed;
    std::vector<int> errors = replaceFiles(files, refused, &renamed);
    releaseDirectoryLock(lock);
    CardGroup again;
    again.lockName = group.lockName;
    for (size_t i = 0; i < files.size(); i++) {
        const std::string& path = group.files[i].path;
        if (errors[i] == 0) {
            outcome.written.push_back(path);
            continue;
        }
        outcome.why.push_back({path, reasonOf(errors[i])});
        // Renamed, but its directory's flush failed: it goes again as it
        // was written, with the starts it counted already on the card.
        FileReplacement retried = renamed[i] ? files[i] : group.files[i];
        if (renamed[i]) retried.startsCounted = 0;
        again.files.push_back(retried);
    }
    if (!again.files.empty()) outcome.refused.add(again);
}

static void writeGroup(const CardGroup& group, WriteOutcome& outcome) {
    if (!group.files.empty()) writeFiles(group, outcome);
    // Last, so that a program that sees a marker finds the files complete.
    for (const std::string& marker : group.markers) {
        if (truncateFile(marker)) {
            outcome.written.push_back(marker);
            continue;
        }
        outcome.why.push_back({marker, reasonOf(errno ? errno : EIO)});
        CardGroup again;
        again.markers.push_back(marker);
        outcome.refused.add(again);
    }
}

WriteOutcome writePending(const PendingWrites& batch) {
    WriteOutcome outcome;
    for (const CardGroup& group : batch.groups) writeGroup(group, outcome);
    return outcome;
}

ReadResult readHandedOver(const FileReplacement& file, std::string& bytes, size_t limit) {
    if (!file.copiedFrom.empty()) return readFileBytes(file.copiedFrom, bytes, limit, LINK_FOLLOWED);
    bytes = file.bytes.substr(0, limit);
    return READ_OK;
}

// ---- The account of failures ----

static void dropReason(std::vector<UnwrittenFile>& reasons, const std::string& path) {
    reasons.erase(std::remove_if(reasons.begin(), reasons.end(),
                                 [&](const UnwrittenFile& file) { return file.path == path; }),
                  reasons.end());
}

void CardFailures::note(const WriteOutcome& outcome) {
    for (const std::string& path : outcome.written) dropReason(reasons, path);
    retry.dropPaths(outcome.written);
    PendingWrites refused = outcome.refused;
    for (const std::string& dir : forgotten) refused.dropUnder(dir);
    retry.append(refused);
    for (const UnwrittenFile& file : outcome.why) {
        bool gone = std::any_of(forgotten.begin(), forgotten.end(),
                                [&](const std::string& dir) { return isUnder(file.path, dir); });
        if (gone) continue;
        dropReason(reasons, file.path);
        reasons.push_back(file);
    }
}

void CardFailures::retryBefore(PendingWrites& waiting) {
    if (retry.empty()) return;
    PendingWrites all = std::move(retry);
    retry = PendingWrites();
    all.append(waiting);
    waiting = std::move(all);
}

void CardFailures::forget(const std::string& dir) {
    forgotten.push_back(dir);
    retry.dropUnder(dir);
    reasons.erase(std::remove_if(reasons.begin(), reasons.end(),
                                 [&](const UnwrittenFile& file) { return isUnder(file.path, dir); }),
                  reasons.end());
}

// ---- Telling the player ----

#ifdef BRAKKAL2_CONSOLE
// The console's game says nothing, as its launcher expects.
void reportUnwritten(const std::vector<UnwrittenFile>&) {}
#else
void reportUnwritten(const std::vector<UnwrittenFile>& left) {
    // Never destroyed: the end of the process may report after the
    // static objects are gone.
    static std::string* lastSaid = new std::string;
    if (left.empty()) {
        lastSaid->clear();
        return;
    }
    // The files grouped by reason, in the order first met.
    std::vector<std::pair<std::string, std::string>> byReason;
    for (const UnwrittenFile& file : left) {
        auto same = std::find_if(byReason.begin(), byReason.end(),
                                 [&](const std::pair<std::string, std::string>& r) { return r.first == file.reason; });
        std::string shown = shownBytes(file.path);
        if (same == byReason.end()) byReason.push_back({file.reason, shown});
        else same->second += ", " + shown;
    }
    std::string line = "brakkal2: not written to the card:";
    for (size_t i = 0; i < byReason.size(); i++)
        line += (i ? "; " : " ") + byReason[i].second + " (" + byReason[i].first + ")";
    if (line == *lastSaid) return;
    *lastSaid = line;
    fprintf(stderr, "%s\n", line.c_str());
}
#endif

void cardHandOver(const std::vector<FileReplacement>& files, const std::string& marker) {
    CardGroup group;
    group.files = files;
    if (!marker.empty()) group.markers.push_back(marker);
    cardHandOver(group);
}

// One bound for all the ways out of a session: the shutdown, a replay's
// private folder removed after it, the end of the process. Once a way out
// gave up on the card, the next ones do not wait again, unless the card
// answered since.
bool cardFlushBeforeLeaving() {
    using Clock = std::chrono::steady_clock;
    static bool leaving = false;
    static Clock::time_point bound;
    Clock::time_point now = Clock::now();
    if (!leaving || !cardGaveUp()) {
        leaving = true;
        bound = now + std::chrono::milliseconds(CARD_FLUSH_BOUND_MS);
    }
    unsigned left = bound > now ? unsigned(std::chrono::duration_cast<std::chrono::milliseconds>(bound - now).count())
                                : 0;
    cardRetry();
    bool done = cardFlush(left);
    std::vector<UnwrittenFile> unwritten = cardUnwritten();
    reportUnwritten(unwritten);
    if (done) leaving = false;
    return done && unwritten.empty();
}

}  // namespace expstore
