#include "store/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

#include "store/file_ops.h"

static const size_t COPY_CHUNK = 4096;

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

static bool isTemporaryName(const std::string& name) {
    const size_t prefix = sizeof TEMPORARY_PREFIX - 1;
    const size_t suffix = sizeof TEMPORARY_SUFFIX - 1;
    return name.size() > prefix + suffix && name.compare(0, prefix, TEMPORARY_PREFIX) == 0 &&
           name.compare(name.size() - suffix, suffix, TEMPORARY_SUFFIX) == 0;
}

static bool isRegularFileAt(const std::string& path) {
    struct stat status;
    return fileStat(path, &status) == 0 && S_ISREG(status.st_mode);
}

void removeStaleTemporary(const std::string& path) {
    std::string temporary = temporaryPathFor(path);
    if (isRegularFileAt(temporary)) fileUnlink(temporary);
}

void removeStaleTemporaries(const std::string& dir) {
    DIR* listing = opendir(dir.c_str());
    if (!listing) return;
    std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    std::vector<std::string> stale;
    while (dirent* entry = readdir(listing)) {
        if (isTemporaryName(entry->d_name)) stale.push_back(base + entry->d_name);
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
    int fd = fileOpen(dir, O_RDONLY | O_DIRECTORY);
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
// the card. On failure no temporary file is left.
static bool fillTemporary(const std::string& path, const std::function<bool(int)>& fill) {
    std::string temporary = temporaryPathFor(path);
    int fd = fileOpen(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool written = fill(fd) && fileSync(fd) == 0;
    if (fileClose(fd) != 0) written = false;
    if (!written) discardTemporary(temporary);
    return written;
}

// Renames the flushed temporary file of `path` over it.
static bool putInPlace(const std::string& path) {
    std::string temporary = temporaryPathFor(path);
    if (fileRename(temporary, path) == 0) return true;
    discardTemporary(temporary);
    return false;
}

static bool replaceWith(const std::string& path, const std::function<bool(int)>& fill) {
    if (!fillTemporary(path, fill) || !putInPlace(path)) return false;
    syncDirectory(directoryOf(path));
    return true;
}

bool replaceFile(const std::string& path, const std::string& bytes) {
    return replaceWith(path, [&](int fd) { return writeAll(fd, bytes.data(), bytes.size()); });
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

// Fills `to` with the bytes of the regular file `source`.
static bool copyFrom(const std::string& source, int to) {
    int from = fileOpen(source, O_RDONLY);
    if (from < 0) return false;
    bool copied = isRegularFile(from) && copyAll(from, to);
    int error = errno;
    fileClose(from);
    errno = error;
    return copied;
}

bool replaceFileWithCopy(const std::string& path, const std::string& source) {
    int from = fileOpen(source, O_RDONLY);
    if (from < 0) return false;
    bool copied = isRegularFile(from) && replaceWith(path, [&](int to) { return copyAll(from, to); });
    int error = errno;
    fileClose(from);
    errno = error;
    return copied;
}

std::vector<bool> replaceFiles(const std::vector<FileReplacement>& files) {
    std::vector<bool> done(files.size(), false);
    for (size_t i = 0; i < files.size(); i++) {
        const FileReplacement& file = files[i];
        done[i] = fillTemporary(file.path, [&](int fd) {
            if (file.copiedFrom.empty()) return writeAll(fd, file.bytes.data(), file.bytes.size());
            return copyFrom(file.copiedFrom, fd);
        });
    }
    std::vector<std::string> directories;
    for (size_t i = 0; i < files.size(); i++) {
        if (!done[i]) continue;
        done[i] = putInPlace(files[i].path);
        std::string dir = directoryOf(files[i].path);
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

ReadResult readFileBytes(const std::string& path, std::string& bytes, size_t limit) {
    bytes.clear();
    int fd = fileOpen(path, O_RDONLY);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? READ_MISSING : READ_FAILED;
    bool read = isRegularFile(fd) && readUpTo(fd, bytes, limit);
    int error = errno;
    fileClose(fd);
    if (read) return READ_OK;
    bytes.clear();
    errno = error;
    return READ_FAILED;
}

bool readWholeFile(const std::string& path, std::string& bytes, size_t limit) {
    return readFileBytes(path, bytes, limit) == READ_OK;
}

bool pathExists(const std::string& path) {
    struct stat status;
    return fileStat(path, &status) == 0;
}

bool truncateFile(const std::string& path) {
    int fd = fileOpen(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    return fileClose(fd) == 0;
}

bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    for (size_t at = 1; at <= path.size(); at++) {
        if (at != path.size() && path[at] != '/') continue;
        if (path[at - 1] == '/') continue;
        if (fileMakeDir(path.substr(0, at), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat status;
    return fileStat(path, &status) == 0 && S_ISDIR(status.st_mode);
}
