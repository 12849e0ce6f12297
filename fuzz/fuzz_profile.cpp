// The active profile: "activeexp" names the profile directory, whose
// "exp.cfg" gives the player's name and language. The input's first byte is
// the length of the "activeexp" part; the rest is "exp.cfg".
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "store/exp.h"
#include "store/formats.h"

using namespace expstore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string active = input.substr(0, data[0]);
    std::string config = input.substr(active.size());

    std::string line = firstLine(active);
    FUZZ_CHECK(line.size() <= LINE_LIMIT);
    FUZZ_CHECK(line.find('\n') == std::string::npos);
    ProfileConfig parsed = parseProfileConfig(config);
    for (const std::string* value : {&parsed.name, &parsed.language}) {
        FUZZ_CHECK(value->find('\n') == std::string::npos);
        FUZZ_CHECK(value->empty() || uint8_t(value->back()) > 0x20);
    }

    removeTree(scratchDir() + "/card");
    expSetStoreRoot(cardRoot().c_str());
    writeFile(cardRoot() + "activeexp", active);
    if (isSafeProfileName(line)) writeFile(cardRoot() + line + "/exp.cfg", config);
    int result = exerciseStore();
    if (result != 0) {
        FUZZ_CHECK(isSafeProfileName(line));
        FUZZ_CHECK(parsed.name == expPlayerName());
    }
    // Whatever the profile's name, nothing lands outside the store's root.
    for (const auto& entry : std::filesystem::directory_iterator(scratchDir())) {
        std::string name = entry.path().filename().string();
        FUZZ_CHECK(name == "card" || name == "icon.bmp");
    }
    return 0;
}
