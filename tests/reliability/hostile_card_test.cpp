// The whole game on a card and in a game directory that careless or hostile
// programs share: FIFOs where the game's own files should be, a score table
// that the player linked elsewhere, a named card that is not there. Nothing
// the game opens can hold up its start, and nothing is written where it
// does not belong.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/play_state.h"
#include "screens/highscores.h"
#include "screens/records_file.h"
#include "store/exp.h"
#include "store/file_ops.h"
#include "store/safe_file.h"
#include "tests/reliability/card_game.h"
#include "tests/store/child_process.h"

namespace fs = std::filesystem;

namespace {

bool isFifo(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

class HostileGameDirectory : public CardGame {
protected:
    void SetUp() override {
        CardGame::SetUp();
        prepareKnownGame();
        prepared = allFiles();
    }

    // Start, play, a new best score, an unlock, the shutdown.
    void playARun() {
        ASSERT_TRUE(start());
        EXPECT_NE(expSavesDir(), nullptr) << "the store opens";
        playSomeFrames(30);
        expUnlock(5);
        score = 7000;
        insertHighScore();
        EXPECT_EQ(highScores[0].score, 7000);
        runFrames(10);
        stop();
    }

    Files prepared;
};

// In the game's directory: the score table, a language file, a sprite
// sheet, the backgrounds (one is chosen at random), a sound, the font, an
// achievement icon and the game's icon that the store copies.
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

TEST_F(HostileGameDirectory, FifosAmongTheGamesOwnFilesAreNotWaitedOn) {
    for (const std::vector<std::string>& names : OWN_FILES) {
        SCOPED_TRACE(names[0]);
        fileClearFault();
        restoreFiles(prepared);
        installGameData();
        for (const std::string& name : names) {
            fs::remove(gameDir.file(name));
            ASSERT_EQ(0, mkfifo(gameDir.file(name).c_str(), 0644));
        }
        Files before = allFiles();

        EXPECT_EQ(CHILD_PASSED, runInChild([&] { playARun(); }));

        for (const std::string& name : names) EXPECT_TRUE(isFifo(gameDir.file(name))) << name << " was replaced";
        Files now = allFiles();
        expectNothingLost(before, now);
        EXPECT_TRUE(temporariesIn(now).empty());
        if (HasFailure()) return;
    }
}

// The player keeps the score table elsewhere (a synchronised folder, say)
// and links it into the game's directory: the table is read and saved there,
// atomically, and the link stays.
TEST(LinkedScoreTable, IsWrittenWhereTheLinkLeads) {
    struct Case {
        const char* name;
        std::string link;      // what records.dat holds
        std::string linkedTo;  // a second link on the way, when not empty
    } cases[] = {
        {"a relative link", "kept/records.dat", ""},
        {"an absolute link", "", ""},
        {"a link to a link", "kept/chain", "records.dat"},
        {"a link to a table not there yet", "kept/new.dat", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        std::vector<ScoreEntry> rows;
        for (int row = 0; row < SCORE_ROWS; row++) rows.push_back(defaultScoreEntry(row));
        rows[0].score = 5000;
        dir.write("kept/records.dat", encodeScoreRows(rows));
        std::string link = c.link.empty() ? dir.file("kept/records.dat") : c.link;
        if (!c.linkedTo.empty()) fs::create_symlink(c.linkedTo, dir.file("kept/chain"));
        fs::create_symlink(link, dir.file("records.dat"));
        bool tableThere = c.link != "kept/new.dat";
        std::string table = dir.file(tableThere ? "kept/records.dat" : "kept/new.dat");
        recordsPath = dir.file("records.dat");
        highScores.clear();
        if (!loadHighScores()) appendDefaultHighScores();
        EXPECT_EQ(highScores[0].score, tableThere ? 5000 : 600);

        fileStartTrace();
        score = 9000;
        insertHighScore();
        std::vector<FileTraceEntry> trace = fileStopTrace();

        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(recordsPath)));
        EXPECT_EQ(fs::read_symlink(recordsPath).string(), link);
        EXPECT_EQ(decodeScoreRows(dir.read(tableThere ? "kept/records.dat" : "kept/new.dat"))[0].score, 9000);
        bool renamedIntoPlace = false;
        for (const FileTraceEntry& step : trace) {
            if (step.kind == FILE_RENAME && fs::path(step.target) == fs::path(table)) renamedIntoPlace = true;
        }
        EXPECT_TRUE(renamedIntoPlace) << "written beside the table and renamed over it";
        EXPECT_TRUE(temporariesIn(filesUnder(dir.path())).empty());
    }
    highScores.clear();
    recordsPath = RECORDS_FILE;
}

// BRAKKAL2_CARD names the mount point of a card that is not in: the game
// plays without the store, says so, and builds nothing on the host's disk.
TEST_F(CardGame, ANamedCardThatIsNotThereIsNotMade) {
    std::string missing = card.file("media/SDCARD");
    setenv("BRAKKAL2_CARD", missing.c_str(), 1);
    testing::internal::CaptureStderr();
    bool started = start();
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started);

    EXPECT_EQ(expSavesDir(), nullptr);
    playSomeFrames(30);
    score = 7000;
    insertHighScore();
    EXPECT_EQ(highScores[0].score, 7000);
    stop();

    EXPECT_FALSE(fs::exists(card.file("media")));
    EXPECT_NE(said.find("no card at " + missing), std::string::npos) << said;
}

}  // namespace
