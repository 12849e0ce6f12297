// The high-score table and its file "records.dat".
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/play_state.h"
#include "game/highscores.h"
#include "game/records_file.h"
#include "store/exp.h"
#include "store/store_state.h"
#include "tests/support/test_support.h"

using namespace expstore;

namespace {

// Bytes of one row as the file holds it, written out by hand.
std::string rowBytes(int32_t points, const std::string& name) {
    // The score goes out low byte first, whatever the byte order of the machine: 600 is 0x258, so
    // its four bytes are 58 02 00 00. Going through uint32_t gives a negative score its two's
    // complement bits, so -5 starts with FB FF FF FF.
    std::string bytes;
    uint32_t bits = uint32_t(points);
    for (int i = 0; i < 4; i++) bytes.push_back(char(bits >> (8 * i)));
    // A name of 24 or more bytes fills the field and leaves no room for a terminator, which the
    // damaged-file test uses on purpose. Shorter names are padded with zeros, so a row is 4 + 24 =
    // 28 bytes.
    std::string field = name.substr(0, 24);
    field.resize(24, '\0');
    return bytes + field;
}

std::vector<int32_t> scoresOf(const std::vector<ScoreEntry>& rows) {
    std::vector<int32_t> scores;
    for (const ScoreEntry& row : rows) scores.push_back(row.score);
    return scores;
}

// The array in a row is turned into a string up to its first zero byte, so bytes after the
// terminator do not show in these names.
std::vector<std::string> namesOf(const std::vector<ScoreEntry>& rows) {
    std::vector<std::string> names;
    for (const ScoreEntry& row : rows) names.push_back(row.name);
    return names;
}

const std::vector<int32_t> DEFAULT_SCORES = {600, 400, 300, 200, 100};

// The table, the highlighted row, the score and the file path are globals shared by the whole test
// program. SetUp points the path into a scratch directory before a test can save, and TearDown
// puts the globals back so that the next test does not inherit them.
class HighScoreTable : public ::testing::Test {
protected:
    void SetUp() override {
        highScores.clear();
        highlightedRow = -1;
        recordsPath = scratch.file("records.dat");
    }
    void TearDown() override {
        highScores.clear();
        highlightedRow = -1;
        recordsPath = RECORDS_FILE;
        score = 0;
    }
    ScratchDir scratch;
};

// Five rows of 28 bytes make 140. The expected bytes come from rowBytes and not from
// encodeScoreRows, so a change of the file layout fails here even if encoder and decoder still
// agree with each other.
TEST_F(HighScoreTable, DefaultTableIsSavedAsItsExact140Bytes) {
    appendDefaultHighScores();
    EXPECT_EQ(scoresOf(highScores), DEFAULT_SCORES);
    for (const ScoreEntry& row : highScores) EXPECT_STREQ(row.name, "Quenlorix");

    saveHighScores();
    std::string expected = rowBytes(600, "Quenlorix") + rowBytes(400, "Quenlorix") +
                           rowBytes(300, "Quenlorix") + rowBytes(200, "Quenlorix") +
                           rowBytes(100, "Quenlorix");
    ASSERT_EQ(expected.size(), 140u);
    EXPECT_EQ(scratch.read("records.dat"), expected);
    // A save may leave the table and its lock file behind. Any other name, such as a temporary
    // file that was not renamed or removed, fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "records.dat" || name == ".records.dat.lock") << name << " is left beside the table";
    }
}

// A return of 0 with an empty table means there was no file, and filling in the defaults is then
// up to the caller. An empty file is a different case: it returns 1 and gives the default rows.
TEST_F(HighScoreTable, MissingFileLeavesTheTableToTheCaller) {
    EXPECT_EQ(loadHighScores(), 0);
    EXPECT_TRUE(highScores.empty());
}

TEST_F(HighScoreTable, FileIsReadAsItStands) {
    // Negative and unsorted scores, names with bytes after the terminator.
    std::string bytes = rowBytes(-5, "Ann") + rowBytes(70000, "Bob") + rowBytes(0, "") +
                        rowBytes(0x7fffffff, std::string("Cy\0junk", 7)) + rowBytes(1, "Dee");
    // Loading neither sorts nor rejects rows: 70000 stays below -5. The explicit length 7 keeps
    // the zero byte inside "Cy\0junk", and the name must still read back as "Cy".
    scratch.write("records.dat", bytes);
    EXPECT_EQ(loadHighScores(), 1);
    EXPECT_EQ(scoresOf(highScores), (std::vector<int32_t>{-5, 70000, 0, 0x7fffffff, 1}));
    EXPECT_EQ(namesOf(highScores), (std::vector<std::string>{"Ann", "Bob", "", "Cy", "Dee"}));
}

struct DamagedFileCase {
    const char* what;
    std::string bytes;
    std::vector<int32_t> scores;
    std::vector<std::string> names;
};

// Whole rows are kept, and a missing or partial row is replaced by the default row of the same
// position. With 42 bytes, one row and 14 bytes of the next, the result is 9 followed by 400, 300,
// 200 and 100, so the default 600 is not used. Bytes after the fifth row are ignored, and a name
// that fills all 24 bytes is cut to 23.
TEST_F(HighScoreTable, ShortLongAndUnterminatedFiles) {
    std::string five = rowBytes(9, "A") + rowBytes(8, "B") + rowBytes(7, "C") + rowBytes(6, "D") +
                       rowBytes(5, "E");
    std::string q = "Quenlorix";
    const DamagedFileCase cases[] = {
        {"empty file", "", DEFAULT_SCORES, {q, q, q, q, q}},
        {"half a first row", five.substr(0, 14), DEFAULT_SCORES, {q, q, q, q, q}},
        {"one row and a half", five.substr(0, 42), {9, 400, 300, 200, 100}, {"A", q, q, q, q}},
        {"one byte short", five.substr(0, 139), {9, 8, 7, 6, 100}, {"A", "B", "C", "D", q}},
        {"over-long file", five + rowBytes(1000, "Z") + "tail", {9, 8, 7, 6, 5}, {"A", "B", "C", "D", "E"}},
        {"name without a terminator", rowBytes(3, std::string(24, 'N')) + five.substr(28),
         {3, 8, 7, 6, 5}, {std::string(23, 'N'), "B", "C", "D", "E"}},
    };
    for (const DamagedFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows left from the case before would hide a load that fills in too little, so the table
        // starts empty.
        highScores.clear();
        scratch.write("records.dat", c.bytes);
        EXPECT_EQ(loadHighScores(), 1);
        EXPECT_EQ(scoresOf(highScores), c.scores);
        EXPECT_EQ(namesOf(highScores), c.names);
    }
}

// The rows cover a negative score, an empty name, bytes above 127 and a name of 30 letters that
// makeScoreEntry cuts. Encoding the decoded rows again must give identical bytes, which also
// covers the padding that the name comparison cannot see.
TEST_F(HighScoreTable, WritingThenReadingGivesTheSameRows) {
    std::vector<ScoreEntry> rows = {makeScoreEntry(-1, "x"), makeScoreEntry(123456789, std::string(30, 'w').c_str()),
                                    makeScoreEntry(0, ""), makeScoreEntry(7, "\xe9t\xe9"),
                                    makeScoreEntry(2, "two")};
    std::string bytes = encodeScoreRows(rows);
    ASSERT_EQ(bytes.size(), 140u);
    std::vector<ScoreEntry> back = decodeScoreRows(bytes);
    EXPECT_EQ(scoresOf(back), scoresOf(rows));
    EXPECT_EQ(namesOf(back), namesOf(rows));
    EXPECT_EQ(encodeScoreRows(back), bytes);
}

// The name array is filled to its last byte, so there is no terminator in memory. The encoder has
// to write 23 letters and a zero. The third row starts at byte 2 * 28 = 56, and its name follows
// the 4 score bytes at 60.
TEST_F(HighScoreTable, AnUnterminatedNameInMemoryIsWrittenTerminated) {
    std::vector<ScoreEntry> rows(5, defaultScoreEntry(0));
    memset(rows[2].name, 'k', SCORE_NAME_SIZE);
    std::string bytes = encodeScoreRows(rows);
    EXPECT_EQ(bytes.substr(2 * 28 + 4, 24), std::string(23, 'k') + '\0');
}

struct InsertCase {
    int32_t points;
    int32_t row;  // -1: does not enter
    std::vector<int32_t> after;
};

// A new score goes above the first row that is not higher than it. For 400, the 600 is higher and
// the old 400 is not, so it takes row 1 and pushes the last row out. 99 is below all five rows and
// does not enter.
TEST_F(HighScoreTable, ScoresEnterAboveTheFirstRowTheyReach) {
    const InsertCase cases[] = {
        {400, 1, {600, 400, 400, 300, 200}},  // above the old 400; the old 100 falls out
        {601, 0, {601, 600, 400, 300, 200}},
        {600, 0, {600, 600, 400, 300, 200}},
        {150, 4, {600, 400, 300, 200, 150}},  // ranks fifth
        {100, 4, {600, 400, 300, 200, 100}},  // equals the fifth: the new row takes its place
        {99, -1, DEFAULT_SCORES},
        {-3, -1, DEFAULT_SCORES},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.points);
        highScores.clear();
        appendDefaultHighScores();
        // The highlight and the file text are set to recognisable values, so a score that does not
        // enter can be shown to leave both alone.
        highlightedRow = 3;
        scratch.write("records.dat", "untouched");
        score = c.points;

        insertHighScore();

        EXPECT_EQ(scoresOf(highScores), c.after);
        if (c.row < 0) {
            EXPECT_EQ(highlightedRow, 3);
            EXPECT_EQ(scratch.read("records.dat"), "untouched");
            continue;
        }
        EXPECT_EQ(highlightedRow, c.row);
        EXPECT_STREQ(highScores[size_t(c.row)].name, "Player");
        // Saved at once, not only when the program ends.
        EXPECT_EQ(scratch.read("records.dat"), encodeScoreRows(highScores));
    }
}

// An empty or null name becomes "Player". A long name is cut to 23 bytes, here ending at "w",
// which leaves the last byte of the field for the terminator.
TEST_F(HighScoreTable, NewRowIsNamedAfterThePlayer) {
    EXPECT_STREQ(makeScoreEntry(5, "").name, "Player");
    EXPECT_STREQ(makeScoreEntry(5, nullptr).name, "Player");
    EXPECT_STREQ(makeScoreEntry(5, "Ann").name, "Ann");
    EXPECT_EQ(std::string(makeScoreEntry(5, "abcdefghijklmnopqrstuvwxyz0123").name), "abcdefghijklmnopqrstuvw");
    EXPECT_EQ(makeScoreEntry(5, "Ann").score, 5);
}

struct PlayerNameCase {
    std::string profileName;
    std::string rowName;
};

// insertHighScore takes no name, so the row can get it only from the profile in the store. The
// root must be set and the profile created before expInit. A new directory per case keeps the
// profiles apart.
TEST_F(HighScoreTable, EnteredRowCarriesTheStoresPlayerName) {
    const PlayerNameCase cases[] = {
        {"", "Player"},
        {"Ann", "Ann"},
        {"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvw"},
    };
    for (const PlayerNameCase& c : cases) {
        SCOPED_TRACE(c.profileName);
        ScratchDir card;
        expSetStoreRoot((card.path() + "/exp/").c_str());
        ASSERT_TRUE(expCreateProfile("player", c.profileName.c_str(), "english"));
        ASSERT_NE(expInit("Quenlorix", "Brakkal 2"), 0);
        highScores.clear();
        appendDefaultHighScores();
        score = 700;

        insertHighScore();

        ASSERT_EQ(highlightedRow, 0);
        EXPECT_EQ(std::string(highScores[0].name), c.rowName);
        // The records file lives on between the cases, so from the second case on it already holds
        // a 700. This case's row is still first, because among equal scores the saving copy's own
        // rows come before those from the file.
        EXPECT_EQ(decodeScoreRows(scratch.read("records.dat"))[0].name, c.rowName);
    }
    // The store root outlives the test, so it is pointed away from the scratch directories, which
    // belong to the loop.
    expInit(nullptr, nullptr);
    expSetStoreRoot("/mnt/sd/exp/");
}

// Another copy of the game saved its best score after this one read the
// table: a save keeps the five best rows of both.
TEST_F(HighScoreTable, ASaveKeepsWhatAnotherCopySavedMeanwhile) {
    // Both copies start from the same default rows. Ours becomes 650, 600, 400, 300, 200, and the
    // file has Bob's 700 above the defaults. The save merges them to 700, 650, 600, 400, 300, with
    // the shared default rows counted once.
    appendDefaultHighScores();
    std::vector<ScoreEntry> theirs = highScores;
    theirs.insert(theirs.begin(), makeScoreEntry(700, "Bob"));
    scratch.write("records.dat", encodeScoreRows(theirs));
    score = 650;
    insertHighScore();
    std::vector<ScoreEntry> saved = decodeScoreRows(scratch.read("records.dat"));
    EXPECT_EQ(scoresOf(saved), (std::vector<int32_t>{700, 650, 600, 400, 300}));
    EXPECT_EQ(namesOf(saved)[0], "Bob");
    EXPECT_EQ(highlightedRow, 0) << "the table in memory is this copy's own";
}

ScoreEntry row(int32_t points, const char* name) { return makeScoreEntry(points, name); }

TEST(BestRowsOf, TwoTablesGiveTheFiveBestRowsOfBoth) {
    struct Case {
        const char* why;
        std::vector<ScoreEntry> ours, other;
        std::vector<int32_t> scores;
        std::vector<std::string> names;
    };
    const std::vector<ScoreEntry> start = {row(600, "Q"), row(400, "Q"), row(300, "Q"), row(200, "Q"), row(100, "Q")};
    // Takes the table by value, so start stays unchanged. Dropping the last row after the insert
    // keeps the table at five rows.
    auto with = [&](std::vector<ScoreEntry> rows, size_t at, ScoreEntry added) {
        rows.insert(rows.begin() + long(at), added);
        rows.pop_back();
        return rows;
    };
    // A row found in both tables appears as often as in the table that has it more often. With
    // Ann's 350 twice on our side and once on theirs, the result has it twice; adding the two
    // counts would give three and push out the 300.
    const Case cases[] = {
        {"the same table", start, start, {600, 400, 300, 200, 100}, {"Q", "Q", "Q", "Q", "Q"}},
        {"a new row on each side", with(start, 0, row(900, "Ann")), with(start, 1, row(500, "Bob")),
         {900, 600, 500, 400, 300}, {"Ann", "Q", "Bob", "Q", "Q"}},
        // The same score twice in one game is two rows, not one.
        {"a row twice on one side", with(with(start, 2, row(350, "Ann")), 2, row(350, "Ann")),
         with(start, 2, row(350, "Ann")), {600, 400, 350, 350, 300}, {"Q", "Q", "Ann", "Ann", "Q"}},
        // Equal scores: ours first, as a new row ranks above an older one.
        {"equal scores, other names", with(start, 1, row(400, "Ann")), with(start, 1, row(400, "Bob")),
         {600, 400, 400, 400, 300}, {"Q", "Ann", "Q", "Bob", "Q"}},
        {"nothing new of theirs is good enough", with(start, 0, row(700, "Ann")), with(start, 4, row(150, "Bob")),
         {700, 600, 400, 300, 200}, {"Ann", "Q", "Q", "Q", "Q"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<ScoreEntry> best = bestRowsOf(c.ours, c.other);
        EXPECT_EQ(scoresOf(best), c.scores);
        EXPECT_EQ(namesOf(best), c.names);
    }
}

}  // namespace
