/*
 * Gives each fuzz target a private directory tree and drives the achievement store over whatever
 * files the target laid there. The path helpers all build on scratchDir(), so the first of them to
 * be called creates the directory. A target normally empties the card, writes its input over one
 * of the card's files and then calls exerciseStore(), which reads everything, makes changes and
 * reads everything again. Checks that fail on the way end the process.
 */
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/achievements.h"
#include "store/exp.h"

namespace fs = std::filesystem;

void fuzzCheckFailed(const char* condition, const char* file, int line) {
    fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    // abort() skips atexit handlers, so after a failed check the scratch directory stays on disk
    // with the files that led to it.
    abort();
}

static std::string madeScratchDir;

static void removeScratchDir() {
    std::error_code ignored;
    if (!madeScratchDir.empty()) fs::remove_all(madeScratchDir, ignored);
}

const std::string& scratchDir() {
    if (madeScratchDir.empty()) {
        std::string pattern = (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/brakkal2-fuzz-XXXXXX");
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
        // buffer.
        if (!mkdtemp(&pattern[0])) fuzzCheckFailed("a scratch directory", __FILE__, __LINE__);
        madeScratchDir = pattern;
        atexit(removeScratchDir);
    }
    return madeScratchDir;
}

// Errors are dropped: a path that cannot be created or opened simply leaves no new file.
void writeFile(const std::string& path, const std::string& bytes) {
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// True for directories too; stat follows symbolic links, so a dangling link counts as missing.
bool fileExists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

void removeTree(const std::string& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

size_t touchText(const char* text) {
    FUZZ_CHECK(text != nullptr);
    // volatile keeps the compiler from dropping the reads, whose sum nobody uses.
    volatile unsigned sum = 0;
    size_t length = 0;
    for (; text[length]; length++) sum = sum + uint8_t(text[length]);
    return length;
}

// Ends in a slash, as does gameDirectory(), because callers append file names directly.
std::string cardRoot() { return scratchDir() + "/card/exp/"; }

std::string gameDirectory() { return cardRoot() + "ann/quenlorix_brakkal2/"; }

// Lies beside the card, not on it, so resetCard() leaves it in place and one writing serves every
// run.
static std::string iconFile() { return scratchDir() + "/icon.bmp"; }

void resetCard(bool withGame) {
    removeTree(scratchDir() + "/card");
    writeFile(cardRoot() + "activeexp", "ann\n");
    writeFile(cardRoot() + "ann/exp.cfg", "name=Ann\nlang=english\n");
    std::error_code ignored;
    if (withGame) fs::create_directories(gameDirectory() + "saves", ignored);
    expSetStoreRoot(cardRoot().c_str());
}

// A 24 × 24 icon's header is all the store reads of it.
static void writeIcon() {
    std::string bytes = "BM" + std::string(16, '\0');
    // Width goes to offset 18 and height to 22, low byte first: 24 becomes 18 00 00 00 in hex.
    for (int32_t side : {24, 24}) {
        for (int i = 0; i < 4; i++) bytes += char((side >> (8 * i)) & 0xFF);
    }
    writeFile(iconFile(), bytes + std::string(40, '\x7f'));
}

static void checkEvent(int id, int points, const char* title, const char* description) {
    (void)points;
    size_t titleLength = touchText(title);
    size_t descriptionLength = touchText(description);
    // Events with id 0 have their texts read to the end but are exempt from the unlock limits
    // below.
    if (id == 0) return;
    // An unlock's texts come from a 128-byte record.
    FUZZ_CHECK(titleLength <= 20);
    FUZZ_CHECK(descriptionLength <= 100);
}

static void askEverything() {
    touchText(expPlayerName());
    touchText(expLanguage());
    if (expSavesDir()) touchText(expSavesDir());
    // Starts below the first id, so lookups of ids without an achievement are exercised too; null
    // titles and descriptions are accepted.
    for (int id = -1; id <= 51; id++) {
        expIsUnlocked(id);
        expAchievementPoints(id);
        if (const char* title = expAchievementTitle(id)) FUZZ_CHECK(touchText(title) <= 20);
        if (const char* description = expAchievementDescription(id)) FUZZ_CHECK(touchText(description) <= 100);
    }
}

// A few of each kind of change: enough to rewrite every file the store
// keeps, few enough to leave the time to the readers. Unlocked too: ids
// below the first, one past the game's last and one past the store's.
static const int DEFINED[] = {1, 2, GAME_ACHIEVEMENTS};
static const int UNLOCKED[] = {-1, 0, 1, 2, GAME_ACHIEVEMENTS, GAME_ACHIEVEMENTS + 1, expstore::MAX_ACHIEVEMENT_ID + 1};

int exerciseStore() {
    if (!fileExists(iconFile())) writeIcon();
    int result = expInit(GAME_AUTHOR, GAME_TITLE);
    expSetNotifyCallback(checkEvent);
    askEverything();
    if (result != 0) {
        for (int id : DEFINED) {
            // Relies on the list being ordered by id, starting at 1.
            const AchievementDefinition& a = achievementList[id - 1];
            expAddAchievement(a.id, a.points, a.flag);
        }
        std::string player = expLanguage();
        // When the player's language is english too, the same texts are set twice.
        for (const std::string& language : {std::string("english"), player}) {
            for (int id : DEFINED) {
                std::string title = "Title " + std::to_string(id);
                std::string description = "Description of " + std::to_string(id) + " in " + language;
                expSetAchievementText(id, title.c_str(), description.c_str(), language.c_str());
            }
        }
        expSetAchievementIcon(1, iconFile().c_str());
        expSetGameIcon(iconFile().c_str());
    }
    // Unlocks run even when expInit returned 0, so the calls are also tried on a store that did
    // not start.
    for (int id : UNLOCKED) expUnlock(id);
    askEverything();
    return result;
}
