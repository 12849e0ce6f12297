/*
 * Hands each operation to the system, with a sleep first when a file is opened for reading,
 * written or flushed. The switch is atomic, since one thread may turn it while another is in a
 * call. Results and errno are the system's own.
 */
#include "tests/support/slow_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "store/file_ops.h"
#include "store/rename_no_replace.h"

static const int SYNC_MS = 50;
static const int WRITE_MS_PER_BLOCK = 1;
static const size_t WRITE_BLOCK = 4096;
static const int OPEN_FOR_READING_MS = 2;

static std::atomic<bool> slowCard(true);

void slowCardSetSlow(bool slow) { slowCard = slow; }

static void waitForCard(int milliseconds) {
    if (slowCard && milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace expstore {

int fileOpen(const std::string& path, int flags, mode_t mode) {
    // O_RDONLY has no bit of its own, hence the mask. Opens that may create or empty a file are
    // not delayed.
    if ((flags & O_ACCMODE) == O_RDONLY && !(flags & (O_CREAT | O_TRUNC))) waitForCard(OPEN_FOR_READING_MS);
    int fd;
    // Only the open is repeated after a signal, so the delay is paid once.
    do {
        fd = open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t fileRead(int fd, void* buffer, size_t size) { return read(fd, buffer, size); }

ssize_t fileWrite(int fd, const void* buffer, size_t size) {
    // Rounds up to whole blocks: 1 or 4096 bytes cost 1 ms, 4097 cost 2, and 0 cost nothing. The
    // size asked for counts, even if less gets written.
    waitForCard(int((size + WRITE_BLOCK - 1) / WRITE_BLOCK) * WRITE_MS_PER_BLOCK);
    return write(fd, buffer, size);
}

int fileSync(int fd) {
    // Comes on top of the time the real fsync takes.
    waitForCard(SYNC_MS);
    return fsync(fd);
}

int fileClose(int fd) { return close(fd); }

int fileTruncate(int fd) { return ftruncate(fd, 0); }

int fileRename(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()); }

int fileRenameNew(const std::string& from, const std::string& to) { return renameNoReplace(from, to); }

int fileMakeDir(const std::string& path, mode_t mode) { return mkdir(path.c_str(), mode); }

int fileStat(const std::string& path, struct stat* status) { return lstat(path.c_str(), status); }

int fileStatOpen(int fd, struct stat* status) { return fstat(fd, status); }

int fileUnlink(const std::string& path) { return unlink(path.c_str()); }

int fileLock(int fd) { return flock(fd, LOCK_EX | LOCK_NB); }

int fileUnlock(int fd) { return flock(fd, LOCK_UN); }

}  // namespace expstore
