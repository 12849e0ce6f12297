#include "app/replay_world.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "game/achievements.h"
#include "game/highscores.h"
#include "game/records_file.h"
#include "store/card_writer.h"
#include "store/exp.h"
#include "store/formats.h"
#include "store/safe_file.h"

using namespace expstore;

static const char* const PRIVATE_PROFILE = "player";
static const char* const TEXTS_PREFIX = "exp.desc.";
// The store reads no more of a profile's "exp.cfg" than this.
static const size_t PROFILE_CONFIG_LIMIT = 64 * 1024;
// The store refuses a records or texts file beyond 1 MiB; one byte more
// keeps that decision the same in the replay.
static const size_t GAME_FILE_LIMIT = (1u << 20) + 1;

static std::string privateDir;
static std::string worldError;

const std::string& replayWorldError() { return worldError; }

// The name of the game's folder in a profile, as the store makes it.
static std::string gameFolderName() { return makeGameKey(GAME_AUTHOR) + "_" + makeGameKey(GAME_TITLE); }

// The files of the game's folder that decide what the store does: its
// records, counters, default language and texts. Icons and the title file
// are written anew at every start.
static bool isWorldFileName(const std::string& name) {
    if (name == "exp.dat" || name == "exp.summary" || name == "exp.lang") return true;
    return name.compare(0, strlen(TEXTS_PREFIX), TEXTS_PREFIX) == 0 && name.size() > strlen(TEXTS_PREFIX) &&
           name.size() <= 255 && name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// The active profile the way the store reads it: its directory, name and
// language; false when the store would find none.
static bool readActiveProfile(const std::string& root, std::string& profileDir, ProfileConfig& config) {
    std::string bytes;
    if (readFileBytes(root + "activeexp", bytes, LINE_LIMIT) != READ_OK) return false;
    std::string name = firstLine(bytes);
    if (!isSafeProfileName(name)) return false;
    profileDir = root + name + "/";
    if (readFileBytes(profileDir + "exp.cfg", bytes, PROFILE_CONFIG_LIMIT) != READ_OK) return false;
    config = parseProfileConfig(bytes);
    return true;
}

static std::vector<std::string> worldFileNames(const std::string& dir) {
    std::vector<std::string> names;
    DIR* listing = opendir(dir.c_str());
    if (!listing) return names;
    while (dirent* entry = readdir(listing)) {
        if (isWorldFileName(entry->d_name)) names.push_back(entry->d_name);
    }
    closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

static void captureGameFiles(const std::string& gameDir, ReplayWorld& world) {
    size_t room = MAX_WORLD_BYTES / 2;
    for (const std::string& name : worldFileNames(gameDir)) {
        if (world.gameFiles.size() == MAX_WORLD_FILES) break;
        ReplayFile file;
        file.name = name;
        ReadResult result = readFileBytes(gameDir + name, file.bytes, GAME_FILE_LIMIT);
        if (result == READ_MISSING) continue;
        // A card of many huge files: what does not fit counts as unreadable,
        // as the store counts a file beyond its bounds.
        if (result == READ_FAILED || file.bytes.size() > room) {
            file.unreadable = true;
            file.bytes.clear();
        }
        room -= file.bytes.size();
        world.gameFiles.push_back(file);
    }
}

ReplayWorld captureReplayWorld() {
    ReplayWorld world;
    world.scoreTable = encodeScoreRows(highScores);
    std::string profileDir;
    ProfileConfig config;
    if (!readActiveProfile(expStoreRoot(), profileDir, config)) return world;
    world.hasProfile = true;
    world.playerName = config.name;
    world.language = config.language;
    captureGameFiles(profileDir + gameFolderName() + "/", world);
    return world;
}

// ---- The private copy ----

static bool fail(const std::string& why) {
    worldError = why;
    return false;
}

static bool makeDirectory(const std::string& path) {
    return mkdir(path.c_str(), 0700) == 0 || fail("cannot create " + path + ": " + strerror(errno));
}

// Only this process writes in its private directory; the file is new.
static bool writeNewFile(const std::string& path, const std::string& bytes) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot create " + path + ": " + strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    bool whole = done == bytes.size();
    int error = errno;
    close(fd);
    return whole || fail("cannot write " + path + ": " + strerror(error));
}

static bool makePrivateDirectory() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/brakkal2-replay-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return fail("cannot create a private directory in " + pattern + ": " + strerror(errno));
    privateDir = buffer.data();
    return true;
}

static bool writeGameFiles(const ReplayWorld& world, const std::string& gameDir) {
    if (world.gameFiles.empty()) return true;
    if (!makeDirectory(gameDir)) return false;
    for (const ReplayFile& file : world.gameFiles) {
        if (!isWorldFileName(file.name)) return fail("its world names a file the game does not keep: " + file.name);
        // Something that cannot be read as a file, as the card held it.
        bool made = file.unreadable ? makeDirectory(gameDir + file.name) : writeNewFile(gameDir + file.name, file.bytes);
        if (!made) return false;
    }
    return true;
}

static bool writeCard(const ReplayWorld& world, const std::string& root) {
    if (!makeDirectory(privateDir + "/card") || !makeDirectory(root)) return false;
    if (!world.hasProfile) return true;
    std::string profileDir = root + PRIVATE_PROFILE + "/";
    return writeNewFile(root + "activeexp", std::string(PRIVATE_PROFILE) + "\n") && makeDirectory(profileDir) &&
           writeNewFile(profileDir + "exp.cfg", profileConfigBytes(world.playerName, world.language)) &&
           writeGameFiles(world, profileDir + gameFolderName() + "/");
}

bool enterReplayWorld(const ReplayWorld& world) {
    worldError.clear();
    leaveReplayWorld();
    if (!makePrivateDirectory()) return false;
    std::string root = privateDir + "/card/exp/";
    recordsPath = privateDir + "/" + RECORDS_FILE;
    bool ready = writeCard(world, root) && (world.scoreTable.empty() || writeNewFile(recordsPath, world.scoreTable));
    if (!ready) {
        leaveReplayWorld();
        return false;
    }
    expSetStoreRoot(root.c_str());
    return true;
}

void leaveReplayWorld() {
    if (privateDir.empty()) return;
    // The card's writer finishes what it writes into the folder first,
    // within the bound the shutdown's wait already began; whatever is
    // still on its way there after the folder is gone is no loss.
    cardFlushBeforeLeaving();
    std::error_code ignored;
    std::filesystem::remove_all(privateDir, ignored);
    cardForget(privateDir);
    privateDir.clear();
}
