#include "platform/profile.h"

#ifndef BRAKKAL2_CONSOLE
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/paths.h"
#include "platform/shown_bytes.h"
#include "store/exp.h"

static const size_t MAX_PROFILE_NAME = 64;

// The name the user's session goes by, else the account's.
static std::string loginName() {
    for (const char* variable : {"USER", "LOGNAME"}) {
        const char* name = getenv(variable);
        if (name && *name) return name;
    }
    struct passwd* user = getpwuid(getuid());
    if (user && user->pw_name && *user->pw_name) return user->pw_name;
    return "player";
}

// A login name as a directory name: letters, digits, ".", "_" and "-" only.
static std::string directoryNameFor(const std::string& login) {
    std::string name;
    for (char c : login.substr(0, MAX_PROFILE_NAME)) {
        bool plain = isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
        name += plain ? c : '_';
    }
    if (name.empty() || name == "." || name == "..") return "player";
    return name;
}

// The locale that messages follow, in the order the C library reads it.
static std::string messagesLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(variable);
        if (value && *value) return value;
    }
    return "";
}

// The game's language names, as its language files call them.
static std::string gameLanguageFor(const std::string& locale) {
    std::string code = locale.substr(0, 2);
    if (code == "de") return "german";
    if (code == "fr") return "french";
    if (code == "es") return "spanish";
    return "english";
}

static bool isDirectory(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void platformPrepareDesktopProfile() {
    std::string card = platformCardMountPoint();
    if (!platformCardMayBeCreated() && !isDirectory(card)) {
        fprintf(stderr, "brakkal2: no card at %s (BRAKKAL2_CARD): playing without achievements\n",
                platformShownBytes(card).c_str());
        return;
    }
    // Whatever stands at "activeexp", another program put it there.
    struct stat status;
    if (lstat((std::string(expStoreRoot()) + "activeexp").c_str(), &status) == 0) return;
    std::string login = loginName();
    std::string profile = directoryNameFor(login);
    // The player's profile from an earlier start, or another program's, is
    // taken as it is; only a missing one is made.
    if (expSelectProfile(profile.c_str())) return;
    expCreateProfile(profile.c_str(), login.c_str(), gameLanguageFor(messagesLocale()).c_str());
}

#else

void platformPrepareDesktopProfile() {}

#endif
