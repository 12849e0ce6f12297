// The file layer: every file operation of the store, and of the game's own
// files, goes through these thin wrappers. In a file of its own
// (store/file_ops.cpp), so that the tests link a layer in its place that
// fails the way a worn, full or read-only card does (tests/support).
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace expstore {

int fileOpen(const std::string& path, int flags, mode_t mode = 0644);
ssize_t fileRead(int fd, void* buffer, size_t size);
ssize_t fileWrite(int fd, const void* buffer, size_t size);
int fileSync(int fd);
int fileClose(int fd);
// Empties an open file.
int fileTruncate(int fd);
int fileRename(const std::string& from, const std::string& to);
// A rename that fails with EEXIST when anything stands at `to` already.
int fileRenameNew(const std::string& from, const std::string& to);
int fileMakeDir(const std::string& path, mode_t mode);
// The status of the entry at `path` itself: a link is not followed.
int fileStat(const std::string& path, struct stat* status);
int fileStatOpen(int fd, struct stat* status);
int fileUnlink(const std::string& path);
// Takes the exclusive advisory lock of an open file (flock) without
// waiting: 0, or -1 with errno EWOULDBLOCK while another descriptor holds
// it, and ENOLCK, ENOSYS or EOPNOTSUPP where the file system keeps no locks.
// The lock is the descriptor's, whatever process or thread holds it.
int fileLock(int fd);
// Releases that lock.
int fileUnlock(int fd);

}  // namespace expstore
