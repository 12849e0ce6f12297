#include "game/records_file.h"

#include <cstring>

static const int32_t DEFAULT_SCORES[SCORE_ROWS] = {600, 400, 300, 200, 100};
static const char DEFAULT_NAME[] = "Quenlorix";

ScoreEntry defaultScoreEntry(int row) {
    ScoreEntry entry = {};
    entry.score = DEFAULT_SCORES[row];
    memcpy(entry.name, DEFAULT_NAME, sizeof DEFAULT_NAME);
    return entry;
}

static int32_t readInt32(const unsigned char* bytes) {
    uint32_t value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                     uint32_t(bytes[3]) << 24;
    return int32_t(value);
}

static void writeInt32(std::string& out, int32_t value) {
    uint32_t bits = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(char((bits >> shift) & 0xff));
}

static ScoreEntry decodeRow(const unsigned char* bytes) {
    ScoreEntry entry = {};
    entry.score = readInt32(bytes);
    memcpy(entry.name, bytes + 4, SCORE_NAME_SIZE);
    if (!memchr(entry.name, 0, SCORE_NAME_SIZE)) entry.name[SCORE_NAME_SIZE - 1] = 0;
    return entry;
}

std::vector<ScoreEntry> decodeScoreRows(const std::string& bytes) {
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::vector<ScoreEntry> rows;
    for (int row = 0; row < SCORE_ROWS; row++) {
        size_t offset = size_t(row) * SCORE_ROW_BYTES;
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
        writeInt32(out, entry.score);
        out.append(entry.name, SCORE_NAME_SIZE);
    }
    return out;
}
