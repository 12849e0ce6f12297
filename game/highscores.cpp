#include "game/highscores.h"

#include <cstring>

#include "game/play_state.h"
#include "game/records_file.h"
#include "store/exp.h"
#include "store/card_writer.h"
#include "store/safe_file.h"

using namespace expstore;

std::vector<ScoreEntry> highScores;
int32_t highlightedRow = -1;
std::string recordsPath = RECORDS_FILE;

// "records.dat" is there but could not be read: the table in memory is not
// what it holds, and must not take its place.
static bool recordsUnreadable = false;

int loadHighScores() {
    // What a save cut short by a power cut left behind, once no save of
    // this process is under way. A player may link the table elsewhere: it
    // is read and written where the link leads.
    cardFlushBeforeLeaving();
    removeStaleTemporary(recordsPath, LINK_FOLLOWED);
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

// Handed to the card's writer: the frame that saves does not wait for the
// card. A failed write leaves the previous file in place; the table in
// memory goes on and is written again at the next chance.
void saveHighScores() {
    if (recordsUnreadable) return;
    FileReplacement table{recordsPath, encodeScoreRows(highScores), ""};
    table.links = LINK_FOLLOWED;
    cardHandOver({table});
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
