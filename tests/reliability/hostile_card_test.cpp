// The game's own files where the player or the host put them: a score table
// that the player linked elsewhere, a named card that is not there. Nothing
// is written where it does not belong.
#include <filesystem>
#include <string>
#include <vector>

#include "game/play_state.h"
#include "game/highscores.h"
#include "game/records_file.h"
#include "store/exp.h"
#include "tests/support/failing_files.h"
#include "store/safe_file.h"
#include "tests/reliability/card_game.h"

using namespace expstore;

namespace fs = std::filesystem;

namespace {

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
