// "records.dat": the pure reader and writer of the format, then the game's
// own load, a new score and the save.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "game/play_state.h"
#include "game/highscores.h"
#include "game/records_file.h"

static bool sameRows(const std::vector<ScoreEntry>& a, const std::vector<ScoreEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (a[i].score != b[i].score || strcmp(a[i].name, b[i].name) != 0) return false;
    }
    return true;
}

static void checkRows(const std::vector<ScoreEntry>& rows) {
    FUZZ_CHECK(rows.size() == size_t(SCORE_ROWS));
    for (const ScoreEntry& row : rows) FUZZ_CHECK(memchr(row.name, 0, SCORE_NAME_SIZE) != nullptr);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);

    std::vector<ScoreEntry> rows = decodeScoreRows(bytes);
    checkRows(rows);
    std::string written = encodeScoreRows(rows);
    FUZZ_CHECK(written.size() == size_t(RECORDS_FILE_BYTES));
    FUZZ_CHECK(sameRows(decodeScoreRows(written), rows));

    recordsPath = scratchDir() + "/records.dat";
    writeFile(recordsPath, bytes);
    highScores.clear();
    FUZZ_CHECK(loadHighScores() == 1);
    FUZZ_CHECK(sameRows(highScores, rows));
    // A score that ties the third row enters and is saved at once.
    score = highScores[2].score;
    insertHighScore();
    checkRows(highScores);
    FUZZ_CHECK(readFile(recordsPath).size() == size_t(RECORDS_FILE_BYTES));
    return 0;
}
