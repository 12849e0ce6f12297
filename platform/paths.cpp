#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

static bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static bool holdsGameData(const std::string& dir) {
    return isDirectory(dir + "/data") && isDirectory(dir + "/lang");
}

static std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

static std::string executableDirectory() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "";
    buffer[length] = 0;
    return parentOf(buffer);
}

void platformEnterGameDirectory() {
    if (holdsGameData(".")) return;
    std::string exeDir = executableDirectory();
    if (exeDir.empty()) return;
    // Beside the program, above a build directory, or where it was installed.
    const std::string candidates[] = {exeDir, parentOf(exeDir), parentOf(parentOf(exeDir)),
#ifdef BRAKKAL2_INSTALLED_DATA_DIR
                                      BRAKKAL2_INSTALLED_DATA_DIR
#endif
    };
    for (const std::string& dir : candidates) {
        if (holdsGameData(dir) && chdir(dir.c_str()) == 0) return;
    }
}

static std::string homeDataDir() {
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/brakkal2";
    const char* home = getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/brakkal2";
    return "/tmp/brakkal2-" + std::to_string(getuid());
}

std::string platformPersonalDataDir() { return homeDataDir() + "/"; }

std::string platformCardMountPoint() {
#ifdef BRAKKAL2_CONSOLE
    return "/mnt/sd";
#else
    const char* card = getenv("BRAKKAL2_CARD");
    if (card && *card) return card;
    return homeDataDir() + "/card";
#endif
}

bool platformCardMayBeCreated() {
#ifdef BRAKKAL2_CONSOLE
    return false;
#else
    // A card named by the player is a mount point: when it is not there, the
    // card is not in, and a directory made in its place would be no card.
    const char* card = getenv("BRAKKAL2_CARD");
    return !(card && *card);
#endif
}

#ifndef BRAKKAL2_CONSOLE
static bool runningInstalled() {
#ifdef BRAKKAL2_INSTALLED_DATA_DIR
    char here[PATH_MAX], installed[PATH_MAX];
    return realpath(".", here) && realpath(BRAKKAL2_INSTALLED_DATA_DIR, installed) &&
           std::string(here) == installed;
#else
    return false;
#endif
}
#endif

std::string platformUserDataDir() {
#ifdef BRAKKAL2_CONSOLE
    return "";
#else
    // Play from a writable game directory keeps its files there; an installed
    // game writes into the user's own data directory.
    if (access(".", W_OK) == 0 && !runningInstalled()) return "";
    std::string dir = homeDataDir();
    platformMakeDirectories(dir);
    return dir + "/";
#endif
}

bool platformMakeDirectories(const std::string& path) {
    if (path.empty()) return false;
    for (size_t at = 1; at <= path.size(); at++) {
        if (at != path.size() && path[at] != '/') continue;
        std::string prefix = path.substr(0, at);
        if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return isDirectory(path);
}
