/*
 * Reads a whole file into a string after checking its kind and size on the open descriptor, so the
 * file checked is the file read.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FileReadResult readRegularFile(const std::string& path, uint64_t limit, std::string& bytes) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {FileRead::CANNOT_OPEN, errno};
    struct stat status;
    FileReadResult read{FileRead::OK};
    if (fstat(fd, &status) != 0) {
        // errno is taken here, before close() can change it.
        read = {FileRead::CANNOT_OPEN, errno};
    } else if (!S_ISREG(status.st_mode)) {
        read.result = FileRead::NOT_REGULAR;
    } else if (uint64_t(status.st_size) > limit) {
        read.result = FileRead::TOO_LARGE;
        read.size = uint64_t(status.st_size);
    } else {
        bytes.resize(size_t(status.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            // Zero is the end of a file that has shrunk since fstat; the resize below then cuts
            // off the unfilled tail.
            if (n <= 0) break;
            got += size_t(n);
        }
        bytes.resize(got);
        read.size = got;
    }
    close(fd);
    return read;
}
