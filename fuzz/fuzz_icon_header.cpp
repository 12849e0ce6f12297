// The BMP header the store reads to accept an icon, and the copy it makes.
#include "fuzz/fuzz_support.h"
#include "store/exp.h"
#include "store/formats.h"

using namespace expstore;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    resetCard(true);
    exerciseStore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    int32_t width = -7;
    int32_t height = -7;
    parseBmpSize(bytes, width, height);
    if (size < 22) FUZZ_CHECK(width == -7);
    if (size < 26) FUZZ_CHECK(height == -7);
    bool fits = width == ICON_SIDE || height == ICON_SIDE;

    std::string icon = scratchDir() + "/fuzzed.bmp";
    writeFile(icon, bytes);
    removeTree(gameDirectory() + "003");
    FUZZ_CHECK(expSetAchievementIcon(3, icon.c_str()) == (fits ? 1 : 0));
    FUZZ_CHECK(expSetGameIcon(icon.c_str()) == (fits ? 1 : 0));
    // An accepted icon is copied unchanged.
    if (fits) FUZZ_CHECK(readFile(gameDirectory() + "003") == bytes);
    else FUZZ_CHECK(!fileExists(gameDirectory() + "003"));
    return 0;
}
