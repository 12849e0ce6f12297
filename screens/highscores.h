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

int loadHighScores();
void appendDefaultHighScores();
void saveHighScores();
void insertHighScore();
