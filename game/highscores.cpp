#include "game/highscores.h"

#include <cstring>

#include "game/play_state.h"
#include "game/records_file.h"
#include "store/exp.h"
#include "store/card_writer.h"
#include "store/safe_file.h"
#include "store/temporary_files.h"

using namespace expstore;

std::vector<ScoreEntry> highScores;
int32_t highlightedRow = -1;
std::string recordsPath = RECORDS_FILE;

// "records.dat" is there but could not be read: the table in memory is not
// what it holds, and must not take its place.
static bool recordsUnreadable = false;

// The lock file beside the table that its writers take turns under.
static const std::string RECORDS_LOCK_NAME = std::string(".") + RECORDS_FILE + ".lock";

int loadHighScores() {
    // What a save of a dead copy of the game left behind; a save of this
    // process or of a live copy under way stays. A player may link the
    // table elsewhere: it is read and written where the link leads.
    removeStaleTemporariesOf(recordsPath, LINK_FOLLOWED, RECORDS_LOCK_NAME);
    std::string bytes;
    ReadResult result = cardReadFile(recordsPath, bytes, RECORDS_FILE_BYTES, LINK_FOLLOWED);
    recordsUnreadable = result == READ_FAILED;
    if (result != READ_OK) return 0;
    for (const ScoreEntry& row : decodeScoreRows(bytes)) highScores.push_back(row);
    return 1;
}

void appendDefaultHighScores() {
    for (int row = 0; row < SCORE_ROWS; row++) highScores.push_back(defaultScoreEntry(row));
}

// Another copy of the game may have saved its scores since this one read
// the table: the file keeps the five best rows of both.
static bool joinScoresWithCard(FileReplacement& file, const std::vector<FileReplacement>&) {
    std::string bytes;
    ReadResult result = readFileBytes(file.path, bytes, RECORDS_FILE_BYTES, LINK_FOLLOWED);
    if (result == READ_MISSING) return true;
    if (result == READ_FAILED) return false;
    file.bytes = encodeScoreRows(bestRowsOf(decodeScoreRows(file.bytes), decodeScoreRows(bytes)));
    return true;
}

// Handed to the card's writer: the frame that saves does not wait for the
// card. A failed write leaves the previous file in place; the table in
// memory goes on, and is tried again with the next hand-over.
void saveHighScores() {
    if (recordsUnreadable) return;
    FileReplacement table{recordsPath, encodeScoreRows(highScores), ""};
    table.links = LINK_FOLLOWED;
    table.merge = joinScoresWithCard;
    CardGroup group;
    group.files.push_back(table);
    group.lockName = RECORDS_LOCK_NAME;
    cardHandOver(group);
}

ScoreEntry makeScoreEntry(int32_t points, const char* playerName) {
    ScoreEntry entry = {};
    entry.score = points;
    const char* name = playerName && *playerName ? playerName : "Player";
    strncpy(entry.name, name, SCORE_NAME_SIZE - 1);
    return entry;
}

void insertHighScore() {
    // The new row ranks above an older row of the same score.
    size_t row = 0;
    while (row < highScores.size() && highScores[row].score > score) row++;
    if (row == highScores.size()) return;
    highScores.insert(highScores.begin() + long(row), makeScoreEntry(score, expPlayerName()));
    highScores.pop_back();
    highlightedRow = int32_t(row);
    // Saved at once: on the handheld the power switch is a common way out,
    // and a new best score must not be lost with it.
    saveHighScores();
}
