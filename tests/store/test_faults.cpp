// A card that fails: full, worn or read-only. Files are either the old
// version or the new one, and the store keeps answering.
#include <cerrno>

#include "store/card_writer.h"
#include "store/exp.h"
#include "tests/support/failing_files.h"
#include "tests/store/store_fixture.h"

using namespace expstore;

class FaultTest : public StoreTest {
protected:
    // A game known to the store, with a text for id 2, in a later start.
    void SetUp() override {
        StoreTest::SetUp();
        makeProfile();
        ASSERT_EQ(1, startGame());
        defineAll();
        ASSERT_EQ(1, expSetAchievementText(2, "Deep", "Level 10", "english"));
        prepared = snapshot();
        restart();
    }

    // Back to the prepared card, and a new start on it. What the card
    // refused before belongs to the card as it was.
    void restart() {
        fileClearFault();
        cardForget(card.path());
        restoreStore(prepared);
        ASSERT_EQ(2, startGame());
        expSetNotifyCallback(recordEvent);
        events.clear();
        oldRecords = card.read(inGame("exp.dat"));
        oldSummary = card.read(inGame("exp.summary"));
        fileClearFault();
    }

    void expectNoTemporaryFiles() {
        for (const auto& file : snapshot()) EXPECT_EQ(std::string::npos, file.first.find(".tmp")) << file.first;
    }

    std::map<std::string, std::string> prepared;
    std::string oldRecords, oldSummary;
};

TEST_F(FaultTest, AFailedStepOfAReplacementLeavesTheOldFileWhole) {
    struct Case {
        const char* step;
        int kind;
        int error;
    } cases[] = {
        {"write, card full", FILE_WRITE, ENOSPC},   {"write, worn card", FILE_WRITE, EIO},
        {"flush", FILE_SYNC, EIO},                  {"close", FILE_CLOSE, EIO},
        {"rename, read-only", FILE_RENAME, EROFS},  {"create", FILE_OPEN_WRITE, EROFS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        restart();
        fileInjectFault(c.kind, 1, c.error, false, "exp.dat.tmp");

        expUnlock(2);

        EXPECT_EQ(oldRecords, card.read(inGame("exp.dat")));
        expectNoTemporaryFiles();
        // The unlock holds in memory and is reported; the summary on the
        // card never counts more than the records there.
        EXPECT_EQ(1, expIsUnlocked(2));
        EXPECT_EQ((std::vector<Event>{{2, 40, "Deep", "Level 10"}}), events);
        EXPECT_EQ(oldSummary, card.read(inGame("exp.summary")));

        // Once the card works again, the next change writes everything.
        expUnlock(3);
        std::vector<int32_t> fields = int32s(card.read(inGame("exp.dat")));
        ASSERT_EQ(GAME_DEFINITIONS.size() * 4, fields.size());
        EXPECT_EQ(1, fields[4 + 3]);
        EXPECT_EQ(1, fields[8 + 3]);
    }
}

TEST_F(FaultTest, EveryOperationOfAnUnlockMayFail) {
    expUnlock(2);
    int operations = fileOperationCount();
    std::string newRecords = card.read(inGame("exp.dat"));
    std::string newSummary = card.read(inGame("exp.summary"));
    ASSERT_GT(operations, 5);

    for (int n = 1; n <= operations; n++) {
        SCOPED_TRACE("operation " + std::to_string(n));
        restart();
        fileInjectFault(FILE_ANY_OPERATION, n, EIO);

        expUnlock(2);

        std::string records = card.read(inGame("exp.dat"));
        std::string summary = card.read(inGame("exp.summary"));
        EXPECT_TRUE(records == oldRecords || records == newRecords);
        EXPECT_TRUE(summary == oldSummary || summary == newSummary)
            << testing::PrintToString(int32s(summary)) << " is neither " << testing::PrintToString(int32s(oldSummary))
            << " nor " << testing::PrintToString(int32s(newSummary));
        EXPECT_TRUE(card.exists(inStore("ann/update")));
        expectNoTemporaryFiles();
        EXPECT_EQ(1, expIsUnlocked(2));
    }
}

TEST_F(FaultTest, AReadOnlyCardStillPlays) {
    fileInjectFault(FILE_ANY_CHANGE, 1, EROFS, true);
    auto before = snapshot();

    EXPECT_EQ(2, startGame());
    expSetNotifyCallback(recordEvent);
    expUnlock(2);

    EXPECT_EQ(before, snapshot());
    EXPECT_EQ(1, expIsUnlocked(2));
    EXPECT_EQ(2u, events.size());  // the login and the unlock
}

TEST_F(FaultTest, RecordsThatCannotBeReadAreNotOverwritten) {
    for (const char* file : {"exp.dat", "exp.summary"}) {
        SCOPED_TRACE(file);
        restart();
        fileInjectFault(FILE_READ, 1, EIO, false, file);

        EXPECT_EQ(0, startGame());

        EXPECT_EQ(0, expAddAchievement(20, 10, 0));
        expUnlock(2);
        EXPECT_EQ(oldRecords, card.read(inGame("exp.dat")));
        EXPECT_EQ(nullptr, expSavesDir());
    }
}

TEST_F(FaultTest, TextsThatCannotBeReadAreNotOverwritten) {
    std::string oldTexts = card.read(inGame("exp.desc.english"));
    fileInjectFault(FILE_READ, 1, EIO, true, "exp.desc.english");

    EXPECT_EQ(2, startGame());
    expSetAchievementText(20, "New", "one", "english");

    EXPECT_EQ(oldTexts, card.read(inGame("exp.desc.english")));
}

TEST_F(FaultTest, ADefaultLanguageThatCannotBeReadIsNotOverwritten) {
    fileInjectFault(FILE_READ, 1, EIO, true, "exp.lang");

    EXPECT_EQ(2, startGame());
    EXPECT_EQ(1, expSetAchievementText(2, "Tief", "Level 10", "german"));

    EXPECT_EQ("english", card.read(inGame("exp.lang")));
    EXPECT_EQ(128u, card.read(inGame("exp.desc.german")).size());
}
