// Achievement texts, one file per language, and the game's default language.
#include "store/store_state.h"

using namespace expstore;

// A language name from the card that would lead out of the game directory
// has no texts file.
static bool safeLanguage(const std::string& language) {
    return language.find('/') == std::string::npos;
}

bool expstore::loadTexts() {
    texts.clear();
    textsLoaded = true;
    textsUnreadable = false;
    if (!safeLanguage(textsLanguage)) return false;
    std::string bytes;
    ReadResult result = storeReadFile(gameDir + textsFileName(textsLanguage), bytes, MAX_TEXTS_FILE + 1);
    if (result == READ_OK && bytes.size() > MAX_TEXTS_FILE) result = READ_FAILED;
    if (result == READ_FAILED) textsUnreadable = true;
    if (result != READ_OK) return false;
    texts = parseTexts(bytes);
    return true;
}

void expstore::saveTexts(const std::string& language) {
    // Never replace a file whose records could not be read with a shorter list.
    if (textsUnreadable || !safeLanguage(language)) return;
    storeReplaceFile(gameDir + textsFileName(language), textBytes(texts));
}

TextRecord* expstore::findText(int32_t id) {
    for (TextRecord& record : texts) {
        if (record.id == id) return &record;
    }
    return nullptr;
}

bool expstore::readDefaultLanguage() {
    std::string bytes, language;
    ReadResult result = storeReadFile(gameDir + "exp.lang", bytes, LINE_LIMIT + 1);
    // A name longer than the line buffer would be cut into another one.
    if (result == READ_OK && !firstWholeLine(bytes, language)) result = READ_FAILED;
    defaultLanguageUnreadable = result == READ_FAILED;
    if (result != READ_OK) return false;
    defaultLanguage = language;
    return true;
}

void expstore::writeDefaultLanguage() {
    if (defaultLanguageUnreadable) return;
    storeReplaceFile(gameDir + "exp.lang", defaultLanguage);
}

void expstore::setLanguage(const std::string& language) {
    playerLanguage = language;
    textsLanguage = language;
    loadTexts();
}

void expstore::loadPlayerTexts() {
    if (playerLanguage != textsLanguage) {
        textsLanguage = playerLanguage;
        if (!loadTexts()) setLanguage(defaultLanguage);
    } else if (!textsLoaded) {
        loadTexts();
    }
}

int expSetAchievementText(int id, const char* title, const char* description, const char* language) {
    // Until a game is registered there is no directory to write into.
    if (!storeOpen) return 0;
    if (id < 1 || id > MAX_ACHIEVEMENT_ID) return 0;
    std::string textLanguage = language ? language : "";
    if (textsLanguage != textLanguage || !textsLoaded) {
        textsLanguage = textLanguage;
        loadTexts();
    }
    if (findText(id)) return 0;
    if (defaultLanguage.empty()) {
        defaultLanguage = language ? language : "default";
        writeDefaultLanguage();
    }
    texts.push_back(makeTextRecord(id, title, description));
    saveTexts(textLanguage);
    return 1;
}

const char* expAchievementTitle(int id) {
    TextRecord* record = findText(id);
    return record ? record->title : nullptr;
}

const char* expAchievementDescription(int id) {
    TextRecord* record = findText(id);
    return record ? record->description : nullptr;
}
