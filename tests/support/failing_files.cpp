/*
 * Each file call first goes through shouldFail, which counts it, records it while tracing and
 * decides whether it fails; only then does the real system call run. Calls on a descriptor find
 * their path in a table that fileOpen fills and fileClose empties, so path filters and traces
 * cover them too. The test's hooks change the same file-wide state under one mutex. That mutex is
 * not recursive, so helpers that lock it must be called before the caller takes it.
 */
#include "tests/support/failing_files.h"
#include "store/rename_no_replace.h"
#include "store/temporary_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>

using namespace expstore;

// Matches the single-bit kinds of FileOperation, bits 0 to 10. A new kind needs this and
// FILE_ANY_OPERATION raised, or it goes uncounted.
static const int OPERATION_KINDS = 11;

static int faultKinds = 0;
static int faultAt = 0;
static int faultError = 0;
static bool faultRepeats = false;
// Operations that matched the fault since it was set; operationCounts runs apart from it and
// ignores the path filter.
static int faultSeen = 0;
static std::string faultPathEnd;
static int operationCounts[OPERATION_KINDS];
static std::map<int, std::string> openPaths;
static long long spaceLeft = -1;
static bool tracing = false;
static std::vector<FileTraceEntry> trace;
static bool syncsBlocked = false;
static std::string blockedPathEnd;
// Flushes that began to wait since the last fileBlockSyncs. A release does not lower it by itself;
// the hook sets it back to 0.
static int syncsHeld = 0;
// The card's writer calls the layer from its own thread while the test
// sets faults and reads counts from the main one. Never destroyed: a writer
// held on a blocked flush may still wait on them while the process ends.
static std::mutex& lockOfLayer() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}
static std::condition_variable& releaseOfSyncs() {
    static std::condition_variable* released = new std::condition_variable;
    return *released;
}
static std::condition_variable& syncHeld() {
    static std::condition_variable* held = new std::condition_variable;
    return *held;
}

static bool endsWith(const std::string& path, const std::string& end) {
    if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0) return true;
    // A temporary file of a file goes by that file's name and ".tmp".
    size_t slash = path.find_last_of('/');
    std::string of;
    long writer = 0;
    if (!parseTemporaryName(path.substr(slash == std::string::npos ? 0 : slash + 1), of, writer)) return false;
    // Only the last part of the path was parsed, so this name has no folder: for a temporary file
    // of "a", the end "a.tmp" matches here and "data/a.tmp" does not.
    std::string named = of + ".tmp";
    return named.size() >= end.size() && named.compare(named.size() - end.size(), end.size(), end) == 0;
}

// Counts the operation and tells whether the test hook wants it to fail.
static bool shouldFail(FileOperation kind, const std::string& path, const std::string& otherPath = "") {
    std::lock_guard<std::mutex> held(lockOfLayer());
    for (int bit = 0; bit < OPERATION_KINDS; bit++) {
        if (kind == (1 << bit)) operationCounts[bit]++;
    }
    // Counting and tracing come before the fault is looked at, so an operation made to fail still
    // shows up in both.
    if (tracing) trace.push_back({kind, path, otherPath});
    if (!(faultKinds & kind)) return false;
    // A rename matches by its source or its target.
    if (!faultPathEnd.empty() && !endsWith(path, faultPathEnd) && !endsWith(otherPath, faultPathEnd)) return false;
    faultSeen++;
    // With faultAt 2, the first match passes and the second fails; the third fails only with
    // faultRepeats.
    if (faultSeen == faultAt || (faultRepeats && faultSeen > faultAt)) {
        errno = faultError;
        return true;
    }
    return false;
}

// Empty for a descriptor not in the table. The path is returned as a copy, since another thread
// may erase the entry once the lock is released.
static std::string pathOf(int fd) {
    std::lock_guard<std::mutex> held(lockOfLayer());
    auto open = openPaths.find(fd);
    return open == openPaths.end() ? std::string() : open->second;
}

// pathOf has released the lock by the time the other overload takes it.
static bool shouldFail(FileOperation kind, int fd) { return shouldFail(kind, pathOf(fd)); }

// The caller holds the layer's lock. The count of matches restarts, so `nth` is reckoned from this
// call, while operationCounts keeps its totals.
static void injectFault(int kinds, int nth, int error, bool repeat, const std::string& pathEnd) {
    faultKinds = kinds;
    faultPathEnd = pathEnd;
    faultAt = nth;
    faultError = error;
    faultRepeats = repeat;
    faultSeen = 0;
}

void fileInjectFault(int kinds, int nth, int error, bool repeat, const std::string& pathEnd) {
    std::lock_guard<std::mutex> held(lockOfLayer());
    injectFault(kinds, nth, error, repeat, pathEnd);
}

// Ends the fault, the counts and the space limit. Blocked flushes stay blocked and a running trace
// goes on; those have their own hooks.
void fileClearFault() {
    std::lock_guard<std::mutex> held(lockOfLayer());
    injectFault(0, 0, 0, false, "");
    for (int& count : operationCounts) count = 0;
    spaceLeft = -1;
}

void fileLimitSpace(long long bytes) {
    std::lock_guard<std::mutex> held(lockOfLayer());
    spaceLeft = bytes;
}

void fileBlockSyncs(bool blocked, const std::string& pathEnd) {
    std::lock_guard<std::mutex> held(lockOfLayer());
    syncsBlocked = blocked;
    blockedPathEnd = pathEnd;
    syncsHeld = 0;
    // Wakes every waiting flush to check its path again. One that is still blocked goes back to
    // waiting without being added to the new syncsHeld.
    releaseOfSyncs().notify_all();
}

// Whether a flush of `path` waits now (called with the layer's lock held).
static bool syncWaits(const std::string& path) {
    return syncsBlocked && (blockedPathEnd.empty() || endsWith(path, blockedPathEnd));
}

bool fileWaitForHeldSync(unsigned boundMs) {
    std::unique_lock<std::mutex> held(lockOfLayer());
    // The wait gives up the mutex, which fileSync needs to raise the count. A flush held before
    // this call is seen at once.
    return syncHeld().wait_for(held, std::chrono::milliseconds(boundMs), [] { return syncsHeld > 0; });
}

void fileStartTrace() {
    std::lock_guard<std::mutex> held(lockOfLayer());
    trace.clear();
    tracing = true;
}

std::vector<FileTraceEntry> fileStopTrace() {
    std::lock_guard<std::mutex> held(lockOfLayer());
    tracing = false;
    std::vector<FileTraceEntry> done;
    done.swap(trace);
    return done;
}

int fileOperationCount(int kinds) {
    std::lock_guard<std::mutex> held(lockOfLayer());
    int total = 0;
    for (int bit = 0; bit < OPERATION_KINDS; bit++) {
        // A combined kind gives the sum of its bits: two writes and one rename make 3 for
        // FILE_ANY_CHANGE.
        if (kinds & (1 << bit)) total += operationCounts[bit];
    }
    return total;
}

// The file layer itself, in the store's namespace as the plain one is.
namespace expstore {

int fileOpen(const std::string& path, int flags, mode_t mode) {
    // O_RDONLY is no bit that could be tested for, so an open counts as reading when none of the
    // writing flags is set.
    bool writing = (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
    if (shouldFail(writing ? FILE_OPEN_WRITE : FILE_OPEN_READ, path)) return -1;
    int fd;
    do {
        fd = open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        std::lock_guard<std::mutex> held(lockOfLayer());
        openPaths[fd] = path;
    }
    return fd;
}

ssize_t fileRead(int fd, void* buffer, size_t size) {
    if (shouldFail(FILE_READ, fd)) return -1;
    return read(fd, buffer, size);
}

ssize_t fileWrite(int fd, const void* buffer, size_t size) {
    if (shouldFail(FILE_WRITE, fd)) {
        // The half-write below may change errno, so the injected error is kept and put back. Of 7
        // bytes 3 are written, of a single byte none, and spaceLeft is not charged.
        int error = errno;
        if (size > 1 && write(fd, buffer, size / 2) < 0) {
            // The half-write is only there to leave debris; its result does not matter.
        }
        errno = error;
        return -1;
    }
    // Held across the write itself, so that two threads cannot both spend the same remaining
    // space.
    std::lock_guard<std::mutex> held(lockOfLayer());
    if (spaceLeft < 0) return write(fd, buffer, size);
    if (spaceLeft == 0) {
        errno = ENOSPC;
        return -1;
    }
    // With 10 bytes left, a write of 16 puts down 10 and returns 10; the next one finds 0 left and
    // gets ENOSPC.
    if ((unsigned long long)spaceLeft < size) size = size_t(spaceLeft);
    ssize_t written = write(fd, buffer, size);
    if (written > 0) spaceLeft -= written;
    return written;
}

int fileSync(int fd) {
    if (shouldFail(FILE_SYNC, fd)) return -1;
    // Looked up before the lock is taken below, because pathOf takes it too.
    std::string path = pathOf(fd);
    {
        std::unique_lock<std::mutex> held(lockOfLayer());
        if (syncWaits(path)) {
            syncsHeld++;
            syncHeld().notify_all();
        }
        // Passes straight through when the path is not blocked. While it waits the mutex is free,
        // so other threads' operations go on; the fsync comes after the block so as not to hold
        // them up either.
        releaseOfSyncs().wait(held, [&] { return !syncWaits(path); });
    }
    return fsync(fd);
}

int fileClose(int fd) {
    bool fails = shouldFail(FILE_CLOSE, fd);
    // Kept because erasing and closing may change errno; it is used only when the close is meant
    // to fail.
    int error = errno;
    {
        std::lock_guard<std::mutex> held(lockOfLayer());
        // Must come before close(): after that the system may give the same number to another
        // thread's fileOpen, and this would erase the new file's entry.
        openPaths.erase(fd);
    }
    int result = close(fd);
    if (!fails) return result;
    errno = error;
    return -1;
}

// Has no kind of its own: it counts, and fails, as a FILE_WRITE. It gives nothing back to
// spaceLeft.
int fileTruncate(int fd) {
    if (shouldFail(FILE_WRITE, fd)) return -1;
    return ftruncate(fd, 0);
}

int fileRename(const std::string& from, const std::string& to) {
    if (shouldFail(FILE_RENAME, from, to)) return -1;
    return rename(from.c_str(), to.c_str());
}

// Shares FILE_RENAME with the plain rename, so counts and faults do not tell the two apart.
int fileRenameNew(const std::string& from, const std::string& to) {
    if (shouldFail(FILE_RENAME, from, to)) return -1;
    return renameNoReplace(from, to);
}

int fileMakeDir(const std::string& path, mode_t mode) {
    if (shouldFail(FILE_MAKE_DIR, path)) return -1;
    return mkdir(path.c_str(), mode);
}

int fileStat(const std::string& path, struct stat* status) {
    if (shouldFail(FILE_STAT, path)) return -1;
    // lstat describes a symbolic link itself, not the file it leads to.
    return lstat(path.c_str(), status);
}

int fileStatOpen(int fd, struct stat* status) {
    if (shouldFail(FILE_STAT, fd)) return -1;
    return fstat(fd, status);
}

int fileUnlink(const std::string& path) {
    if (shouldFail(FILE_UNLINK, path)) return -1;
    return unlink(path.c_str());
}

int fileLock(int fd) {
    if (shouldFail(FILE_LOCK, fd)) return -1;
    // LOCK_NB makes a lock held through another open of the file an immediate failure instead of a
    // wait.
    return flock(fd, LOCK_EX | LOCK_NB);
}

int fileUnlock(int fd) {
    if (shouldFail(FILE_LOCK, fd)) return -1;
    return flock(fd, LOCK_UN);
}

}  // namespace expstore
