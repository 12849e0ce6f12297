// The table of the five best scores and its file "records.dat".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int SCORE_NAME_SIZE = 24;
constexpr int SCORE_ROWS = 5;
constexpr int SCORE_ROW_BYTES = 28;
constexpr const char* RECORDS_FILE = "records.dat";

struct ScoreEntry {
    int32_t score;
    char name[SCORE_NAME_SIZE];
};

extern std::vector<ScoreEntry> highScores;
extern int32_t highlightedRow;

// Where "records.dat" is read and written; the working directory unless the
// program chose the player's own data directory.
extern std::string recordsPath;

// Appends the five rows of "records.dat" to the table: 1 when the file could
// be read, 0 (table unchanged) when it cannot. A file that is there but cannot
// be read is then never overwritten by saveHighScores in this run.
int loadHighScores();
void appendDefaultHighScores();
void saveHighScores();
// Offers the running game's score to the table under the store's player
// name; a score that enters is saved at once.
void insertHighScore();

// The row a score enters the table as: the player's name cut to 23
// characters, or "Player" when the store knows no name.
ScoreEntry makeScoreEntry(int32_t points, const char* playerName);
