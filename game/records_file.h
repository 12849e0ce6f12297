// The format of "records.dat": five rows of (score, name), best first, no
// header. Each row is a signed 32-bit little-endian score followed by a
// 24-byte zero-terminated name; 140 bytes in all. The one reader and the one
// writer of the format, free of any file or global, so that tools and fuzz
// targets can call them.
#pragma once
#include <string>
#include <vector>

#include "game/highscores.h"

constexpr int RECORDS_FILE_BYTES = SCORE_ROWS * SCORE_ROW_BYTES;

// The row a fresh table holds at a position (0 to 4): 600, 400, 300, 200 and
// 100 points under the name "Quenlorix".
ScoreEntry defaultScoreEntry(int row);

// Five rows from the bytes of a records file. Rows that the bytes cannot fill
// completely are the default rows at those positions; bytes after the 140th
// are ignored. A name without a terminator is cut to 23 characters.
std::vector<ScoreEntry> decodeScoreRows(const std::string& bytes);

// The five best rows of two tables: a row that both hold counts once (as
// often as the table that holds it most), and on equal scores the rows of
// `ours` rank first, then those of `other`, each in its own order.
std::vector<ScoreEntry> bestRowsOf(const std::vector<ScoreEntry>& ours, const std::vector<ScoreEntry>& other);

// The 140 bytes of a records file for the first five rows of a table; a table
// with fewer rows is completed with the default rows.
std::string encodeScoreRows(const std::vector<ScoreEntry>& rows);
