// Icons: BMP files copied unchanged into the game directory once their
// declared size fits.
#include "store/store_state.h"

using namespace expstore;

void expstore::readBmpSize(const std::string& path, int32_t& width, int32_t& height) {
    std::string header;
    // The icon is the game's own file: a link to it is followed.
    if (readFileBytes(path, header, BMP_SIZE_END, LINK_FOLLOWED) != READ_OK) return;
    parseBmpSize(header, width, height);
}

// Icons are compared whole up to this size before a copy.
static const size_t MAX_COMPARED_ICON = 256 * 1024;

static bool sameBytes(const std::string& source, const std::string& destination) {
    std::string original, copy;
    if (readFileBytes(source, original, MAX_COMPARED_ICON, LINK_FOLLOWED) != READ_OK) return false;
    if (original.size() >= MAX_COMPARED_ICON) return false;
    return storeReadFile(destination, copy, MAX_COMPARED_ICON) == READ_OK && copy == original;
}

// The game hands over the same icons at every start: a copy that already
// holds the same bytes is not written to the card again.
void expstore::copyFile(const std::string& source, const std::string& destination) {
    if (sameBytes(source, destination)) return;
    storeCopyFile(destination, source);
}

// Either side of 24 pixels will do; a top-down height of -24 does not.
static bool iconSizeFits(const char* bmpPath) {
    int32_t width = 0;
    int32_t height = 0;
    readBmpSize(bmpPath, width, height);
    return height == ICON_SIDE || width == ICON_SIDE;
}

int expSetAchievementIcon(int id, const char* bmpPath) {
    if (id < 1 || id > MAX_ACHIEVEMENT_ID || !bmpPath) return 0;
    if (!storeOpen) return 0;
    if (!iconSizeFits(bmpPath)) return 0;
    copyFile(bmpPath, gameDir + iconFileName(id));
    return 1;
}

int expSetGameIcon(const char* bmpPath) {
    if (!bmpPath) return 1;
    if (!storeOpen) return 0;
    if (!iconSizeFits(bmpPath)) return 0;
    copyFile(bmpPath, gameDir + "exp.icon");
    return 1;
}
