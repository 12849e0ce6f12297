// Files that other programs, crashes and players leave in any state: a
// directory where a file should be, files that cannot be read, FIFOs among
// the game's own files, a missing data/ or lang/, a huge language file, an
// "exp.dat" of many thousands of records, texts without terminators. The game starts and plays, the store
// answers, and nothing that was on the card is lost.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/achievements.h"
#include "game/play_state.h"
#include "localisation/text_table.h"
#include "overlay/overlay.h"
#include "platform/buttons.h"
#include "game/highscores.h"
#include "store/exp.h"
#include "tests/support/failing_files.h"
#include "store/formats.h"
#include "tests/headless/headless.h"
#include "tests/reliability/card_game.h"
#include "tests/store/child_process.h"

using namespace expstore;

namespace fs = std::filesystem;

namespace {

class HostileFiles : public CardGame {
protected:
    void SetUp() override {
        CardGame::SetUp();
        prepareKnownGame();
        prepared = allFiles();
    }

    // The prepared card and game files again, for the next case.
    void backToPrepared() {
        fileClearFault();
        restoreFiles(prepared);
        installGameData();
    }

    // A file (on the card, "game/..." in the game directory) as it stands now.
    std::string pathOf(const std::string& name) const {
        if (name.compare(0, 5, "game/") == 0) return gameDir.file(name.substr(5));
        return card.file(name);
    }

    // A whole run: start, play, an unlock, a new best score, more frames, the
    // shutdown. The store was open when `storeOpen`.
    void playARun(bool storeOpen) {
        ASSERT_TRUE(start());
        EXPECT_EQ(expSavesDir() != nullptr, storeOpen);
        playSomeFrames(30);
        expUnlock(5);
        EXPECT_EQ(expIsUnlocked(5), storeOpen ? 1 : 0);
        score = 7000;
        insertHighScore();
        EXPECT_EQ(highScores[0].score, 7000);
        runFrames(10);
        stop();
    }

    Files prepared;
};

struct DamagedFile {
    const char* name;
    bool storeOpen;  // whether the store can still open on such a card
};

const DamagedFile GAME_FILES[] = {
    {"game/records.dat", true},
    {"exp/activeexp", false},
    {"exp/ann/exp.cfg", false},
    {"exp/ann/update", true},
    {"exp/ann/quenlorix_brakkal2/exp.dat", false},
    {"exp/ann/quenlorix_brakkal2/exp.summary", false},
    {"exp/ann/quenlorix_brakkal2/exp.lang", true},
    {"exp/ann/quenlorix_brakkal2/exp.title", true},
    {"exp/ann/quenlorix_brakkal2/exp.desc.english", true},
    {"exp/ann/quenlorix_brakkal2/001", true},
};

const char* const DATA_FILES[] = {"lang/02-german.txt", "data/hero.bmp", "data/back01.bmp", "data/hit.wav",
                                  "data/gemfont.ttf", "data/exp03.bmp"};

TEST_F(HostileFiles, ADirectoryWhereAFileShouldBe) {
    std::vector<DamagedFile> cases(std::begin(GAME_FILES), std::end(GAME_FILES));
    for (const char* name : DATA_FILES) cases.push_back({name, true});
    for (const DamagedFile& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        backToPrepared();
        std::string path = damaged.name[0] == 'l' || damaged.name[0] == 'd' ? gameDir.file(damaged.name)
                                                                             : pathOf(damaged.name);
        fs::remove(path);
        fs::create_directories(path);
        std::ofstream(path + "/keep") << "kept";
        Files before = allFiles();

        playARun(damaged.storeOpen);

        Files now = allFiles();
        expectNothingLost(before, now);
        EXPECT_TRUE(temporariesIn(now).empty());
        EXPECT_TRUE(fs::is_directory(path));
        EXPECT_TRUE(fs::exists(path + "/keep"));
        if (HasFailure()) return;
    }
}

TEST_F(HostileFiles, FilesThatCannotBeReadAreLeftAlone) {
    struct Failure {
        int kind;
        int error;
    };
    for (Failure failure : {Failure{FILE_OPEN_READ, EACCES}, Failure{FILE_READ, EIO}}) {
        for (const DamagedFile& damaged : GAME_FILES) {
            SCOPED_TRACE(std::string(damaged.name) + (failure.kind == FILE_READ ? ", reads fail" : ", opens fail"));
            backToPrepared();
            std::string name = fs::path(damaged.name).filename().string();
            Files before = allFiles();
            fileInjectFault(failure.kind, 1, failure.error, true, name);

            playARun(damaged.storeOpen);

            fileClearFault();
            Files now = allFiles();
            expectNothingLost(before, now);
            EXPECT_TRUE(temporariesIn(now).empty());
            if (name != "update") {
                EXPECT_EQ(now[damaged.name], before[damaged.name]) << "an unreadable file was replaced";
            }
            if (HasFailure()) return;
        }
    }
}

TEST_F(HostileFiles, GameFilesThatCannotBeReadAreSkipped) {
    for (const char* name : DATA_FILES) {
        SCOPED_TRACE(name);
        backToPrepared();
        // A link to itself: opening it fails with ELOOP, whoever runs the game.
        fs::remove(gameDir.file(name));
        fs::create_symlink(fs::path(name).filename(), gameDir.file(name));
        Files before = allFiles();
        playARun(true);
        expectNothingLost(before, allFiles());
        if (HasFailure()) return;
    }
}

bool isFifo(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// FIFOs in the game's directory: the score table, a language file, a sprite
// sheet, the backgrounds (one is chosen at random), a sound, the font, an
// achievement icon and the game's icon that the store copies. Each case runs
// in a child process that the test stops if it hangs.
const std::vector<std::vector<std::string>> OWN_FILES = {
    {"records.dat"},
    {"lang/02-german.txt"},
    {"data/hero.bmp"},
    {"data/back01.bmp", "data/back02.bmp", "data/back03.bmp", "data/back04.bmp", "data/back05.bmp"},
    {"data/hit.wav"},
    {"data/gemfont.ttf"},
    {"data/exp03.bmp"},
    {"data/exp.icon.bmp"},
};

TEST_F(HostileFiles, FifosAmongTheGamesOwnFilesAreNotWaitedOn) {
    for (const std::vector<std::string>& names : OWN_FILES) {
        SCOPED_TRACE(names[0]);
        backToPrepared();
        for (const std::string& name : names) {
            fs::remove(gameDir.file(name));
            ASSERT_EQ(0, mkfifo(gameDir.file(name).c_str(), 0644));
        }
        Files before = allFiles();

        EXPECT_EQ(CHILD_PASSED, runInChild([&] { playARun(true); }));

        for (const std::string& name : names) EXPECT_TRUE(isFifo(gameDir.file(name))) << name << " was replaced";
        Files now = allFiles();
        expectNothingLost(before, now);
        EXPECT_TRUE(temporariesIn(now).empty());
        if (HasFailure()) return;
    }
}

TEST_F(HostileFiles, AMissingDataOrLangDirectory) {
    struct Layout {
        bool data, lang;
    };
    for (Layout layout : {Layout{false, true}, Layout{true, false}, Layout{false, false}}) {
        SCOPED_TRACE(std::string(layout.data ? "" : "no data/ ") + (layout.lang ? "" : "no lang/"));
        backToPrepared();
        installGameData(layout.data, layout.lang);
        Files before = allFiles();
        ASSERT_TRUE(start());
        EXPECT_EQ(textTable.languageCount(), layout.lang ? 4 : 0);
        playSomeFrames(60);
        // Pause and back.
        headlessQueueButtons(buttonsPressed({BUTTON_START}));
        runFrames(3);
        headlessQueueButtons(buttonsPressed({BUTTON_START}));
        runFrames(3);
        expectStoreAnswers(5);
        stop();
        expectNothingLost(before, allFiles());
        if (HasFailure()) return;
    }
}

TEST_F(HostileFiles, ATenMegabyteLanguageFile) {
    backToPrepared();
    // Every text line over and over, many numbers no screen asks for, and a
    // file that is one line of 10 MB.
    std::string huge = "@lang huge\r\n@author big\r\n";
    for (int i = 0; huge.size() < 10 * 1000 * 1000; i++) {
        huge += "@" + std::to_string(i % 12000) + " text " + std::to_string(i) + " of the huge file\r\n";
    }
    huge += "@1 last\r\n";
    gameDir.write("lang/05-huge.txt", huge);
    gameDir.write("lang/06-one-line.txt", "@lang line\r\n@1 " + std::string(10 * 1000 * 1000, 'x'));

    ASSERT_TRUE(start());
    ASSERT_EQ(textTable.languageCount(), 6);
    textTable.load(4);
    ASSERT_STREQ(textTable.languageName(4), "huge");
    EXPECT_STREQ(textTable.line(1), "last");
    EXPECT_EQ(std::string(textTable.line(9999)).substr(0, 5), "text ");
    EXPECT_STREQ(textTable.line(10000), "");
    playSomeFrames(30);
    textTable.load(5);
    EXPECT_EQ(textTable.line(1)[0], 0) << "a line too long to read ends the file";
    runFrames(10);
    expectStoreAnswers(5);
    stop();
}

std::string manyRecords(size_t count) {
    std::vector<AchievementRecord> records;
    for (size_t i = 0; i < count; i++) {
        int32_t id = int32_t(i % 60);  // the game's ids many times, and ids no game has
        records.push_back({id, int32_t(i % 7), int32_t(i % 3), int32_t(i % 5 == 0)});
    }
    return achievementBytes(records);
}

TEST_F(HostileFiles, AnAchievementFileOfManyThousandsOfRecords) {
    std::string realGame = card.read(inGame("exp.dat"));
    ASSERT_EQ(realGame.size(), size_t(GAME_ACHIEVEMENTS) * ACHIEVEMENT_RECORD_SIZE);
    std::string file = realGame + manyRecords(20000);
    card.write(inGame("exp.dat"), file);

    playARun(true);

    // Only the first record of id 5 changed: it is unlocked now.
    std::string now = card.read(inGame("exp.dat"));
    ASSERT_EQ(now.size(), file.size());
    std::vector<AchievementRecord> before = parseAchievements(file), after = parseAchievements(now);
    for (size_t i = 0; i < before.size(); i++) {
        bool unlocked = i == 4;
        EXPECT_EQ(after[i].unlocked, unlocked ? 1 : before[i].unlocked) << "record " << i;
        EXPECT_EQ(after[i].id, before[i].id);
        if (HasFailure()) return;
    }
    ASSERT_TRUE(start());
    expectStoreAnswers(7);
}

TEST_F(HostileFiles, AnAchievementFileTooLargeToReadIsLeftWhole) {
    std::string file = card.read(inGame("exp.dat")) + manyRecords(200000);
    card.write(inGame("exp.dat"), file);
    Files before = allFiles();

    playARun(false);

    EXPECT_TRUE(card.read(inGame("exp.dat")) == file);
    expectNothingLost(before, allFiles());
}

TEST_F(HostileFiles, TextsWithoutTerminators) {
    std::vector<TextRecord> texts;
    for (int id = 1; id <= GAME_ACHIEVEMENTS; id++) {
        TextRecord record = makeTextRecord(id, "", "");
        memset(record.title, 'T', sizeof record.title);
        memset(record.description, 'D', sizeof record.description);
        texts.push_back(record);
    }
    std::string file = textBytes(texts);
    card.write(inGame("exp.desc.english"), file);

    ASSERT_TRUE(start());
    playSomeFrames(5);
    notificationQueue.clear();
    expUnlock(5);
    ASSERT_EQ(notificationQueue.size(), 1u);
    EXPECT_EQ(notificationQueue[0].title, std::string(20, 'T'));
    EXPECT_EQ(strlen(expAchievementTitle(5)), 20u);
    EXPECT_EQ(strlen(expAchievementDescription(5)), 100u);
    runFrames(200);  // the banner's whole show
    stop();
    EXPECT_TRUE(card.read(inGame("exp.desc.english")) == file);
}

}  // namespace
