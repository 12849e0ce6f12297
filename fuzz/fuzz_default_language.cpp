// "exp.lang", the game's default language, as the store meets it when the
// player's language has no texts and it falls back on the default.
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "game/achievements.h"
#include "store/exp.h"
#include "store/formats.h"

using namespace expstore;

// A record for each achievement, none unlocked: a game the store knows.
static std::string knownGame() {
    std::vector<AchievementRecord> records;
    for (const AchievementDefinition& a : achievementList) records.push_back({a.id, a.points, a.flag, 0});
    return achievementBytes(records);
}

// Only the game's directory may gain files, whatever the language's name.
static void checkNothingOutsideTheGame() {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(scratchDir())) {
        std::string name = entry.path().filename().string();
        FUZZ_CHECK(name == "card" || name == "icon.bmp");
    }
    for (const auto& entry : fs::recursive_directory_iterator(scratchDir() + "/card")) {
        std::string path = entry.path().string();
        bool known = path == cardRoot() + "activeexp" || path == cardRoot() + "ann" ||
                     path == cardRoot() + "ann/exp.cfg" || path == cardRoot() + "ann/update" ||
                     path + "/" == gameDirectory() || path.compare(0, gameDirectory().size(), gameDirectory()) == 0;
        FUZZ_CHECK(known || path + "/" == scratchDir() + "/card/exp/");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    resetCard(true);
    writeFile(cardRoot() + "ann/exp.cfg", "name=Ann\nlang=klingon\n");
    writeFile(gameDirectory() + "exp.dat", knownGame());
    writeFile(gameDirectory() + "exp.lang", bytes);
    int result = exerciseStore();
    FUZZ_CHECK(result == 2);
    checkNothingOutsideTheGame();
    return 0;
}
