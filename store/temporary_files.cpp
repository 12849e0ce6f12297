#include "store/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <vector>

#include "store/directory_lock.h"
#include "store/file_ops.h"

namespace expstore {

static const char TEMPORARY_PREFIX[] = ".";
static const char TEMPORARY_SUFFIX[] = ".tmp";
// Names tried before a writer gives up: only another program that fills
// them on purpose takes that many.
static const int NAME_TRIES = 64;

// Numbers the temporary files of this process, whichever thread makes them.
static std::atomic<unsigned> lastNumber{0};

static std::string nameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

static std::string placeOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string temporaryNameFor(const std::string& path, long writer, unsigned number) {
    return placeOf(path) + TEMPORARY_PREFIX + nameOf(path) + "." + std::to_string(writer) + "-" +
           std::to_string(number) + TEMPORARY_SUFFIX;
}

int createTemporaryFor(const std::string& path, std::string& temporary) {
    for (int tries = 0; tries < NAME_TRIES; tries++) {
        temporary = temporaryNameFor(path, long(getpid()), ++lastNumber);
        int fd = fileOpen(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Digits only, no sign, within a process id's range.
static bool parseNumber(const std::string& digits, long& value) {
    if (digits.empty() || digits.size() > 10) return false;
    value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= INT_MAX;
}

bool parseTemporaryName(const std::string& entry, std::string& of, long& writer) {
    const size_t prefix = sizeof TEMPORARY_PREFIX - 1;
    const size_t suffix = sizeof TEMPORARY_SUFFIX - 1;
    if (entry.size() <= prefix + suffix || entry.compare(0, prefix, TEMPORARY_PREFIX) != 0 ||
        entry.compare(entry.size() - suffix, suffix, TEMPORARY_SUFFIX) != 0)
        return false;
    std::string middle = entry.substr(prefix, entry.size() - prefix - suffix);
    size_t dot = middle.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return false;
    std::string owner = middle.substr(dot + 1);
    size_t dash = owner.find('-');
    long number = 0;
    if (dash == std::string::npos || !parseNumber(owner.substr(0, dash), writer) ||
        !parseNumber(owner.substr(dash + 1), number) || writer <= 0)
        return false;
    of = middle.substr(0, dot);
    return true;
}

bool isTemporaryOf(const std::string& temporaryPath, const std::string& path) {
    std::string of;
    long writer = 0;
    return placeOf(temporaryPath) == placeOf(path) && parseTemporaryName(nameOf(temporaryPath), of, writer) &&
           of == nameOf(path);
}

// A process that no longer exists. One that another user runs, or that
// cannot be asked, is taken as alive; so is this process, whose writer
// removes what it does not put in place.
static bool writerIsGone(long writer) {
    if (writer == long(getpid())) return false;
    return kill(pid_t(writer), 0) != 0 && errno == ESRCH;
}

static bool isRegularFileAt(const std::string& path) {
    struct stat status;
    return fileStat(path, &status) == 0 && S_ISREG(status.st_mode);
}

void removeStaleTemporaries(const std::string& dir, const std::function<bool(const std::string&)>& ownsName,
                            const std::string& lockName) {
    std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    DirectoryLock lock;
    // A writer at work there may be half-way through a file: its
    // temporary files are no leftovers. This start leaves them to the next.
    if (!lockName.empty() && takeDirectoryLock(base + lockName, 0, lock) == LOCK_BUSY) return;
    std::vector<std::string> stale;
    if (DIR* listing = opendir(base.empty() ? "." : base.c_str())) {
        while (dirent* entry = readdir(listing)) {
            std::string of;
            long writer = 0;
            if (parseTemporaryName(entry->d_name, of, writer) && ownsName(of) && writerIsGone(writer))
                stale.push_back(base + entry->d_name);
        }
        closedir(listing);
    }
    for (const std::string& path : stale) {
        if (isRegularFileAt(path)) fileUnlink(path);
    }
    releaseDirectoryLock(lock);
}

void removeStaleTemporariesOf(const std::string& path, LinkUse links, const std::string& lockName) {
    std::string file = path;
    if (links == LINK_FOLLOWED && !followLinks(path, file)) return;
    std::string name = nameOf(file);
    removeStaleTemporaries(directoryOf(file), [&](const std::string& of) { return of == name; }, lockName);
}

}  // namespace expstore
