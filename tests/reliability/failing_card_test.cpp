// A card that fails under the running game: any single step of an unlock or
// a score save failing, a read-only card, a full card. The game goes on, the
// store goes on answering, and every file is its old or its new version.
// Built twice: with the card's writer in line, and on its own thread, where
// the faults meet the writer in the middle of its work.
#include <cerrno>
#include <cstring>
#include <functional>
#include <set>

#include "game/play_state.h"
#include "game/highscores.h"
#include "store/exp.h"
#include "tests/support/failing_files.h"
#include "tests/reliability/card_game.h"
#include "tests/store/counters_check.h"

using namespace expstore;

namespace {

struct Change {
    const char* name;
    std::function<void()> make;
    // After the change, with the card working again: is it in memory, and
    // does the next write put it on the card?
    std::function<void(CardGame&)> checkKept;
};

class FailingCard : public CardGame {
protected:
    void SetUp() override {
        CardGame::SetUp();
        prepareKnownGame();
        ASSERT_TRUE(start());
        playSomeFrames(5);
        before = allFiles();
    }

    // The card back as it was, and the store and score table read again from
    // it, as at the start of a run (which counts the start on the card).
    void backToStart() {
        fileClearFault();
        restoreFiles(before);
        reopenStore();
        reloadScores();
        started = allFiles();
        fileClearFault();
    }

    // What the card holds after the change on a card that works.
    Files afterWorkingChange(const Change& change) {
        backToStart();
        change.make();
        Files after = allFiles();
        EXPECT_NE(after, started) << change.name << " changes nothing on the card";
        return after;
    }

    void expectGameGoesOn(const Change& change, const Files& after) {
        expectEachFileOldOrNew(started, after, allFiles());
        EXPECT_TRUE(temporariesIn(allFiles()).empty());
        runFrames(3);
        change.checkKept(*this);
        expectStoreAnswers(7);
    }

    Files before;   // the card of a player who has played before
    Files started;  // the same once the game has started on it
};

const int NEW_BEST = 9000;

const Change CHANGES[] = {
    {"an unlock", [] { expUnlock(5); },
     [](CardGame&) { EXPECT_EQ(expIsUnlocked(5), 1); }},
    {"a score save",
     [] {
         score = NEW_BEST;
         insertHighScore();
     },
     [](CardGame& game) {
         ASSERT_EQ(highScores.size(), 5u);
         EXPECT_EQ(highScores[0].score, NEW_BEST);
         saveHighScores();
         EXPECT_EQ(game.allFiles()["game/records.dat"].substr(0, 4), std::string("\x28\x23\0\0", 4));
     }},
};

struct Step {
    const char* name;
    int kinds;
};
const Step STEPS[] = {
    {"open", FILE_OPEN_READ | FILE_OPEN_WRITE},
    {"write", FILE_WRITE},
    {"flush", FILE_SYNC},
    {"rename", FILE_RENAME},
    {"close", FILE_CLOSE},
};
const int ERRORS[] = {EIO, ENOSPC, EROFS};

TEST_F(FailingCard, EveryStepOfAnUnlockOrAScoreSaveMayFail) {
    for (const Change& change : CHANGES) {
        Files after = afterWorkingChange(change);
        for (const Step& step : STEPS) {
            for (int error : ERRORS) {
                bool reached = true;
                int n = 1;
                for (; reached; n++) {
                    SCOPED_TRACE(std::string(change.name) + ": " + step.name + " number " + std::to_string(n) +
                                 " fails with " + strerror(error));
                    backToStart();
                    fileInjectFault(step.kinds, n, error);
                    change.make();
                    waitForCard();
                    reached = fileOperationCount(step.kinds) >= n;
                    fileClearFault();
                    expectGameGoesOn(change, after);
                    if (HasFailure()) return;
                }
                EXPECT_GT(n, 2) << change.name << " does no " << step.name;
            }
        }
    }
}

// Amounts of free space to try for a change: none, a few bytes, steps up to
// what all its new files need, and the bytes around the end of each file.
std::set<long long> spacesToTry(const Files& before, const Files& after) {
    std::vector<long long> sizes;
    for (const auto& file : after) {
        auto old = before.find(file.first);
        if (old == before.end() || old->second != file.second) sizes.push_back((long long)file.second.size());
    }
    long long needed = 0;
    for (long long size : sizes) needed += size;
    std::set<long long> spaces = {0, 1, needed - 1, needed, needed + 1};
    for (long long space = 0; space < needed; space += needed / 16 + 1) spaces.insert(space);
    for (long long size : sizes) spaces.insert({size - 1, size, size + 1});
    return spaces;
}

TEST_F(FailingCard, AFullCardCutsWritesShortThenRefusesThem) {
    for (const Change& change : CHANGES) {
        Files after = afterWorkingChange(change);
        std::set<long long> spaces = spacesToTry(started, after);
        long long needed = *spaces.rbegin() - 1;
        for (long long space : spaces) {
            SCOPED_TRACE(std::string(change.name) + " with " + std::to_string(space) + " bytes free");
            backToStart();
            fileLimitSpace(space);
            change.make();
            waitForCard();
            fileClearFault();
            // With room enough, the change is on the card whole.
            if (space >= needed) {
                EXPECT_TRUE(allFiles() == after);
            }
            Files cut = allFiles();
            expectGameGoesOn(change, after);
            // The next start on the card the full card left: the counters
            // agree with the records again.
            restoreFiles(cut);
            reopenStore();
            expectCountersAgreeWithRecords(card.read(inGame("exp.dat")), card.read(inGame("exp.summary")));
            if (HasFailure()) return;
        }
    }
}

TEST_F(FailingCard, AReadOnlyCardKeepsEveryFileAsItWas) {
    stop();
    fileInjectFault(FILE_ANY_CHANGE, 1, EROFS, true);
    ASSERT_TRUE(start());
    EXPECT_STREQ(expPlayerName(), "Ann");
    playSomeFrames(20);
    expUnlock(5);
    EXPECT_EQ(expIsUnlocked(5), 1);
    score = NEW_BEST;
    insertHighScore();
    EXPECT_EQ(highScores[0].score, NEW_BEST);
    runFrames(5);
    stop();
    EXPECT_EQ(allFiles(), before);
    // Once the card can be written again, nothing was lost on the way.
    fileClearFault();
    ASSERT_TRUE(start());
    expectStoreAnswers(7);
}

}  // namespace
