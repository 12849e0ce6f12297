// The active player's profile: which one it is, and its name and language.
#include "store/store_state.h"

bool readActiveProfile() {
    std::string bytes;
    if (readFileBytes(storeRoot + "activeexp", bytes, LINE_LIMIT) != READ_OK) return false;
    std::string name = firstLine(bytes);
    // "activeexp" comes from the card; it must not lead out of the store.
    if (!isSafeProfileName(name)) return false;
    profileDir = storeRoot + name + "/";
    return true;
}

bool readProfileConfig() {
    std::string bytes;
    if (readFileBytes(profileDir + "exp.cfg", bytes, MAX_CONFIG_FILE) != READ_OK) return false;
    ProfileConfig config = parseProfileConfig(bytes);
    playerName = config.name;
    playerLanguage = config.language;
    textsLanguage = config.language;
    return true;
}

// One line of "exp.cfg" each: no line breaks or zero bytes inside.
static bool fitsConfigLine(const std::string& value) {
    return value.find_first_of(std::string("\n\r\0", 3)) == std::string::npos;
}

bool expSelectProfile(const std::string& profileName) {
    if (profileName.empty() || !isSafeProfileName(profileName)) return false;
    if (!pathExists(storeRoot + profileName + "/exp.cfg")) return false;
    return replaceFile(storeRoot + "activeexp", profileName + "\n");
}

bool expCreateProfile(const std::string& profileName, const std::string& playerName,
                      const std::string& language) {
    if (profileName.empty() || !isSafeProfileName(profileName)) return false;
    if (!fitsConfigLine(playerName) || !fitsConfigLine(language)) return false;
    if (language.find('/') != std::string::npos) return false;
    std::string dir = storeRoot + profileName;
    if (!makeDirectories(dir)) return false;
    if (!replaceFile(dir + "/exp.cfg", profileConfigBytes(playerName, language))) return false;
    return replaceFile(storeRoot + "activeexp", profileName + "\n");
}
