// The ways out of the game with the card's writer on its own thread, as the
// game ships: quitting from the menu and closing the window (where SIGTERM
// arrives too, as SDL's quit event) both end in the shutdown that comes
// before the launcher's hand-over, and it waits until the score table and
// the store's files are on the card; on a card that stops answering it
// gives up at its bound and says what is lost.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/app.h"
#include "app/replay_world.h"
#include "game/highscores.h"
#include "game/play_state.h"
#include "platform/buttons.h"
#include "shell/shell.h"
#include "store/card_writer.h"
#include "store/exp.h"
#include "store/formats.h"
#include "tests/app/game_on_own_card.h"
#include "tests/headless/headless.h"
#include "tests/support/failing_files.h"
#include "tests/support/fresh_game.h"
#include "tests/support/test_support.h"

using namespace expstore;

namespace {

using Clock = std::chrono::steady_clock;

class WriterExit : public GameOnOwnCard {
protected:
    void SetUp() override {
        fileClearFault();
        GameOnOwnCard::SetUp();
        ASSERT_TRUE(restartGame());
        ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
    }

    void TearDown() override {
        fileBlockSyncs(false);
        if (screen) shutDownGame();
        EXPECT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
        GameOnOwnCard::TearDown();
    }

    // A new best score and an unlock, handed over while the card does not
    // answer: nothing of them is on the card yet.
    void changeOnABlockedCard() {
        fileBlockSyncs(true);
        score = 7777;
        insertHighScore();
        expUnlock(6);
        ASSERT_FALSE(gameDir.exists("records.dat"));
    }

    std::string recordsOnCard() const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(card.path()))
            if (entry.path().filename() == "exp.dat") return card.read(entry.path().string().substr(card.path().size() + 1));
        return "";
    }

    bool unlockedOnCard(int id) const {
        for (const AchievementRecord& record : parseAchievements(recordsOnCard()))
            if (record.id == id) return record.unlocked != 0;
        return false;
    }
};

struct WayOut {
    const char* name;
    void (*leave)();
};

const WayOut WAYS_OUT[] = {
    {"the menu's exit",
     [] {
         headlessQueueMenuExit();
         runMainLoop();
     }},
    {"the window closed (or SIGTERM)",
     [] {
         WindowEvents closed;
         closed.closeRequested = true;
         headlessQueueButtons(ButtonFrame(), closed);
         runMainLoop();
     }},
};

TEST_F(WriterExit, EveryWayOutWaitsForTheCardBeforeTheLauncher) {
    for (const WayOut& way : WAYS_OUT) {
        SCOPED_TRACE(way.name);
        // A first start on an empty card, for each way out.
        if (screen) shutDownGame();
        std::filesystem::remove_all(card.file("exp"));
        std::filesystem::remove(gameDir.file("records.dat"));
        ASSERT_TRUE(restartGame());
        ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
        changeOnABlockedCard();
        // The card answers after a while, as a slow one does.
        std::thread answer([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            fileBlockSyncs(false);
        });
        way.leave();
        EXPECT_EQ(quitRequested, 1);
        shutDownGame();
        answer.join();
        EXPECT_EQ(gameDir.read("records.dat").substr(0, 4), std::string("\x61\x1e\0\0", 4))
            << "the new best score is on the card when the launcher takes over";
        EXPECT_TRUE(unlockedOnCard(6));
    }
}

// An unlock's frame reads nothing from the card: the player's texts were
// taken at registration, and the files go to the writer, which joins them
// with the card's later. (The writer is held on the card with a file handed
// over before, so that it has not yet read anything for the unlock.)
TEST_F(WriterExit, AnUnlockReadsNothingFromTheCard) {
    fileBlockSyncs(true);
    cardHandOver({{card.file("first"), "1", ""}});
    ASSERT_TRUE(fileWaitForHeldSync(CARD_FLUSH_BOUND_MS));
    fileClearFault();
    expUnlock(6);
    EXPECT_EQ(fileOperationCount(FILE_OPEN_READ), 0);
    EXPECT_EQ(expIsUnlocked(6), 1);
}

TEST_F(WriterExit, ACardThatStopsAnsweringHoldsTheShutdownNoLongerThanItsBound) {
    changeOnABlockedCard();
    quitRequested = 1;
    testing::internal::CaptureStderr();
    Clock::time_point start = Clock::now();
    shutDownGame();
    Clock::duration took = Clock::now() - start;
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_GE(took, std::chrono::milliseconds(CARD_FLUSH_BOUND_MS));
    EXPECT_LT(took, std::chrono::milliseconds(2 * CARD_FLUSH_BOUND_MS)) << "no second wait";
    EXPECT_NE(said.find("not written"), std::string::npos) << said;
    EXPECT_NE(said.find("records.dat"), std::string::npos) << said;
    EXPECT_FALSE(gameDir.exists("records.dat"));
}

// The card sticks past a flush's bound in the middle of a score save, and
// the table is read again before it answers: the read gets the table as
// handed over, and the save in flight is left alone and reaches the card.
TEST_F(WriterExit, ReadingTheTableAgainOnAStuckCardLeavesTheSaveInFlight) {
    fileBlockSyncs(true);
    score = 7777;
    insertHighScore();
    ASSERT_TRUE(fileWaitForHeldSync(CARD_FLUSH_BOUND_MS));
    EXPECT_FALSE(cardFlush(100)) << "the card answered after all";
    highScores.clear();
    ASSERT_EQ(loadHighScores(), 1);
    EXPECT_EQ(highScores[0].score, 7777);
    fileBlockSyncs(false);
    ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
    EXPECT_EQ(gameDir.read("records.dat").substr(0, 4), std::string("\x61\x1e\0\0", 4));
}

// A replay plays on a private copy of the world and removes it on the way
// out: the shutdown and the removal wait for the card once between them,
// not once each, when the card stops answering.
TEST_F(WriterExit, AReplaysWayOutWaitsOnceForACardThatStopsAnswering) {
    ASSERT_TRUE(enterReplayWorld(captureReplayWorld())) << replayWorldError();
    changeOnABlockedCard();
    quitRequested = 1;
    testing::internal::CaptureStderr();
    Clock::time_point start = Clock::now();
    shutDownGame();
    leaveReplayWorld();
    Clock::duration took = Clock::now() - start;
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_GE(took, std::chrono::milliseconds(CARD_FLUSH_BOUND_MS));
    EXPECT_LT(took, std::chrono::milliseconds(CARD_FLUSH_BOUND_MS * 3 / 2)) << "waited once for each";
    EXPECT_NE(said.find("records.dat"), std::string::npos) << said;
}

}  // namespace
