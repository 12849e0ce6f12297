/*
 * Passes each file operation of the store straight to the operating system and hands back its
 * plain result, with the cause of a failure in errno. Only the open is repeated after a signal;
 * short counts and other interrupted calls reach the caller as they are.
 */
#include "store/file_ops.h"
#include "store/rename_no_replace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace expstore {

int fileOpen(const std::string& path, int flags, mode_t mode) {
    int fd;
    do {
        // Close-on-exec matters for locks too: a descriptor inherited by another program would
        // keep a flock held after this process is gone.
        fd = open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t fileRead(int fd, void* buffer, size_t size) { return read(fd, buffer, size); }

// May write fewer bytes than asked, so the caller has to go on from the returned count.
ssize_t fileWrite(int fd, const void* buffer, size_t size) { return write(fd, buffer, size); }

int fileSync(int fd) { return fsync(fd); }

int fileClose(int fd) { return close(fd); }

int fileTruncate(int fd) { return ftruncate(fd, 0); }

int fileRename(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()); }

int fileRenameNew(const std::string& from, const std::string& to) {
    return renameNoReplace(from, to);
}

int fileMakeDir(const std::string& path, mode_t mode) { return mkdir(path.c_str(), mode); }

int fileStat(const std::string& path, struct stat* status) { return lstat(path.c_str(), status); }

int fileStatOpen(int fd, struct stat* status) { return fstat(fd, status); }

int fileUnlink(const std::string& path) { return unlink(path.c_str()); }

int fileLock(int fd) { return flock(fd, LOCK_EX | LOCK_NB); }

int fileUnlock(int fd) { return flock(fd, LOCK_UN); }

}  // namespace expstore
