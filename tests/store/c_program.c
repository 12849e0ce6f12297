/* Another game, written in C, that links the store library beside globals
 * of its own named as the store's state is named inside the store: a
 * scratch card is opened, an achievement defined and unlocked, and the
 * card's summary read back.
 *
 *   c_program CARD_DIRECTORY (made new; it must not exist yet) */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "store/exp.h"

/* The game's own state, under the names the store uses for its own. */
int summary[5] = {7, 7, 7, 7, 7};
const char* texts = "the game's own texts";
int achievements = 3;
int storeOpen = 42;
int copyFile(const char* from, const char* to) { return from != to; }
int loadTexts(void) { return 5; }

static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        failures++;
    }
}

static int unlockedId = -1, unlockedPoints = -1;
static char unlockedTitle[64] = "";

static void notified(int id, int points, const char* title, const char* description) {
    (void)description;
    if (id == 0) return; /* the login */
    unlockedId = id;
    unlockedPoints = points;
    snprintf(unlockedTitle, sizeof unlockedTitle, "%s", title ? title : "");
}

/* A signed 32-bit little-endian field of a file, read byte by byte. */
static long fieldAt(const unsigned char* bytes, int offset) {
    unsigned long value = (unsigned long)bytes[offset] | (unsigned long)bytes[offset + 1] << 8 |
                          (unsigned long)bytes[offset + 2] << 16 | (unsigned long)bytes[offset + 3] << 24;
    return value >= 0x80000000ul ? (long)(value - 0x100000000ul) : (long)value;
}

static void checkSummaryFile(const char* card) {
    char path[4096];
    unsigned char bytes[32];
    size_t size;
    FILE* file;
    snprintf(path, sizeof path, "%s/exp/player/cgames_clash/exp.summary", card);
    file = fopen(path, "rb");
    check(file != NULL, "the game's summary is on the card");
    if (!file) return;
    size = fread(bytes, 1, sizeof bytes, file);
    fclose(file);
    check(size == 20, "the summary holds 20 bytes");
    if (size != 20) return;
    check(fieldAt(bytes, 0) == 1, "one achievement unlocked");
    check(fieldAt(bytes, 4) == 1, "one achievement defined");
    check(fieldAt(bytes, 8) == 10, "10 points earned");
    check(fieldAt(bytes, 12) == 10, "10 points in all");
    check(fieldAt(bytes, 16) == 1, "one start");
}

int main(int argc, char** argv) {
    char root[4096];
    if (argc != 2) {
        fprintf(stderr, "usage: c_program CARD_DIRECTORY\n");
        return 2;
    }
    if (mkdir(argv[1], 0755) != 0) {
        perror(argv[1]);
        return 2;
    }
    snprintf(root, sizeof root, "%s/exp", argv[1]);
    expSetStoreRoot(root);
    check(strlen(expStoreRoot()) == strlen(root) + 1, "the root gains its '/'");
    check(expCreateProfile("player", "Player", "english") == 1, "a profile is made");
    check(expInit("C Games", "Clash") == 1, "the game's first start");
    check(expIsOpen() == 1, "the store is open");
    expSetNotifyCallback(notified);
    check(expAddAchievement(1, 10, 0) == 1, "an achievement is defined");
    check(expSetAchievementText(1, "First", "The first one", "english") == 1, "its text is set");
    check(expIsUnlocked(1) == 0, "not unlocked yet");
    expUnlock(1);
    check(expIsUnlocked(1) == 1, "unlocked");
    check(expAchievementPoints(1) == 10, "its points");
    check(unlockedId == 1 && unlockedPoints == 10, "the unlock is reported");
    check(strcmp(unlockedTitle, "First") == 0, "with its title");
    check(strcmp(expPlayerName(), "Player") == 0, "the player's name");
    /* The store writes beside the game: the files follow the calls. */
    check(expWaitForCard() == 1, "the files are on the card");
    checkSummaryFile(argv[1]);

    check(summary[0] == 7 && summary[4] == 7, "the game's own summary is its own");
    check(strcmp(texts, "the game's own texts") == 0, "the game's own texts are its own");
    check(achievements == 3 && storeOpen == 42, "the game's other globals are its own");
    check(copyFile("a", "b") == 1 && loadTexts() == 5, "the game's own functions are its own");
    if (failures) return 1;
    printf("ok: a C game links the store beside globals of its own\n");
    return 0;
}
