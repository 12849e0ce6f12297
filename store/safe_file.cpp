#include "store/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "store/file_ops.h"

static const size_t COPY_CHUNK = 4096;

static std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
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

// Fills a temporary file beside `path` through `fill`, then puts it in place.
static bool replaceWith(const std::string& path, const std::function<bool(int)>& fill) {
    std::string temporary = path + ".tmp";
    int fd = fileOpen(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool written = fill(fd) && fileSync(fd) == 0;
    if (fileClose(fd) != 0) written = false;
    if (!written || fileRename(temporary, path) != 0) {
        int error = errno;
        fileUnlink(temporary);
        errno = error;
        return false;
    }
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

bool replaceFileWithCopy(const std::string& path, const std::string& source) {
    int from = fileOpen(source, O_RDONLY);
    if (from < 0) return false;
    bool copied = isRegularFile(from) && replaceWith(path, [&](int to) { return copyAll(from, to); });
    int error = errno;
    fileClose(from);
    errno = error;
    return copied;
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
