// The store's module state and the operations its files share. Internal to
// the store (and its tests): games use store/exp.h.
#pragma once
#include <string>
#include <vector>

#include "store/exp.h"
#include "store/formats.h"
#include "store/safe_file.h"

namespace expstore {

extern std::string storeRoot;
extern std::string profileDir;
extern std::string gameDir;
extern std::string savesDir;
extern std::string gameAuthor;
extern std::string gameTitle;
extern std::string authorKey;
extern std::string titleKey;
extern std::string playerLanguage;
extern std::string textsLanguage;
extern std::string defaultLanguage;
extern std::string playerName;
extern bool storeOpen;
extern ExpSummary summary;
extern std::vector<AchievementRecord> achievements;
extern std::vector<TextRecord> texts;
// `texts` holds what the file of `textsLanguage` held (false until loaded).
extern bool textsLoaded;
// That file is there but could not be read: it must not be overwritten.
extern bool textsUnreadable;
// "exp.lang" is there but could not be read: it must not be overwritten.
extern bool defaultLanguageUnreadable;
extern NotifyCallback notifyCallback;

// Counters wrap the way the card's 32-bit fields do, without overflow traps.
inline void addToCounter(int32_t& counter, int32_t amount) {
    counter = int32_t(uint32_t(counter) + uint32_t(amount));
}

// Everything but the root back to how a fresh process finds it.
void resetStoreState();

// The lock file in a game's directory that every writer of its files holds
// while it writes them (store/directory_lock.h).
const char* const GAME_LOCK_NAME = ".exp.lock";

// Every write of a game's files goes through these: between expBeginChanges
// and expCommitChanges they are held in memory, and reads see what is held.
void storeReplaceFile(const std::string& path, const std::string& bytes);
void storeCopyFile(const std::string& path, const std::string& source);
// Files replaced together, then the change marker "update" re-created empty
// ("" for none), in one hand-over.
void storeReplaceFiles(const std::vector<FileReplacement>& files, const std::string& markerPath);
ReadResult storeReadFile(const std::string& path, std::string& bytes, size_t limit);

// Layout, title file and summary.
void writeGameTitle();
ReadResult readSummary();
// "exp.summary" with the counters as they stand, joined with the card's
// when written: its counters then come from the records the card holds
// beside it, and its start count takes in the starts of other copies.
FileReplacement summaryFile();
std::string changeMarker();
// The summary, counting this start, then the marker.
void writeStartedSummary();
// Every counter but the start count from the records in `achievements`
// (the first record of each valid id): "exp.summary" may have been left
// behind them by a full card, a cut between the two files or another
// program.
void deriveSummaryCounters();

// Achievement records.
ReadResult readAchievements();
// "exp.dat" and the summary that counts it, then the marker, as one change:
// the summary never reaches the card ahead of the records. The records are
// joined with the card's when written: what another copy of the game
// unlocked or defined meanwhile stays.
void writeRecordsAndSummary();
AchievementRecord* findAchievement(int32_t id);

// Texts and languages.
bool loadTexts();
void saveTexts(const std::string& language);
TextRecord* findText(int32_t id);
bool readDefaultLanguage();
void writeDefaultLanguage();
void setLanguage(const std::string& language);
// Brings `texts` into the player's language, or the game's default one.
void loadPlayerTexts();

// Icons.
void readBmpSize(const std::string& path, int32_t& width, int32_t& height);
void copyFile(const std::string& source, const std::string& destination);

// Profile.
bool readActiveProfile();
bool readProfileConfig();

// Notification of an unlock, after it has been stored.
void notifyUnlock(const AchievementRecord& record);

}  // namespace expstore
