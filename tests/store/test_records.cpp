// Definitions and unlocks: the records and counters on the card, and what
// is reported.
#include <cstdio>

#include "store/exp.h"
#include "tests/support/failing_files.h"
#include "store/formats.h"
#include "tests/store/store_fixture.h"

using namespace expstore;

TEST_F(StoreTest, TheGamesDefinitions) {
    makeProfile();
    ASSERT_EQ(1, startGame());
    defineAll();

    std::string dat = card.read(inGame("exp.dat"));
    ASSERT_EQ(GAME_DEFINITIONS.size() * ACHIEVEMENT_RECORD_SIZE, dat.size());
    std::vector<int32_t> fields = int32s(dat);
    // Records stand in the order of definition: number i takes the integers 4 * i to 4 * i + 3.
    for (size_t i = 0; i < GAME_DEFINITIONS.size(); i++) {
        const Definition& d = GAME_DEFINITIONS[i];
        EXPECT_EQ((std::vector<int32_t>{d.id, d.points, d.flag, 0}),
                  std::vector<int32_t>(fields.begin() + 4 * i, fields.begin() + 4 * i + 4));
    }
    EXPECT_EQ((std::vector<int32_t>{0, GAME_ACHIEVEMENTS, 0, GAME_POINTS, 1}), int32s(card.read(inGame("exp.summary"))));
}

TEST_F(StoreTest, RefusedDefinitionsChangeNothing) {
    makeProfile();
    ASSERT_EQ(1, startGame());
    ASSERT_EQ(1, expAddAchievement(1, 990, 0));
    auto before = snapshot();
    // Ids run from 1 to 50, which rules out 0, 51 and -3. Id 1 is taken, although 990 + 5 points
    // would fit. Id 2 is free, but 990 + 11 is 1001, over the limit of 1000.
    struct Case {
        int id, points;
    } refused[] = {{0, 10}, {51, 10}, {-3, 10}, {1, 5}, {2, 11}};
    for (const Case& c : refused) {
        EXPECT_EQ(0, expAddAchievement(c.id, c.points, 0)) << c.id << " " << c.points;
    }
    EXPECT_EQ(before, snapshot());

    // Exactly 1000 points is allowed; the limit counts every defined point.
    EXPECT_EQ(1, expAddAchievement(50, 10, 0));
    EXPECT_EQ(0, expAddAchievement(49, 1, 0));
    EXPECT_EQ((std::vector<int32_t>{0, 2, 0, 1000, 1}), int32s(card.read(inGame("exp.summary"))));
    EXPECT_EQ(32u, card.read(inGame("exp.dat")).size());
}

TEST_F(StoreTest, UnlockStoresThenReportsOnce) {
    makeProfile();
    ASSERT_EQ(1, startGame());
    defineAll();
    ASSERT_EQ(1, expSetAchievementText(2, "Deep", "Reach level 10", "english"));
    expSetNotifyCallback(recordEvent);
    events.clear();

    expUnlock(2);

    std::vector<int32_t> fields = int32s(card.read(inGame("exp.dat")));
    // Integers 4 to 7 are the second record, that of id 2. The one at index 3 belongs to id 1,
    // which must stay locked.
    EXPECT_EQ((std::vector<int32_t>{2, 40, 0, 1}), std::vector<int32_t>(fields.begin() + 4, fields.begin() + 8));
    EXPECT_EQ(0, fields[3]);
    EXPECT_EQ((std::vector<int32_t>{1, GAME_ACHIEVEMENTS, 40, GAME_POINTS, 1}), int32s(card.read(inGame("exp.summary"))));
    EXPECT_EQ((std::vector<Event>{{2, 40, "Deep", "Reach level 10"}}), events);

    // Counts file operations afresh, so that the 0 below covers just the three unlocks that have
    // nothing to do: a repeated one, an undefined id and an id out of range.
    fileClearFault();
    expUnlock(2);
    expUnlock(47);  // never defined
    expUnlock(51);
    EXPECT_EQ(0, fileOperationCount(FILE_ANY_CHANGE));
    EXPECT_EQ(1u, events.size());
}

// What the card holds when the unlock is reported.
static ScratchDir* reportedCard;
// The callback is handed nothing that leads back to the test, so what it reads is kept in these
// variables.
static std::string recordsAtReport, summaryAtReport;
static bool markerAtReport;

static void lookAtCard(int, int, const char*, const char*) {
    std::string game = std::string("exp/ann/") + GAME_DIR;
    recordsAtReport = reportedCard->read(game + "exp.dat");
    summaryAtReport = reportedCard->read(game + "exp.summary");
    markerAtReport = reportedCard->exists("exp/ann/update");
}

TEST_F(StoreTest, TheCardHoldsTheUnlockBeforeItIsReported) {
    makeProfile();
    ASSERT_EQ(1, startGame());
    defineAll();
    ASSERT_EQ(1, expSetAchievementText(9, "Run", "fast", "english"));
    // The start has already left a marker; with that one gone, a marker seen by the callback must
    // come from the unlock.
    std::remove(card.file(inStore("ann/update")).c_str());
    // Must be set before the callback is installed: the installation reports the login at once,
    // and lookAtCard then already reads through this pointer. The unlock overwrites what the login
    // call saw.
    reportedCard = &card;
    expSetNotifyCallback(lookAtCard);

    expUnlock(9);

    EXPECT_EQ(card.read(inGame("exp.dat")), recordsAtReport);
    // Id 9 is the ninth record, so its unlocked field is integer 8 * 4 + 3 = 35.
    EXPECT_EQ(1, int32s(recordsAtReport)[8 * 4 + 3]);
    EXPECT_EQ((std::vector<int32_t>{1, GAME_ACHIEVEMENTS, 10, GAME_POINTS, 1}), int32s(summaryAtReport));
    EXPECT_TRUE(markerAtReport);
}

TEST_F(StoreTest, UnlockWithoutCallbackOrTextIsStoredUnreported) {
    makeProfile();
    ASSERT_EQ(1, startGame());
    defineAll();
    ASSERT_EQ(1, expSetAchievementText(3, "Deeper", "", "english"));

    expUnlock(3);  // no callback yet
    expSetNotifyCallback(recordEvent);
    // Removes the login event, leaving the list to show only what the unlock of 4 reports.
    events.clear();
    expUnlock(4);  // no text for 4

    EXPECT_TRUE(events.empty());
    EXPECT_EQ(1, expIsUnlocked(3));
    EXPECT_EQ(1, expIsUnlocked(4));
    EXPECT_EQ((std::vector<int32_t>{2, GAME_ACHIEVEMENTS, 80, GAME_POINTS, 1}), int32s(card.read(inGame("exp.summary"))));
}

TEST_F(StoreTest, UnlockBeforeTheStoreIsOpenDoesNothing) {
    makeProfile();
    // The profile is there but no start has opened the store, so neither a record nor the update
    // marker may appear.
    expUnlock(1);
    EXPECT_EQ(0, expIsUnlocked(1));
    EXPECT_FALSE(card.exists(inStore("ann/update")));
}

TEST_F(StoreTest, AFileWithAPartialRecordIsRewrittenWhole) {
    makeProfile();
    // Two whole records and 8 bytes of a third. exp.dat alone makes this a later start, though
    // there is no summary yet.
    card.write(inGame("exp.dat"), int32Bytes({1, 20, 0, 0, 2, 40, 0, 1}) + "12345678");
    ASSERT_EQ(2, startGame());
    EXPECT_EQ(1, expIsUnlocked(2));
    expUnlock(1);
    // The unlock writes the file back as whole records: 32 bytes instead of 40, with the partial
    // tail dropped.
    EXPECT_EQ(int32Bytes({1, 20, 0, 1, 2, 40, 0, 1}), card.read(inGame("exp.dat")));
}

TEST_F(StoreTest, AHostileRecordFileIsReadWithinBounds) {
    makeProfile();
    // Far more records than a game can have, with repeated and impossible ids.
    std::string dat = int32Bytes({5, 10, 0, 0, 5, 99, 0, 0, 0, 7, 0, 0, 99, 7, 0, 0});
    for (int i = 0; i < 20000; i++) dat += int32Bytes({6, 1, 0, 0});
    card.write(inGame("exp.dat"), dat);
    ASSERT_EQ(2, startGame());

    expUnlock(5);
    // Records with ids 0 and 99 are in the file, but both ids are out of range and unlocking them
    // has no effect.
    expUnlock(0);
    expUnlock(99);

    EXPECT_EQ(1, expIsUnlocked(5));
    EXPECT_EQ(10, expAchievementPoints(5));
    EXPECT_EQ(0, expIsUnlocked(99));
    std::vector<int32_t> fields = int32s(card.read(inGame("exp.dat")));
    // Of two records with the same id the first one counts: it is unlocked with its 10 points, and
    // the one with 99 points is carried along unchanged.
    EXPECT_EQ((std::vector<int32_t>{5, 10, 0, 1, 5, 99, 0, 0}), std::vector<int32_t>(fields.begin(), fields.begin() + 8));
    // Every record is kept, those no game can have included.
    EXPECT_EQ(fields.size() * 4, dat.size());
    // The counters are those of the records the store acts on: the first of
    // ids 5 and 6.
    EXPECT_EQ((std::vector<int32_t>{1, 2, 10, 11, 1}), int32s(card.read(inGame("exp.summary"))));
}
