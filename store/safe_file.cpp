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

namespace expstore {

static const size_t COPY_CHUNK = 4096;
// Links of links are followed this far at most.
static const int MAX_LINK_HOPS = 16;

// Every open: no waiting on a FIFO or a device, and no terminal taken over.
static const int NO_WAIT = O_NONBLOCK | O_NOCTTY;

static int readFlags(LinkUse links) { return O_RDONLY | NO_WAIT | (links == LINK_REFUSED ? O_NOFOLLOW : 0); }

static std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

static const char TEMPORARY_PREFIX[] = ".";
static const char TEMPORARY_SUFFIX[] = ".tmp";

std::string temporaryPathFor(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameStart) + TEMPORARY_PREFIX + path.substr(nameStart) + TEMPORARY_SUFFIX;
}

// The name of the file whose temporary file `name` would be, or "".
static std::string temporaryOf(const std::string& name) {
    const size_t prefix = sizeof TEMPORARY_PREFIX - 1;
    const size_t suffix = sizeof TEMPORARY_SUFFIX - 1;
    if (name.size() <= prefix + suffix || name.compare(0, prefix, TEMPORARY_PREFIX) != 0 ||
        name.compare(name.size() - suffix, suffix, TEMPORARY_SUFFIX) != 0)
        return "";
    return name.substr(prefix, name.size() - prefix - suffix);
}

static bool isRegularFileAt(const std::string& path) {
    struct stat status;
    return fileStat(path, &status) == 0 && S_ISREG(status.st_mode);
}

// Where a chain of links starting at `path` ends: `path` itself when it is
// no link. The end need not exist yet. False for a loop or a link that
// cannot be read.
static bool followLinks(const std::string& path, std::string& end) {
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

void removeStaleTemporary(const std::string& path, LinkUse links) {
    std::string file = path;
    if (links == LINK_FOLLOWED && !followLinks(path, file)) return;
    std::string temporary = temporaryPathFor(file);
    if (isRegularFileAt(temporary)) fileUnlink(temporary);
}

void removeStaleTemporaries(const std::string& dir, bool (*ownsName)(const std::string& name)) {
    DIR* listing = opendir(dir.c_str());
    if (!listing) return;
    std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    std::vector<std::string> stale;
    while (dirent* entry = readdir(listing)) {
        std::string of = temporaryOf(entry->d_name);
        if (!of.empty() && ownsName(of)) stale.push_back(base + entry->d_name);
    }
    closedir(listing);
    for (const std::string& path : stale) {
        if (isRegularFileAt(path)) fileUnlink(path);
    }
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

static void syncDirectory(const std::string& dir) {
    int fd = fileOpen(dir, O_RDONLY | O_DIRECTORY | NO_WAIT);
    if (fd < 0) return;
    fileSync(fd);
    fileClose(fd);
}

// Removes a temporary file that will not be put in place; errno stays the
// failure's.
static void discardTemporary(const std::string& temporary) {
    int error = errno;
    fileUnlink(temporary);
    errno = error;
}

// Fills the temporary file beside `path` through `fill` and flushes it to
// the card. The temporary file is always a new one: whatever stands at its
// name (another program's file, a link, a FIFO) makes this fail untouched.
// On failure no temporary file of ours is left.
static bool fillTemporary(const std::string& path, const std::function<bool(int)>& fill) {
    std::string temporary = temporaryPathFor(path);
    int fd = fileOpen(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | NO_WAIT, 0644);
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

// Renames the flushed temporary file of `path` over it.
static bool putInPlace(const std::string& path) {
    std::string temporary = temporaryPathFor(path);
    if (replaceable(path) && fileRename(temporary, path) == 0) return true;
    discardTemporary(temporary);
    return false;
}

static bool replaceWith(const std::string& path, const std::function<bool(int)>& fill) {
    if (!fillTemporary(path, fill) || !putInPlace(path)) return false;
    syncDirectory(directoryOf(path));
    return true;
}

bool replaceFile(const std::string& path, const std::string& bytes, LinkUse links) {
    std::string file = path;
    if (links == LINK_FOLLOWED && !followLinks(path, file)) return false;
    return replaceWith(file, [&](int fd) { return writeAll(fd, bytes.data(), bytes.size()); });
}

bool createFile(const std::string& path, const std::string& bytes) {
    if (!fillTemporary(path, [&](int fd) { return writeAll(fd, bytes.data(), bytes.size()); })) return false;
    std::string temporary = temporaryPathFor(path);
    if (fileRenameNew(temporary, path) != 0) {
        discardTemporary(temporary);
        return false;
    }
    syncDirectory(directoryOf(path));
    return true;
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

std::vector<bool> replaceFiles(const std::vector<FileReplacement>& files) {
    std::vector<bool> done(files.size(), false);
    // Where each file is replaced: at the end of its links, when they are followed.
    std::vector<std::string> paths(files.size());
    for (size_t i = 0; i < files.size(); i++) {
        const FileReplacement& file = files[i];
        paths[i] = file.path;
        if (file.links == LINK_FOLLOWED && !followLinks(file.path, paths[i])) continue;
        done[i] = fillTemporary(paths[i], [&](int fd) {
            if (file.copiedFrom.empty()) return writeAll(fd, file.bytes.data(), file.bytes.size());
            return copyFrom(file.copiedFrom, fd);
        });
    }
    std::vector<std::string> directories;
    bool allInPlace = true;
    for (size_t i = 0; i < files.size(); i++) {
        // A file never reaches the card ahead of one before it that did not.
        if (done[i] && !allInPlace) {
            discardTemporary(temporaryPathFor(paths[i]));
            done[i] = false;
        }
        if (done[i]) done[i] = putInPlace(paths[i]);
        allInPlace = allInPlace && done[i];
        if (!done[i]) continue;
        std::string dir = directoryOf(paths[i]);
        if (done[i] && std::find(directories.begin(), directories.end(), dir) == directories.end())
            directories.push_back(dir);
    }
    for (const std::string& dir : directories) syncDirectory(dir);
    return done;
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

bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    for (size_t at = 1; at <= path.size(); at++) {
        if (at != path.size() && path[at] != '/') continue;
        if (path[at - 1] == '/') continue;
        if (fileMakeDir(path.substr(0, at), 0755) != 0 && errno != EEXIST) return false;
    }
    return isRealDirectory(path);
}

}  // namespace expstore
