/*
 * Writes a surface to a new file numbered one above the highest already used with that prefix in
 * the folder. The folder is scanned once; after that the exclusive open decides whether a name is
 * free, so a file that turns up after the scan only costs another attempt. The path is returned
 * once the file is written and closed, and every failure gives an empty string.
 */
#include "platform/screenshot.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/paths.h"
#include "platform/picture_file.h"

static constexpr long MAX_NUMBER = 999999999;
// Names taken by other programs (or links) are stepped over, a few at most.
static constexpr int TRIES = 1000;

static bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The number of a name PREFIX<digits><extension>, or -1.
static long numberOf(const std::string& name, const std::string& prefix, const std::string& extension) {
    // The name must be longer than prefix and extension together, so at least one character is
    // left between them and the two cannot overlap.
    if (name.size() <= prefix.size() + extension.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        !endsWith(name, extension))
        return -1;
    std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
    // Nine digits always fit a 32-bit long, and digits alone leave strtol no sign or space to
    // accept: "0012" gives 12, while a ten-digit name is ignored.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return strtol(digits.c_str(), nullptr, 10);
}

static long highestNumber(const std::string& dir, const std::string& prefix, const std::string& extension) {
    long highest = 0;
    DIR* listing = opendir(dir.c_str());
    if (!listing) return highest;
    while (dirent* entry = readdir(listing)) {
        long number = numberOf(entry->d_name, prefix, extension);
        if (number > highest) highest = number;
    }
    closedir(listing);
    return highest;
}

static std::string numberedName(const std::string& prefix, long number) {
    char digits[24];  // any long, its sign included
    snprintf(digits, sizeof digits, "%04ld", number);
    return prefix + digits + PICTURE_FILE_EXTENSION;
}

static bool writeWhole(SDL_Surface* picture, int fd) {
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        // A failed fdopen leaves the descriptor open; after a successful one, fclose closes it.
        close(fd);
        return false;
    }
    bool written = writePictureFile(picture, file);
    // fclose comes first so that it runs even after a failed write; it also flushes the last
    // buffered bytes, which can itself fail.
    return fclose(file) == 0 && written;
}

std::string saveNumberedPicture(SDL_Surface* picture, const std::string& dir, const std::string& prefix) {
    if (!picture || !platformMakeDirectories(dir)) return "";
    std::string folder = endsWith(dir, "/") ? dir : dir + "/";
    long number = highestNumber(folder, prefix, PICTURE_FILE_EXTENSION);
    // The limit is tested before the increment, so the last name tried is 999999999, still short
    // enough for numberOf to read back.
    for (int attempt = 0; attempt < TRIES && number < MAX_NUMBER; attempt++) {
        std::string path = folder + numberedName(prefix, ++number);
        // Created here and now, or not at all: no name that exists, not
        // even a dangling link, is opened.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return "";
        if (writeWhole(picture, fd)) return path;
        unlink(path.c_str());
        return "";
    }
    return "";
}
