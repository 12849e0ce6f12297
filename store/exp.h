/* The achievement store: a directory tree on the SD card that every game of
 * the console shares. One profile is active; each game keeps its
 * achievements, texts, icons and counters in a directory of its own inside
 * that profile.
 *
 * All public functions of the store are declared here, with C linkage and C
 * types, so that games in C and C++ alike link the store library. The store
 * uses no SDL. Functions that answer 1 or 0 answer 1 for done or yes.
 *
 * The store's files are written by a thread of the store, beside the game:
 * a call changes the store in memory and returns without waiting for the
 * card, and the files follow within moments, in order, each replaced whole.
 * Everything read back through these functions is the newest state.
 * expWaitForCard and the end of the process (exit, or a return from main)
 * wait until the files are on the card, at most 5 seconds; a program that
 * hands control to another with exec calls expWaitForCard first.
 *
 * Other copies of the game, and other games that link the store, may write
 * the same game's files at the same time: the writers take turns under a
 * lock in the game's directory, and each joins what the card holds into
 * what it writes, so an achievement unlocked by either stays unlocked and
 * the counters of "exp.summary" are those of the records beside it. A file
 * the card refuses (full, worn, read-only) is kept and tried again with the
 * next change and by expWaitForCard; the game goes on in any case. */
#ifndef BRAKKAL2_EXP_H
#define BRAKKAL2_EXP_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Receives the player's login (id 0) and every unlock. The strings belong to
 * the store; copy what you keep. */
typedef void (*NotifyCallback)(int id, int points, const char* title, const char* description);

/* Where the store lives: the card's mount point plus "exp/". "/mnt/sd/exp/"
 * until the program says otherwise; call before expInit. A "/" is added to a
 * root that lacks one. The string of expStoreRoot belongs to the store. */
void expSetStoreRoot(const char* root);
const char* expStoreRoot(void);

/* Opens the store for a game: 0 refused (store stays closed), 1 first start
 * of the game, 2 a game known to the store. */
int expInit(const char* author, const char* title);

int expAddAchievement(int id, int points, int flag);
void expUnlock(int id);
int expIsUnlocked(int id);
int expAchievementPoints(int id);

int expSetAchievementText(int id, const char* title, const char* description, const char* language);
const char* expAchievementTitle(int id);
const char* expAchievementDescription(int id);

int expSetAchievementIcon(int id, const char* bmpPath);
int expSetGameIcon(const char* bmpPath);

const char* expPlayerName(void);
const char* expLanguage(void);

void expSetNotifyCallback(NotifyCallback callback);

/* A game that defines many achievements, texts and icons at once brackets
 * them with these. In between, the store keeps its rewrites in memory; the
 * commit then replaces each changed file once, still whole and flushed, and
 * re-creates the change marker last. An unlock or a new expInit commits what
 * is held first, which ends the hold. A program that ends in between leaves
 * the card as it was. */
void expBeginChanges(void);
void expCommitChanges(void);

/* Waits until every change made so far (held ones committed first) is on
 * the card, what the card refused before tried once more: 1 when all of it
 * is there, 0 when anything handed over did not reach the card (the card
 * refused it, or did not answer within 5 seconds). What is not there is
 * then named on standard error, with why, on one line. */
int expWaitForCard(void);

const char* expSavesDir(void);

/* What a screen that lists the game's achievements reads. None of these
 * writes to the card. */
/* 1 while the store is open for a game, 0 before expInit or after a refusal. */
int expIsOpen(void);
/* The records the store holds, in its order (duplicates and odd ids of a
 * damaged card included), and the id of one; 0 for an index out of range. */
int expAchievementCount(void);
int expAchievementIdAt(int index);
/* The flag the game gave with the definition; 0 when there is no such record. */
int expAchievementFlag(int id);
/* Brings the texts of expAchievementTitle and expAchievementDescription into
 * the player's language, or the game's default one when the player's has
 * none, as an unlock does. Reads the card only. */
void expLoadPlayerTexts(void);
/* Copies the bytes of an achievement's icon, as the store keeps it, into
 * `bytes` and gives their number: at most `capacity`. 0 when there is none,
 * it is larger, or it cannot be read. */
size_t expReadAchievementIcon(int id, void* bytes, size_t capacity);

/* Creates a profile directory in the store's root with its "exp.cfg" and
 * makes it the active one ("activeexp"). Used where no other program of the
 * console provides a profile. A profile is only ever made new: 0 when an
 * "exp.cfg" stands there already (it is left as it is), when a name or the
 * language is one the reader would not give back as it was (unsafe, control
 * bytes, a trailing blank, a line too long), or when a write fails. */
int expCreateProfile(const char* profileName, const char* playerName, const char* language);

/* Makes an existing profile of the store's root the active one, writing
 * "activeexp" only. 0 when the name is unsafe, the profile has no readable
 * "exp.cfg" or the write fails. */
int expSelectProfile(const char* profileName);

#ifdef __cplusplus
}
#endif

#endif
