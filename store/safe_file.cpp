#include "store/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

#include "store/file_ops.h"
#include "store/temporary_files.h"

namespace expstore {

static const size_t COPY_CHUNK = 4096;
// Links of links are followed this far at most.
static const int MAX_LINK_HOPS = 16;

// Every open: no waiting on a FIFO or a device, and no terminal taken over.
static const int NO_WAIT = O_NONBLOCK | O_NOCTTY;

static int readFlags(LinkUse links) { return O_RDONLY | NO_WAIT | (links == LINK_REFUSED ? O_NOFOLLOW : 0); }

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool followLinks(const std::string& path, std::string& end) {
    end = path;
    for (int hop = 0; hop < MAX_LINK_HOPS; hop++) {
        struct stat status;
        if (fileStat(end, &status) != 0) return errno == ENOENT;
        if (!S_ISLNK(status.st_mode)) return true;
        char target[PATH_MAX];
        ssize_t length = readlink(end.c_str(), target, sizeof target - 1);
        if (length <= 0) return false;
        target[length] = 0;
        end = target[0] == '/' ? std::string(target) : directoryOf(end) + "/" + target;
    }
    errno = ELOOP;
    return false;
}

static bool writeAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = fileWrite(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Flushes a directory's entries to the card: 0, or the errno of a failed
// flush. A file system that cannot flush a directory, or a directory that
// cannot be opened for it, leaves nothing to wait for.
static int syncDirectory(const std::string& dir) {
    int fd = fileOpen(dir, O_RDONLY | O_DIRECTORY | NO_WAIT);
    if (fd < 0) return 0;
    int error = fileSync(fd) == 0 ? 0 : errno;
    fileClose(fd);
    if (error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS || error == EBADF) return 0;
    return error;
}

// Removes a temporary file that will not be put in place; errno stays the
// failure's.
static void discardTemporary(const std::string& temporary) {
    int error = errno;
    fileUnlink(temporary);
    errno = error;
}

// Fills a new temporary file beside `path` through `fill` and flushes it to
// the card; `temporary` names it. Its name is this writer's alone, and
// whatever stands at a name taken (another program's file, a link, a FIFO)
// is left untouched. On failure no temporary file of ours is left.
static bool fillTemporary(const std::string& path, const std::function<bool(int)>& fill, std::string& temporary) {
    int fd = createTemporaryFor(path, temporary);
    if (fd < 0) return false;
    bool written = fill(fd) && fileSync(fd) == 0;
    if (fileClose(fd) != 0) written = false;
    if (!written) discardTemporary(temporary);
    return written;
}

// Only a regular file, or nothing, is replaced: a link, FIFO, directory or
// device at `path` stays as it is.
static bool replaceable(const std::string& path) {
    struct stat status;
    if (fileStat(path, &status) != 0) return errno == ENOENT;
    if (S_ISREG(status.st_mode)) return true;
    errno = EEXIST;
    return false;
}

// Renames the flushed temporary file over `path`.
static bool putInPlace(const std::string& path, const std::string& temporary) {
    if (replaceable(path) && fileRename(temporary, path) == 0) return true;
    discardTemporary(temporary);
    return false;
}

static bool flushDirectoryOf(const std::string& path) {
    int error = syncDirectory(directoryOf(path));
    errno = error;
    return error == 0;
}

static bool replaceWith(const std::string& path, const std::function<bool(int)>& fill) {
    std::string temporary;
    if (!fillTemporary(path, fill, temporary) || !putInPlace(path, temporary)) return false;
    return flushDirectoryOf(path);
}

bool replaceFile(const std::string& path, const std::string& bytes, LinkUse links) {
    std::string file = path;
    if (links == LINK_FOLLOWED && !followLinks(path, file)) return false;
    return replaceWith(file, [&](int fd) { return writeAll(fd, bytes.data(), bytes.size()); });
}

bool createFile(const std::string& path, const std::string& bytes) {
    std::string temporary;
    if (!fillTemporary(path, [&](int fd) { return writeAll(fd, bytes.data(), bytes.size()); }, temporary))
        return false;
    if (fileRenameNew(temporary, path) != 0) {
        discardTemporary(temporary);
        return false;
    }
    return flushDirectoryOf(path);
}

static bool isRegularFile(int fd) {
    struct stat status;
    if (fileStatOpen(fd, &status) != 0) return false;
    if (S_ISREG(status.st_mode)) return true;
    errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return false;
}

static bool copyAll(int from, int to) {
    char buffer[COPY_CHUNK];
    for (;;) {
        ssize_t n = fileRead(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!writeAll(to, buffer, size_t(n))) return false;
    }
}

// The program's own file to copy from, open once it is known to be a
// regular file; -1 otherwise.
static int openSource(const std::string& source) {
    int fd = fileOpen(source, readFlags(LINK_FOLLOWED));
    if (fd < 0) return -1;
    if (isRegularFile(fd)) return fd;
    int error = errno;
    fileClose(fd);
    errno = error;
    return -1;
}

// Fills `to` with the bytes of the regular file `source`.
static bool copyFrom(const std::string& source, int to) {
    int from = openSource(source);
    if (from < 0) return false;
    bool copied = copyAll(from, to);
    int error = errno;
    fileClose(from);
    errno = error;
    return copied;
}

bool replaceFileWithCopy(const std::string& path, const std::string& source) {
    int from = openSource(source);
    if (from < 0) return false;
    bool copied = replaceWith(path, [&](int to) { return copyAll(from, to); });
    int error = errno;
    fileClose(from);
    errno = error;
    return copied;
}

// The renames of one batch, and the directory flushes that make them hold.
struct RenamesInOrder {
    std::vector<int>& errors;
    // Directories renamed into since their last flush, with those files.
    std::vector<std::pair<std::string, std::vector<size_t>>> unflushed;
    // The failure that stops every later rename, 0 while there is none.
    int stopped = 0;

    // Flushes every directory renamed into; a failure falls on the files
    // renamed into it since, which may not hold on the card.
    void flushDirectories() {
        for (const auto& dir : unflushed) {
            int error = syncDirectory(dir.first);
            if (error == 0) continue;
            for (size_t file : dir.second) errors[file] = error;
            if (!stopped) stopped = error;
        }
        unflushed.clear();
    }

    void renamed(size_t file, const std::string& path) {
        std::string dir = directoryOf(path);
        for (auto& entry : unflushed) {
            if (entry.first != dir) continue;
            entry.second.push_back(file);
            return;
        }
        unflushed.push_back({dir, {file}});
    }
};

std::vector<int> replaceFiles(const std::vector<FileReplacement>& files, const std::vector<int>& refused,
                              std::vector<bool>* renamed) {
    std::vector<int> errors(files.size(), 0);
    if (renamed) renamed->assign(files.size(), false);
    // Where each file is replaced: at the end of its links, when they are followed.
    std::vector<std::string> paths(files.size()), temporaries(files.size());
    for (size_t i = 0; i < files.size(); i++) {
        const FileReplacement& file = files[i];
        paths[i] = file.path;
        if (i < refused.size() && refused[i] != 0) {
            errors[i] = refused[i];
            continue;
        }
        bool filled = (file.links != LINK_FOLLOWED || followLinks(file.path, paths[i])) &&
                      fillTemporary(paths[i], [&](int fd) {
                          if (file.copiedFrom.empty()) return writeAll(fd, file.bytes.data(), file.bytes.size());
                          return copyFrom(file.copiedFrom, fd);
                      }, temporaries[i]);
        if (!filled) errors[i] = errno ? errno : EIO;
    }
    RenamesInOrder renames{errors, {}, 0};
    for (size_t i = 0; i < files.size(); i++) {
        // A file never reaches the card ahead of one before it that did not.
        if (!renames.stopped && errors[i] != 0) renames.stopped = errors[i];
        if (!renames.stopped && files[i].followsThoseBefore) renames.flushDirectories();
        if (renames.stopped) {
            if (errors[i] == 0) {
                errors[i] = renames.stopped;
                discardTemporary(temporaries[i]);
            }
            continue;
        }
        if (!putInPlace(paths[i], temporaries[i])) {
            errors[i] = renames.stopped = errno ? errno : EIO;
            continue;
        }
        renames.renamed(i, paths[i]);
        if (renamed) (*renamed)[i] = true;
    }
    renames.flushDirectories();
    return errors;
}

static bool readUpTo(int fd, std::string& bytes, size_t limit) {
    char buffer[COPY_CHUNK];
    while (bytes.size() < limit) {
        size_t wanted = limit - bytes.size();
        if (wanted > sizeof buffer) wanted = sizeof buffer;
        ssize_t n = fileRead(fd, buffer, wanted);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        bytes.append(buffer, size_t(n));
    }
    return true;
}

ReadResult readFileBytes(const std::string& path, std::string& bytes, size_t limit, LinkUse links) {
    bytes.clear();
    int fd = fileOpen(path, readFlags(links));
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? READ_MISSING : READ_FAILED;
    bool read = isRegularFile(fd) && readUpTo(fd, bytes, limit);
    int error = errno;
    fileClose(fd);
    if (read) return READ_OK;
    bytes.clear();
    errno = error;
    return READ_FAILED;
}

ReadResult readWholeLines(const std::string& path, std::string& bytes, size_t limit) {
    ReadResult result = readFileBytes(path, bytes, limit + 1);
    if (result == READ_OK && bytes.size() > limit) {
        if (limit == 0) {
            bytes.clear();
            return result;
        }
        size_t lastBreak = bytes.rfind('\n', limit - 1);
        bytes.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
    }
    return result;
}

bool readWholeFile(const std::string& path, std::string& bytes, size_t limit) {
    return readFileBytes(path, bytes, limit) == READ_OK;
}

bool pathExists(const std::string& path) {
    struct stat status;
    return fileStat(path, &status) == 0;
}

bool isRealDirectory(const std::string& path) {
    std::string entry = path;
    while (entry.size() > 1 && entry.back() == '/') entry.pop_back();
    struct stat status;
    return fileStat(entry, &status) == 0 && S_ISDIR(status.st_mode);
}

bool truncateFile(const std::string& path) {
    // Opened without O_TRUNC: only a regular file is emptied.
    int fd = fileOpen(path, O_WRONLY | O_CREAT | O_NOFOLLOW | NO_WAIT, 0644);
    if (fd < 0) return false;
    bool emptied = isRegularFile(fd) && fileTruncate(fd) == 0;
    if (fileClose(fd) != 0) emptied = false;
    return emptied;
}

int makeDirectoryOnCard(const std::string& path) {
    std::string entry = path;
    while (entry.size() > 1 && entry.back() == '/') entry.pop_back();
    if (fileMakeDir(entry, 0755) != 0) return -1;
    // The new entry is flushed into its parent: a power cut must not take
    // the directory, and everything later written into it, away.
    syncDirectory(directoryOf(entry));
    return 0;
}

bool makeDirectories(const std::string& path, LinkUse links) {
    if (path.empty()) return false;
    for (size_t at = 1; at <= path.size(); at++) {
        if (at != path.size() && path[at] != '/') continue;
        if (path[at - 1] == '/') continue;
        if (makeDirectoryOnCard(path.substr(0, at)) != 0 && errno != EEXIST) return false;
    }
    if (links == LINK_REFUSED) return isRealDirectory(path);
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace expstore
