/*
 * A set of POSIX file calls in which the operations that change the card, and the opens, closes,
 * syncs and locks around them, also append an event to one in-memory trace, stamped by a simulated
 * clock. A call runs for real first, then builds its event from the outcome and passes it to
 * logged(), which stamps and stores it only between recorderStart() and recorderStop(). The map
 * from descriptor to path is kept up at all times, since descriptor calls need it to name their
 * file. Trace, clock, map and exit countdown share one lock.
 */
#include "tests/reliability/crash_states/recording_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "store/file_ops.h"
#include "store/rename_no_replace.h"

// What an operation costs on a slow SD card, in milliseconds of the
// session's clock (as tests/support/slow_files.cpp makes a card slow).
static const long long SYNC_MS = 50;
static const long long OPEN_MS = 2;
static const long long WRITE_MS_PER_BLOCK = 1;
static const long long WRITE_BLOCK = 4096;
static const long long ENTRY_CHANGE_MS = 2;

static bool recording = false;
static Trace trace;
static long long clockMs = 0;
// Counts down in fileSync() whether or not a recording runs; 0 means no exit is pending.
static int syncsUntilExit = 0;
// Every open descriptor's path, recorded or not: a descriptor opened before
// the recording started may still be written during it.
static std::map<int, std::string> openPaths;

// The card's writer may call the layer from its own thread.
static std::mutex& lockOfLayer() {
    // Allocated once and never freed, so the mutex stays valid for calls made while static objects
    // are being destroyed.
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// Logs an operation that began at the clock's reading, and moves the clock
// on by what it cost.
static void logged(TraceEvent event, long long costMs) {
    std::lock_guard<std::mutex> held(lockOfLayer());
    if (!recording) return;
    // The event carries the clock before its own cost: a sync begun at 100 is stamped 100, and the
    // next event 150.
    event.timeMs = clockMs;
    clockMs += costMs;
    trace.push_back(std::move(event));
}

// Takes the lock itself, and the mutex is not recursive, so call it before logged() and never with
// the lock held. A descriptor not in the map gives an empty path.
static TraceEvent eventOn(TraceKind kind, int fd, long long result) {
    TraceEvent event;
    event.kind = kind;
    event.fd = fd;
    event.result = result;
    std::lock_guard<std::mutex> held(lockOfLayer());
    auto open = openPaths.find(fd);
    if (open != openPaths.end()) event.path = open->second;
    return event;
}

static TraceEvent eventAt(TraceKind kind, const std::string& path, long long result, const std::string& target = "") {
    TraceEvent event;
    event.kind = kind;
    event.path = path;
    event.target = target;
    event.result = result;
    return event;
}

// lstat does not follow links, so a dangling link counts as present. Errors other than ENOENT also
// count as not missing.
static bool missing(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) != 0 && errno == ENOENT;
}

void recorderStart() {
    std::lock_guard<std::mutex> held(lockOfLayer());
    trace.clear();
    clockMs = 0;
    recording = true;
}

// The swap leaves the trace empty, but the clock keeps its reading until the next recorderStart().
Trace recorderStop() {
    std::lock_guard<std::mutex> held(lockOfLayer());
    recording = false;
    Trace done;
    done.swap(trace);
    return done;
}

long long recorderNow() {
    std::lock_guard<std::mutex> held(lockOfLayer());
    return clockMs;
}

// Moves the clock even while nothing is recorded; recorderStart() sets it back to 0.
void recorderIdle(long long milliseconds) {
    std::lock_guard<std::mutex> held(lockOfLayer());
    clockMs += milliseconds;
}

// Costs nothing, so the marker bears the time at which the operation logged before it ended, plus
// any idle time since.
void recorderSettled() {
    TraceEvent event;
    event.kind = TraceKind::SETTLED;
    logged(event, 0);
}

static void report(TraceKind kind, int value, const std::string& name) {
    TraceEvent event;
    event.kind = kind;
    event.value = value;
    event.name = name;
    logged(event, 0);
}

void recorderReportUnlock(int id) { report(TraceKind::REPORT_UNLOCK, id, ""); }

void recorderReportScore(int score, const std::string& name) { report(TraceKind::REPORT_SCORE, score, name); }

void recorderReportRecording() { report(TraceKind::REPORT_RECORDING, 0, ""); }

void recorderExitAtSync(int nth) {
    std::lock_guard<std::mutex> held(lockOfLayer());
    syncsUntilExit = nth;
}

static void exitIfAsked() {
    std::lock_guard<std::mutex> held(lockOfLayer());
    // With 2 asked for, the first sync leaves 1 and goes on, and the second reaches 0 and ends the
    // process. _exit skips destructors and stdio flushing, so nothing buffered reaches the card on
    // the way out.
    if (syncsUntilExit > 0 && --syncsUntilExit == 0) _exit(0);
}

// The file layer itself, in the store's namespace as the plain one is.
// Each function does what the plain layer does, then logs what changed.
namespace expstore {

int fileOpen(const std::string& path, int flags, mode_t mode) {
    // Has to be asked before open(): afterwards the file exists either way, and a new file could
    // not be told from an old one.
    bool creating = (flags & O_CREAT) && missing(path);
    int fd;
    do {
        fd = open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    // The logging below can change errno, so the caller's value is kept here and put back before
    // returning. The other wrappers do the same.
    int error = errno;
    if (fd >= 0) {
        std::lock_guard<std::mutex> held(lockOfLayer());
        // Assignment rather than insert, so a reused descriptor number takes its new path.
        openPaths[fd] = path;
    }
    TraceEvent event = eventAt(TraceKind::OPEN, path, fd);
    event.fd = fd;
    event.flags = flags;
    event.created = fd >= 0 && creating;
    logged(event, OPEN_MS);
    errno = error;
    return fd;
}

ssize_t fileRead(int fd, void* buffer, size_t size) { return read(fd, buffer, size); }

ssize_t fileWrite(int fd, const void* buffer, size_t size) {
    // Read before the write, which moves the position past the new bytes.
    off_t offset = lseek(fd, 0, SEEK_CUR);
    // In append mode the kernel writes at the end of the file wherever the position stands, so the
    // size is the true offset.
    if (fcntl(fd, F_GETFL) & O_APPEND) {
        struct stat status;
        if (fstat(fd, &status) == 0) offset = status.st_size;
    }
    ssize_t written = write(fd, buffer, size);
    int error = errno;
    TraceEvent event = eventOn(TraceKind::WRITE, fd, written);
    event.offset = offset;
    // Keeps just the bytes that were accepted, so a short write is recorded as short and a failed
    // one without bytes.
    if (written > 0) event.bytes.assign(static_cast<const char*>(buffer), size_t(written));
    // Rounds up to whole blocks of the size asked for: 1 byte costs 1 ms, 4096 cost 1 and 4097
    // cost 2.
    logged(event, WRITE_MS_PER_BLOCK * ((long long)(size) + WRITE_BLOCK - 1) / WRITE_BLOCK);
    errno = error;
    return written;
}

int fileSync(int fd) {
    // Comes before fsync, so the sync that ends the process has flushed nothing.
    exitIfAsked();
    int result = fsync(fd);
    int error = errno;
    logged(eventOn(TraceKind::SYNC, fd, result), SYNC_MS);
    errno = error;
    return result;
}

int fileClose(int fd) {
    // The event is built first because it needs the path that is erased next.
    TraceEvent event = eventOn(TraceKind::CLOSE, fd, 0);
    {
        std::lock_guard<std::mutex> held(lockOfLayer());
        // Erased before close(): once the number is free, another thread's open may be given it,
        // and a later erase would drop that file's path.
        openPaths.erase(fd);
    }
    int result = close(fd);
    int error = errno;
    event.result = result;
    logged(event, 0);
    errno = error;
    return result;
}

int fileTruncate(int fd) {
    int result = ftruncate(fd, 0);
    int error = errno;
    TraceEvent event = eventOn(TraceKind::TRUNCATE, fd, result);
    event.offset = 0;
    logged(event, ENTRY_CHANGE_MS);
    errno = error;
    return result;
}

int fileRename(const std::string& from, const std::string& to) {
    int result = rename(from.c_str(), to.c_str());
    int error = errno;
    logged(eventAt(TraceKind::RENAME, from, result, to), ENTRY_CHANGE_MS);
    errno = error;
    return result;
}

int fileRenameNew(const std::string& from, const std::string& to) {
    int result = renameNoReplace(from, to);
    int error = errno;
    logged(eventAt(TraceKind::RENAME_NEW, from, result, to), ENTRY_CHANGE_MS);
    errno = error;
    return result;
}

int fileMakeDir(const std::string& path, mode_t mode) {
    int result = mkdir(path.c_str(), mode);
    int error = errno;
    logged(eventAt(TraceKind::MAKE_DIR, path, result), ENTRY_CHANGE_MS);
    errno = error;
    return result;
}

int fileStat(const std::string& path, struct stat* status) { return lstat(path.c_str(), status); }

int fileStatOpen(int fd, struct stat* status) { return fstat(fd, status); }

int fileUnlink(const std::string& path) {
    int result = unlink(path.c_str());
    int error = errno;
    logged(eventAt(TraceKind::UNLINK, path, result), ENTRY_CHANGE_MS);
    errno = error;
    return result;
}

// The advisory lock of a game's directory, where the store takes one.
int fileLock(int fd) {
    int result = flock(fd, LOCK_EX | LOCK_NB);
    int error = errno;
    logged(eventOn(TraceKind::LOCK, fd, result), 0);
    errno = error;
    return result;
}

int fileUnlock(int fd) {
    int result = flock(fd, LOCK_UN);
    int error = errno;
    logged(eventOn(TraceKind::UNLOCK, fd, result), 0);
    errno = error;
    return result;
}

}  // namespace expstore
