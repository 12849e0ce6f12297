// "exp.dat", the game's achievement records: the pure reader and writer,
// then the game's whole use of the store on a card that holds the input.
#include "fuzz/fuzz_support.h"
#include "store/formats.h"

using namespace expstore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string whole = bytes.substr(0, size - size % ACHIEVEMENT_RECORD_SIZE);
    std::vector<AchievementRecord> records = parseAchievements(bytes);
    FUZZ_CHECK(achievementBytes(records) == whole);

    resetCard(true);
    writeFile(gameDirectory() + "exp.dat", bytes);
    int result = exerciseStore();
    std::string after = readFile(gameDirectory() + "exp.dat");
    if (result == 0) {
        FUZZ_CHECK(after == bytes);
        return 0;
    }
    // Rewritten with every record it held, in their order; unlocks may
    // have set the flags.
    std::vector<AchievementRecord> kept = parseAchievements(after);
    FUZZ_CHECK(kept.size() >= records.size());
    for (size_t i = 0; i < records.size(); i++) {
        FUZZ_CHECK(kept[i].id == records[i].id);
        FUZZ_CHECK(kept[i].points == records[i].points);
        FUZZ_CHECK(kept[i].flag == records[i].flag);
    }
    return 0;
}
