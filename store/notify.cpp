// Reports of the player's login and of each unlock to the program.
#include "store/store_state.h"

using namespace expstore;

static const char* const LOGIN_PREFIX = "Login... ";

void expSetNotifyCallback(NotifyCallback callback) {
    notifyCallback = callback;
    if (playerName.empty() || !callback) return;
    std::string title = LOGIN_PREFIX + playerName;
    callback(0, 0, title.c_str(), "");
}

void expstore::notifyUnlock(const AchievementRecord& record) {
    if (!notifyCallback) return;
    const TextRecord* text = findText(record.id);
    if (!text) return;
    // A copy, so that a receiver calling back into the store cannot pull the
    // texts away from under its own arguments.
    TextRecord shown = *text;
    notifyCallback(record.id, record.points, shown.title, shown.description);
}
