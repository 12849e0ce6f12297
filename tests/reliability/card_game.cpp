/*
 * Runs the whole game headless on a scratch card and a scratch game directory, and judges what is
 * left on disk. A file tree is read into a map from relative path to contents, so that states
 * before, after and during a fault can be compared or put back. A test usually starts the game,
 * plays some frames, stops it and then takes such a snapshot. Card writes finish in a writer of
 * their own, so the snapshot, restore and store checks wait for it before they touch the files.
 */
#include "tests/reliability/card_game.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "app/app.h"
#include "game/achievements.h"
#include "game/play_state.h"
#include "localisation/text_table.h"
#include "overlay/overlay.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "game/highscores.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "store/card_writer.h"
#include "store/exp.h"
#include "tests/support/failing_files.h"
#include "store/formats.h"
#include "tests/headless/headless.h"
#include "tests/support/fresh_game.h"

using namespace expstore;

namespace fs = std::filesystem;

// Names are relative to the root, which must have no trailing slash: "/t/card/exp/a" under
// "/t/card" becomes "exp/a". Whatever is not a regular file gets a marker in place of contents. An
// error ends the walk, so a missing root gives an empty map.
Files filesUnder(const std::string& root) {
    Files files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        std::string name = it->path().string().substr(root.size() + 1);
        // Links are tested first because is_directory() follows them, and a link to a directory
        // would otherwise pass for one.
        if (it->is_symlink()) files[name] = "<link>";
        else if (it->is_directory()) files[name] = "<dir>";
        else if (!it->is_regular_file()) files[name] = "<special>";  // a FIFO would not let go
        else {
            std::ifstream in(it->path(), std::ios::binary);
            files[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return files;
}

// Returns full relative paths, such as "exp/ann/exp.dat.tmp". A file named just ".tmp" does not
// count.
std::vector<std::string> temporariesIn(const Files& files) {
    std::vector<std::string> found;
    for (const auto& file : files) {
        std::string name = fs::path(file.first).filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) found.push_back(file.first);
    }
    return found;
}

static const char* const ABSENT = "<absent>";

static std::string versionIn(const Files& files, const std::string& name) {
    auto found = files.find(name);
    return found == files.end() ? ABSENT : found->second;
}

// Absence counts as a version too. A file that only the new state has may still be missing, but
// one that both states have may not. Names from all three maps are checked, so an unexpected extra
// file fails as well.
void expectEachFileOldOrNew(const Files& before, const Files& after, const Files& now) {
    std::set<std::string> names;
    for (const Files* files : {&before, &after, &now}) {
        for (const auto& file : *files) names.insert(file.first);
    }
    for (const std::string& name : names) {
        std::string actual = versionIn(now, name);
        std::string old = versionIn(before, name);
        std::string fresh = versionIn(after, name);
        if (old == ABSENT && fresh == ABSENT && temporariesIn({{name, ""}}).size() == 1) continue;  // checked apart
        EXPECT_TRUE(actual == old || actual == fresh)
            << name << ": " << actual.size() << " bytes, neither the old version (" << old.size()
            << " bytes) nor the new one (" << fresh.size() << " bytes)";
    }
}

// Contents may change and new files may appear, but no file may vanish, change its kind to a
// directory or get shorter.
void expectNothingLost(const Files& before, const Files& now) {
    for (const auto& file : before) {
        auto found = now.find(file.first);
        ASSERT_NE(found, now.end()) << file.first << " has gone";
        if (file.second == "<dir>" || file.second == "<link>" || file.second == "<special>") {
            EXPECT_EQ(found->second, file.second) << file.first;
        } else {
            // The marker is five characters long, so for a file of five bytes or fewer the length
            // check alone would let a directory through.
            EXPECT_NE(found->second, "<dir>") << file.first;
            EXPECT_GE(found->second.size(), file.second.size()) << file.first << " became shorter";
        }
    }
}

// A failed ASSERT returns only from this function. The caller carries on, with the test marked as
// failed.
void waitForCard() { ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS)) << "the card's writer did not finish"; }

void CardGame::SetUp() {
    fileClearFault();
    setenv("BRAKKAL2_CARD", card.path().c_str(), 1);
    headlessSetTicks(5000);
    installGameData();
    writeProfile();
}

void CardGame::TearDown() {
    // The fault is cleared before stop(), so that the shutdown does its saving without it.
    fileClearFault();
    if (running) stop();
    freshGameState();
    inGameDir.reset();
    headlessClearButtons();
    unsetenv("BRAKKAL2_CARD");
}

// The first file names the active profile, and the second is that profile's own settings, so the
// directory name has to agree in both.
void CardGame::writeProfile(const std::string& config) {
    card.write("exp/activeexp", "ann\n");
    card.write("exp/ann/exp.cfg", config);
}

// Leaving out data or lang gives a game without that directory. The old ones are removed first
// because linking or copying onto an existing name throws. Removing data deletes the links, not
// the source files they point to, while lang holds real copies that a test can alter.
void CardGame::installGameData(bool data, bool lang) {
    std::error_code ignored;
    fs::remove_all(gameDir.file("data"), ignored);
    fs::remove_all(gameDir.file("lang"), ignored);
    if (data) {
        gameDir.makeDir("data");
        for (const auto& entry : fs::directory_iterator(fs::path(sourceDir()) / "data"))
            fs::create_symlink(entry.path(), gameDir.file("data/" + entry.path().filename().string()));
    }
    if (lang) {
        gameDir.makeDir("lang");
        for (const auto& entry : fs::directory_iterator(fs::path(sourceDir()) / "lang"))
            fs::copy_file(entry.path(), gameDir.file("lang/" + entry.path().filename().string()));
    }
}

bool CardGame::start() {
    // The old holder goes before the new one is built. Assignment alone would build the new one
    // first and destroy the old one afterwards.
    inGameDir.reset();
    inGameDir = std::make_unique<InDirectory>(gameDir.path());
    running = restartGame();
    return running;
}

void CardGame::runFrames(int frames) {
    for (int i = 0; i < frames; i++) {
        runFrame();
        ASSERT_GE(screenState, SCREEN_SPLASH);
        ASSERT_LE(screenState, SCREEN_PAUSE);
    }
}

// Goes from whichever screen is showing: the splash and the menu each take one press of A and one
// frame. Both checks run in turn, so a single call can pass from splash to play.
void CardGame::playSomeFrames(int playFrames) {
    ASSERT_TRUE(running);
    if (screenState == SCREEN_SPLASH) {
        headlessQueueButtons(buttonsPressed({BUTTON_A}));
        runFrames(1);
    }
    if (screenState == SCREEN_MENU) {
        menuSelection = 0;
        headlessQueueButtons(buttonsPressed({BUTTON_A}));
        runFrames(1);
    }
    ASSERT_EQ(screenState, SCREEN_PLAY);
    for (int i = 0; i < playFrames; i++) {
        // A is pressed on every eighth frame; the others hold right for 16 frames, then left for
        // 16. With 10 frames, A comes at 0 and 8 and right is held on the rest.
        headlessQueueButtons(i % 8 == 0 ? buttonsPressed({BUTTON_A}) : buttonsHeld({i % 32 < 16 ? BUTTON_RIGHT : BUTTON_LEFT}));
        runFrames(1);
    }
}

void CardGame::stop() {
    quitRequested = 1;
    shutDownGame();
    // TearDown() reads this flag, so a game stopped here is not shut down a second time.
    running = false;
}

void CardGame::prepareKnownGame() {
    ASSERT_TRUE(start());
    playSomeFrames(10);
    expUnlock(2);
    // The score is set after the frames have run, so play cannot change it before it is entered.
    score = 5000;
    insertHighScore();
    stop();
    ASSERT_TRUE(card.exists(inGame("exp.dat")));
    ASSERT_TRUE(gameDir.exists("records.dat"));
}

// Card files keep their paths and game files get the prefix "game/", as in "game/records.dat";
// restoreFiles() sorts them by it. The installed data and lang are left out.
Files CardGame::allFiles() const {
    waitForCard();
    Files files = filesUnder(card.path());
    for (const auto& file : filesUnder(gameDir.path())) {
        if (file.first.compare(0, 5, "data/") == 0 || file.first.compare(0, 5, "lang/") == 0) continue;
        if (file.first == "data" || file.first == "lang") continue;
        files["game/" + file.first] = file.second;
    }
    return files;
}

void CardGame::restoreFiles(const Files& files) {
    // A write still under way could otherwise land after the removal and mix with the restored
    // files.
    waitForCard();
    std::error_code ignored;
    fs::remove_all(card.file("exp"), ignored);
    fs::remove_all(gameDir.file("records.dat"), ignored);
    for (const auto& file : files) {
        bool own = file.first.compare(0, 5, "game/") == 0;
        const ScratchDir& root = own ? gameDir : card;
        std::string name = own ? file.first.substr(5) : file.first;
        if (file.second == "<dir>") root.makeDir(name);
        else root.write(name, file.second);
    }
}

void CardGame::reopenStore() {
    expInit(GAME_AUTHOR, GAME_TITLE);
    expSetNotifyCallback(overlayNotify);
    waitForCard();
}

void CardGame::reloadScores() {
    // The defaults are appended, so the list must be empty before they or the loaded scores go in.
    highScores.clear();
    highlightedRow = -1;
    if (!loadHighScores()) appendDefaultHighScores();
}

// Checks the unlock first in the running store and then in the file, after the writer is done. The
// first record with the id decides, and an id without a record counts as not stored.
void CardGame::expectStoreAnswers(int id) {
    EXPECT_STREQ(expPlayerName(), "Ann");
    expUnlock(id);
    EXPECT_EQ(expIsUnlocked(id), 1) << "achievement " << id;
    waitForCard();
    std::vector<AchievementRecord> records = parseAchievements(card.read(inGame("exp.dat")));
    bool stored = false;
    for (const AchievementRecord& record : records) {
        if (record.id == id) {
            stored = record.unlocked != 0;
            break;
        }
    }
    EXPECT_TRUE(stored) << "achievement " << id << " unlocked on the card";
}

