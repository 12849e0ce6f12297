/*
 * Converts the records table to file bytes and back, and merges two tables. Decoding and encoding
 * both walk the fixed number of rows and fall back on the default row of a position, so short
 * input still gives a full table. Merging takes rows as equal by score and visible name, whatever
 * bytes follow the terminator.
 */
#include "game/records_file.h"

#include <cstring>

#include "store/little_endian.h"

static const int32_t DEFAULT_SCORES[SCORE_ROWS] = {600, 400, 300, 200, 100};
static const char DEFAULT_NAME[] = "Quenlorix";

ScoreEntry defaultScoreEntry(int row) {
    ScoreEntry entry = {};
    entry.score = DEFAULT_SCORES[row];
    memcpy(entry.name, DEFAULT_NAME, sizeof DEFAULT_NAME);
    return entry;
}

static ScoreEntry decodeRow(const unsigned char* bytes) {
    ScoreEntry entry = {};
    entry.score = expstore::readLittleInt32(bytes);
    memcpy(entry.name, bytes + 4, SCORE_NAME_SIZE);
    if (!memchr(entry.name, 0, SCORE_NAME_SIZE)) entry.name[SCORE_NAME_SIZE - 1] = 0;
    return entry;
}

std::vector<ScoreEntry> decodeScoreRows(const std::string& bytes) {
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::vector<ScoreEntry> rows;
    for (int row = 0; row < SCORE_ROWS; row++) {
        size_t offset = size_t(row) * SCORE_ROW_BYTES;
        // With 60 bytes, rows 0 and 1 end at 28 and 56 and are read; row 2 would end at 84, so
        // defaults start there.
        if (offset + SCORE_ROW_BYTES <= bytes.size())
            rows.push_back(decodeRow(data + offset));
        else
            rows.push_back(defaultScoreEntry(row));
    }
    return rows;
}

std::string encodeScoreRows(const std::vector<ScoreEntry>& rows) {
    std::string out;
    out.reserve(RECORDS_FILE_BYTES);
    for (int row = 0; row < SCORE_ROWS; row++) {
        ScoreEntry entry = size_t(row) < rows.size() ? rows[size_t(row)] : defaultScoreEntry(row);
        entry.name[SCORE_NAME_SIZE - 1] = 0;
        expstore::appendLittleInt32(out, entry.score);
        out.append(entry.name, SCORE_NAME_SIZE);
    }
    return out;
}

// The same row: its score, and its name up to the terminator.
static bool sameRow(const ScoreEntry& a, const ScoreEntry& b) {
    return a.score == b.score && strncmp(a.name, b.name, SCORE_NAME_SIZE) == 0;
}

std::vector<ScoreEntry> bestRowsOf(const std::vector<ScoreEntry>& ours, const std::vector<ScoreEntry>& other) {
    std::vector<ScoreEntry> rows = ours;
    // Each of our rows can pair off only once: if other holds a row twice and ours once, the
    // second copy is inserted.
    std::vector<bool> met(ours.size(), false);
    for (const ScoreEntry& row : other) {
        bool both = false;
        for (size_t i = 0; i < ours.size() && !both; i++) {
            if (!met[i] && sameRow(ours[i], row)) met[i] = both = true;
        }
        if (both) continue;
        // Passing equal scores puts the new row after them; this relies on ours being sorted best
        // first.
        size_t at = 0;
        while (at < rows.size() && rows[at].score >= row.score) at++;
        rows.insert(rows.begin() + long(at), row);
    }
    if (rows.size() > size_t(SCORE_ROWS)) rows.resize(SCORE_ROWS);
    return rows;
}
