#include "platform/paths.h"

#include <fcntl.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/shown_bytes.h"
#include "store/safe_file.h"

// Filled before static objects are built (the language list needs it), so
// it is made on first use rather than by the static initialisers.
static GameDataSearch& foundGameData() {
    static GameDataSearch search;
    return search;
}

static bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static bool holdsGameData(const std::string& dir) {
    return isDirectory(dir + "/data") && isDirectory(dir + "/lang");
}

static std::string realPath(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? buffer : "";
}

#ifdef __EMSCRIPTEN__
// Under Node the program is its script, wherever Node itself lives; a page
// has no folder of its own.
static std::string programPath() {
    char path[PATH_MAX] = "";
    EM_ASM({
        var file = typeof __filename === "string" ? __filename : "";
        stringToUTF8(file, $0, $1);
    }, path, int(sizeof path));
    return realPath(path);
}
#else
static std::string programPath() { return realPath("/proc/self/exe"); }
#endif

static std::string executableDirectory() {
    std::string program = programPath();
    size_t slash = program.find_last_of('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : program.substr(0, slash);
}

const char* platformDataDirFromProgram() {
#ifdef BRAKKAL2_DATA_FROM_PROGRAM
    return BRAKKAL2_DATA_FROM_PROGRAM;
#else
    return "../share/brakkal2";
#endif
}

// The build's source tree counts only for a program inside its build
// directory: an installed copy must not read whatever lies at that path.
static bool insideBuildDirectory(const std::string& programDir) {
#ifdef BRAKKAL2_BUILD_BINARY_DIR
    std::string build = realPath(BRAKKAL2_BUILD_BINARY_DIR);
    std::string program = realPath(programDir);
    return !build.empty() && (program == build || program.compare(0, build.size() + 1, build + "/") == 0);
#else
    (void)programDir;
    return false;
#endif
}

struct Candidate {
    std::string dir;
    GameDataPlace place;
};

static std::vector<Candidate> candidatesFor(const std::string& workingDir, const std::string& programDir) {
    std::vector<Candidate> candidates = {{workingDir, DATA_IN_WORKING_DIRECTORY}};
    if (!programDir.empty()) {
        candidates.push_back({programDir, DATA_BESIDE_PROGRAM});
        candidates.push_back({programDir + "/" + platformDataDirFromProgram(), DATA_INSTALLED});
#ifdef BRAKKAL2_BUILD_SOURCE_DIR
        if (insideBuildDirectory(programDir)) candidates.push_back({BRAKKAL2_BUILD_SOURCE_DIR, DATA_IN_SOURCE_TREE});
#endif
    }
#ifdef BRAKKAL2_INSTALLED_DATA_DIR
    candidates.push_back({BRAKKAL2_INSTALLED_DATA_DIR, DATA_INSTALLED});
#endif
    return candidates;
}

GameDataSearch platformFindGameData(const std::string& workingDir, const std::string& programDir) {
    GameDataSearch search;
    std::vector<Candidate> candidates = candidatesFor(workingDir, programDir);
    for (const Candidate& candidate : candidates) {
        std::string shown = realPath(candidate.dir);
        search.searched.push_back(shown.empty() ? candidate.dir : shown);
        if (!holdsGameData(candidate.dir)) continue;
        search.place = candidate.place;
        search.dir = shown.empty() ? candidate.dir : shown;
        break;
    }
    // A player who starts the game inside an installed data directory still
    // plays an installed game: its files go to the user's own directory.
    for (const Candidate& candidate : candidates) {
        if (search.place != DATA_NOT_FOUND && candidate.place == DATA_INSTALLED &&
            realPath(candidate.dir) == search.dir)
            search.place = DATA_INSTALLED;
    }
    return search;
}

// Where the player started the program, kept before the move to the data:
// every path they give is theirs, not the data folder's. Empty while the
// program has not moved (the tests, the console in its game folder).
static std::string& startDirectory() {
    static std::string dir;
    return dir;
}

// The start folder by name, or, when it has none that getcwd can give
// (removed, or a path too long), through a descriptor held open for the
// whole run.
static std::string rememberStartDirectory() {
    std::vector<char> buffer(PATH_MAX + 1);
    if (getcwd(buffer.data(), buffer.size())) return buffer.data();
    int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "";
    return "/proc/self/fd/" + std::to_string(fd);
}

void platformEnterGameDirectory() {
    GameDataSearch& found = foundGameData();
    found = platformFindGameData(".", executableDirectory());
    if (found.place == DATA_NOT_FOUND || found.place == DATA_IN_WORKING_DIRECTORY) return;
    std::string start = rememberStartDirectory();
    // Without a way back to the player's folder, their paths would name the
    // data folder's files: the data is not used from there.
    if (start.empty() || chdir(found.dir.c_str()) != 0) {
        found.place = DATA_NOT_FOUND;
        return;
    }
    startDirectory() = start;
}

std::string platformPathFrom(const std::string& start, const std::string& path) {
    if (path.empty() || path[0] == '/' || start.empty()) return path;
    return start.back() == '/' ? start + path : start + "/" + path;
}

std::string platformPathFromStart(const std::string& path) { return platformPathFrom(startDirectory(), path); }

const GameDataSearch& platformGameData() { return foundGameData(); }

// A player without a home folder gets a folder of this run's own, made
// new with mkdtemp: a fixed name in a shared directory could be another
// user's, made first to read or replace the player's files.
static std::string privateDataDir() {
    static std::string dir;
    static bool tried = false;
    if (tried) return dir;
    tried = true;
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/brakkal2-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        fprintf(stderr, "brakkal2: neither HOME nor XDG_DATA_HOME is set, and no private folder can be made in %s: %s\n",
                platformShownBytes(pattern).c_str(), strerror(errno));
        return dir;
    }
    dir = buffer.data();
    fprintf(stderr, "brakkal2: neither HOME nor XDG_DATA_HOME is set: this session keeps its files in %s\n",
            platformShownBytes(dir).c_str());
    return dir;
}

static std::string homeDataDir() {
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/brakkal2";
    const char* home = getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/brakkal2";
    return privateDataDir();
}

bool platformPersonalDataReady() { return !homeDataDir().empty(); }

std::string platformPersonalDataDir() { return homeDataDir() + "/"; }

std::string platformCardMountPoint() {
#ifdef BRAKKAL2_CONSOLE
    return "/mnt/sd";
#else
    const char* card = getenv("BRAKKAL2_CARD");
    if (card && *card) return platformPathFromStart(card);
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

std::string platformUserDataDir() {
#ifdef BRAKKAL2_CONSOLE
    return "";
#else
    // A game folder the player can write keeps its files, as on the console;
    // an installed game writes into the user's own data directory.
    if (foundGameData().place != DATA_INSTALLED && access(".", W_OK) == 0) return "";
    std::string dir = homeDataDir();
    platformMakeDirectories(dir);
    return dir + "/";
#endif
}

// The player's own folders: a link to a directory will do.
bool platformMakeDirectories(const std::string& path) { return expstore::makeDirectories(path, expstore::LINK_FOLLOWED); }
