#include "store/directory_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "store/file_ops.h"

namespace expstore {

// The longest pause between two tries, so that a writer that waits takes
// the lock soon after the other lets go.
static const unsigned LONGEST_PAUSE_MS = 16;

static LockResult unavailable(DirectoryLock& lock) {
    int error = errno;
    if (lock.fd >= 0) fileClose(lock.fd);
    lock.fd = -1;
    errno = error;
    return LOCK_UNAVAILABLE;
}

LockResult takeDirectoryLock(const std::string& lockPath, unsigned waitMs, DirectoryLock& lock) {
    lock.fd = fileOpen(lockPath, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (lock.fd < 0) return unavailable(lock);
    struct stat status;
    if (fileStatOpen(lock.fd, &status) != 0 || !S_ISREG(status.st_mode)) return unavailable(lock);
    unsigned waited = 0;
    unsigned pause = 1;
    for (;;) {
        if (fileLock(lock.fd) == 0) return LOCK_TAKEN;
        if (errno != EWOULDBLOCK && errno != EAGAIN && errno != EINTR) return unavailable(lock);
        if (waited >= waitMs) {
            fileClose(lock.fd);
            lock.fd = -1;
            errno = EWOULDBLOCK;
            return LOCK_BUSY;
        }
        usleep(pause * 1000);
        waited += pause;
        if (pause < LONGEST_PAUSE_MS) pause *= 2;
    }
}

void releaseDirectoryLock(DirectoryLock& lock) {
    if (lock.fd < 0) return;
    // Released outright: a child forked meanwhile shares the descriptor,
    // and closing ours alone would leave the lock held with it.
    fileUnlock(lock.fd);
    fileClose(lock.fd);
    lock.fd = -1;
}

}  // namespace expstore
