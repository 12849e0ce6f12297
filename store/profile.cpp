// The active player's profile: which one it is, and its name and language.
#include "store/store_state.h"
#include "store/temporary_files.h"

using namespace expstore;

bool expstore::readActiveProfile() {
    std::string bytes, name;
    if (readFileBytes(storeRoot + "activeexp", bytes, LINE_LIMIT + 1) != READ_OK) return false;
    if (!firstWholeLine(bytes, name)) return false;
    // "activeexp" comes from the card; it must not lead out of the store,
    // nor through a link on it.
    if (!isSafeProfileName(name)) return false;
    if (!name.empty() && !isRealDirectory(storeRoot + name)) return false;
    profileDir = storeRoot + name + "/";
    return true;
}

bool expstore::readProfileConfig() {
    std::string bytes;
    if (readWholeLines(profileDir + "exp.cfg", bytes, MAX_CONFIG_FILE) != READ_OK) return false;
    ProfileConfig config = parseProfileConfig(bytes);
    playerName = config.name;
    playerLanguage = config.language;
    textsLanguage = config.language;
    return true;
}

static bool hasProfileConfig(const std::string& profileName) {
    std::string config = storeRoot + profileName + "/exp.cfg";
    std::string bytes;
    return isRealDirectory(storeRoot + profileName) && readFileBytes(config, bytes, 0) == READ_OK;
}

// Points "activeexp" at a profile. A temporary file of it that a dead
// writer left behind goes first.
static bool writeActiveProfile(const std::string& profileName) {
    std::string path = storeRoot + "activeexp";
    removeStaleTemporariesOf(path);
    return replaceFile(path, profileName + "\n");
}

static bool selectProfile(const std::string& profileName) {
    if (!isWritableProfileName(profileName)) return false;
    if (!hasProfileConfig(profileName)) return false;
    return writeActiveProfile(profileName);
}

static bool createProfile(const std::string& profileName, const std::string& newName, const std::string& language) {
    if (!isWritableProfileName(profileName)) return false;
    if (!isWritableConfigValue("name", newName) || !isWritableConfigValue("lang", language)) return false;
    if (language.find('/') != std::string::npos) return false;
    std::string dir = storeRoot + profileName;
    if (!makeDirectories(dir)) return false;
    // A profile is only ever made new: an "exp.cfg" that is there, whoever
    // wrote it, is never replaced.
    std::string config = dir + "/exp.cfg";
    if (pathExists(config)) return false;
    removeStaleTemporariesOf(config);
    if (!createFile(config, profileConfigBytes(newName, language))) return false;
    return writeActiveProfile(profileName);
}

int expSelectProfile(const char* profileName) { return profileName && selectProfile(profileName) ? 1 : 0; }

int expCreateProfile(const char* profileName, const char* newName, const char* language) {
    if (!profileName || !newName || !language) return 0;
    return createProfile(profileName, newName, language) ? 1 : 0;
}
