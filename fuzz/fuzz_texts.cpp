// A texts file ("exp.desc." + language): the pure reader and writer, then
// the game's whole use of the store with the input as the player's texts.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "game/achievements.h"
#include "store/formats.h"

using namespace expstore;

static bool sameTexts(const std::vector<TextRecord>& a, const std::vector<TextRecord>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (a[i].id != b[i].id || strcmp(a[i].title, b[i].title) != 0 ||
            strcmp(a[i].description, b[i].description) != 0)
            return false;
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<TextRecord> records = parseTexts(bytes);
    FUZZ_CHECK(records.size() == size / TEXT_RECORD_SIZE);
    for (const TextRecord& record : records) {
        FUZZ_CHECK(touchText(record.title) < TEXT_TITLE_SIZE);
        FUZZ_CHECK(touchText(record.description) < TEXT_DESCRIPTION_SIZE);
    }
    std::string written = textBytes(records);
    FUZZ_CHECK(written.size() == records.size() * TEXT_RECORD_SIZE);
    FUZZ_CHECK(sameTexts(parseTexts(written), records));

    std::vector<AchievementRecord> game;
    for (const AchievementDefinition& a : achievementList) game.push_back({a.id, a.points, a.flag, 0});
    resetCard(true);
    writeFile(gameDirectory() + "exp.dat", achievementBytes(game));
    writeFile(gameDirectory() + "exp.lang", "english");
    writeFile(gameDirectory() + "exp.desc.english", bytes);
    FUZZ_CHECK(exerciseStore() == 2);
    // Texts already there are kept, whole, ahead of any added.
    std::vector<TextRecord> kept = parseTexts(readFile(gameDirectory() + "exp.desc.english"));
    FUZZ_CHECK(kept.size() >= records.size());
    kept.resize(records.size());
    FUZZ_CHECK(sameTexts(kept, records));
    return 0;
}
