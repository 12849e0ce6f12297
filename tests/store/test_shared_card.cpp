// One card, more than one writer: two copies of the game (or another game
// that links the store) on the same card at once, a copy killed in the
// middle of a write, a card that sticks and comes back, a card whose every
// flush fails. Real processes, forked from the test, with the card's writer
// on its own thread as the game ships it.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "store/card_writer.h"
#include "store/exp.h"
#include "store/formats.h"
#include "tests/store/child_process.h"
#include "tests/store/counters_check.h"
#include "tests/store/store_fixture.h"
#include "tests/support/failing_files.h"

using namespace expstore;

namespace {

using Clock = std::chrono::steady_clock;

class SharedCard : public StoreTest {
protected:
    void TearDown() override {
        fileBlockSyncs(false);
        fileClearFault();
        EXPECT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
        StoreTest::TearDown();
    }

    std::vector<int32_t> unlockedOnCard() const {
        std::vector<int32_t> unlocked;
        for (const AchievementRecord& record : parseAchievements(card.read(inGame("exp.dat"))))
            if (record.unlocked) unlocked.push_back(record.id);
        return unlocked;
    }

    void expectSummaryCountsTheRecords() const {
        expectCountersAgreeWithRecords(card.read(inGame("exp.dat")), card.read(inGame("exp.summary")));
    }

    // Hidden temporary files in the game's directory, of `file` ("" for any).
    std::vector<std::string> temporaries(const std::string& file = "") const {
        std::vector<std::string> found;
        DIR* listing = opendir(card.file(inGame("")).c_str());
        if (!listing) return found;
        while (dirent* entry = readdir(listing)) {
            std::string name = entry->d_name;
            bool temporary = name.size() > 5 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0;
            if (temporary && name.compare(1, file.size(), file) == 0) found.push_back(name);
        }
        closedir(listing);
        return found;
    }

    // Waits until a temporary file of `file` stands in the game's directory.
    bool waitForTemporary(const std::string& file) const {
        for (int tries = 0; tries < 1000; tries++) {
            if (!temporaries(file).empty()) return true;
            usleep(10000);
        }
        return false;
    }

    // A copy of the game in a process of its own, opened on the card, whose
    // card stops answering once it writes: it stays in the middle of its
    // write of "exp.dat" until it is killed.
    pid_t copyStuckWritingRecords(int unlock) {
        pid_t child = fork();
        if (child == 0) {
            expInit(GAME_AUTHOR, GAME_TITLE);
            cardFlush(CARD_FLUSH_BOUND_MS);
            fileBlockSyncs(true);
            expUnlock(unlock);
            for (;;) pause();
        }
        return child;
    }

    static void stop(pid_t child) {
        if (child <= 0) return;
        kill(child, SIGKILL);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }

    // A copy that stops with the test, however the test ends.
    struct Copy {
        pid_t pid;
        ~Copy() { stop(pid); }
    };
};

// Two copies start on one card at the same moment and each unlocks its own
// achievement, a hundred times over: the card keeps both unlocks, its
// summary counts exactly what its records hold, and both starts.
TEST_F(SharedCard, TwoCopiesUnlockingAtOnceKeepEachOthersUnlocks) {
    startDefined();
    const auto defined = snapshot();
    ExpSummary before = {0, 0, 0, 0, 0};
    parseSummary(card.read(inGame("exp.summary")), before);
    const int rounds = 100;
    int lost = 0, torn = 0;
    for (int round = 0; round < rounds; round++) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        restoreStore(defined);
        const int ids[2] = {1 + round % GAME_ACHIEVEMENTS, 1 + (round + 5) % GAME_ACHIEVEMENTS};
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t copies[2];
        for (int copy = 0; copy < 2; copy++) {
            copies[copy] = fork();
            ASSERT_GE(copies[copy], 0);
            if (copies[copy] == 0) {
                close(go[1]);
                char start;
                // Both copies wait for one word, so that their starts meet.
                _exit(read(go[0], &start, 1) == 1 && expInit(GAME_AUTHOR, GAME_TITLE) == 2 &&
                              (expUnlock(ids[copy]), expWaitForCard() == 1)
                          ? 0
                          : 1);
            }
        }
        close(go[0]);
        ASSERT_EQ(write(go[1], "go", 2), 2);
        close(go[1]);
        // Meanwhile a third program reads the summary: always a whole one.
        for (int ended = 0; ended < 2;) {
            for (pid_t& copy : copies) {
                int status = 0;
                if (copy == 0 || waitpid(copy, &status, WNOHANG) != copy) continue;
                copy = 0;
                ended++;
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << "a copy says its unlock is not on the card";
            }
            std::string read;
            if (readFileBytes(card.file(inGame("exp.summary")), read, 64) == READ_OK)
                torn += read.size() != SUMMARY_SIZE;
            usleep(100);
        }
        std::vector<int32_t> unlocked = unlockedOnCard();
        bool both = std::count(unlocked.begin(), unlocked.end(), ids[0]) == 1 &&
                    std::count(unlocked.begin(), unlocked.end(), ids[1]) == 1 && unlocked.size() == 2;
        lost += !both;
        expectSummaryCountsTheRecords();
        ExpSummary after = {0, 0, 0, 0, 0};
        parseSummary(card.read(inGame("exp.summary")), after);
        EXPECT_EQ(after.startCount, before.startCount + 2) << "a start is lost";
        EXPECT_TRUE(temporaries().empty());
        if (HasFailure()) break;
    }
    EXPECT_EQ(lost, 0) << "rounds of " << rounds << " that lost an unlock";
    EXPECT_EQ(torn, 0) << "torn summaries read";
}

// A copy killed in the middle of writing "exp.dat" leaves its temporary
// file behind. The running game's next write of the file does not depend
// on that name and reaches the card; the next start clears the leftover of
// the dead writer away. A live writer's temporary file stays, whoever
// starts beside it.
TEST_F(SharedCard, AWriterKilledInTheMiddleBlocksNoLaterWrite) {
    startDefined();
    Copy killed{copyStuckWritingRecords(1)};
    ASSERT_GT(killed.pid, 0);
    ASSERT_TRUE(waitForTemporary("exp.dat")) << "the copy never began to write";
    stop(killed.pid);
    killed.pid = 0;
    const std::vector<std::string> leftover = temporaries("exp.dat");
    ASSERT_EQ(leftover.size(), 1u);

    expUnlock(2);
    EXPECT_EQ(expWaitForCard(), 1);
    EXPECT_EQ(unlockedOnCard(), std::vector<int32_t>{2});
    expectSummaryCountsTheRecords();

    // The live copy's own start may clear the leftover away already.
    Copy alive{copyStuckWritingRecords(3)};
    ASSERT_GT(alive.pid, 0);
    std::vector<std::string> atWork;
    for (int tries = 0; tries < 1000 && atWork.empty(); tries++) {
        usleep(10000);
        atWork = temporaries("exp.dat");
        atWork.erase(std::remove(atWork.begin(), atWork.end(), leftover[0]), atWork.end());
    }
    ASSERT_EQ(atWork.size(), 1u) << "the live copy never began to write";
    EXPECT_EQ(2, startGame());
    ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
    EXPECT_EQ(temporaries("exp.dat"), atWork)
        << "the dead writer's leftover stays, or the live writer's file was taken away";
}

// The card sticks past a flush's bound while the writer holds an unlock in
// the middle of its write; the store is opened again (and the score table
// read again) before the card answers. The writer's work in flight is left
// alone, and reaches the card once the card answers.
TEST_F(SharedCard, OpeningAgainOnAStuckCardLeavesTheWriteInFlight) {
    startDefined();
    fileBlockSyncs(true);
    expUnlock(11);
    ASSERT_TRUE(fileWaitForHeldSync(CARD_FLUSH_BOUND_MS));
    EXPECT_FALSE(cardFlush(100)) << "the card answered after all";
    EXPECT_EQ(2, startGame());
    EXPECT_EQ(expIsUnlocked(11), 1);
    fileBlockSyncs(false);
    ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
    EXPECT_EQ(unlockedOnCard(), std::vector<int32_t>{11});
    expectSummaryCountsTheRecords();
    EXPECT_EQ(expWaitForCard(), 1);
}

// A card that gave up once and answers again: the end of the process waits
// for it again, and what was handed over after the recovery is on the card.
TEST_F(SharedCard, TheExitWaitsAgainOnceTheCardAnswersAfterAGiveUp) {
    startDefined();
    ChildEnd end = runInChild([&] {
        fileBlockSyncs(true);
        expUnlock(4);
        EXPECT_FALSE(cardFlush(100));
        fileBlockSyncs(false);
        // The card answers: the writer puts the unlock in place.
        for (int tries = 0; tries < 1000 && unlockedOnCard() != std::vector<int32_t>{4}; tries++) usleep(5000);
        EXPECT_EQ(unlockedOnCard(), std::vector<int32_t>{4});
        // A slow card now: the next unlock is still on its way at the end.
        fileBlockSyncs(true);
        expUnlock(5);
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            fileBlockSyncs(false);
        }).detach();
        exit(0);
    });
    EXPECT_EQ(end, CHILD_PASSED);
    EXPECT_EQ(unlockedOnCard(), (std::vector<int32_t>{4, 5})) << "the unlock after the recovery is lost";
}

// Every flush of the card fails (a worn card): nothing reaches it, the store
// says so instead of "on the card", and the end of the session names the
// files and the reason on one line of standard error. The game goes on, and
// once the card works again the next hand-over, or a wait for the card,
// brings everything there: the unlocks and an icon handed over only once.
TEST_F(SharedCard, ACardWhoseEveryFlushFailsIsReportedAndTriedAgain) {
    startDefined();
    card.write("icon.bmp", bmpBytes(24, 24, "pixels"));
    const std::string errors = card.file("errors");
    ChildEnd end = runInChild([&] {
        int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        fileInjectFault(FILE_SYNC, 1, EIO, true);
        expUnlock(6);
        EXPECT_EQ(expWaitForCard(), 0);
        exit(0);
    });
    EXPECT_EQ(end, CHILD_PASSED);
    std::string said = card.read("errors");
    size_t lines = 0;
    for (size_t at = said.find("brakkal2:"); at != std::string::npos; at = said.find("brakkal2:", at + 1)) lines++;
    EXPECT_EQ(lines, 1u) << said;
    std::string line = said.substr(said.find("brakkal2:"));
    line = line.substr(0, line.find('\n'));
    EXPECT_NE(line.find(card.file(inGame("exp.dat"))), std::string::npos) << said;
    EXPECT_NE(line.find(strerror(EIO)), std::string::npos) << said;
    EXPECT_TRUE(unlockedOnCard().empty());

    fileInjectFault(FILE_SYNC, 1, EIO, true);
    expUnlock(7);
    ASSERT_EQ(1, expSetAchievementIcon(7, card.file("icon.bmp").c_str()));
    EXPECT_EQ(expWaitForCard(), 0) << "the store says it is on the card";
    EXPECT_EQ(expIsUnlocked(7), 1) << "the game goes on";
    EXPECT_TRUE(unlockedOnCard().empty());
    EXPECT_TRUE(temporaries().empty());

    fileClearFault();
    expUnlock(8);
    ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
    EXPECT_EQ(unlockedOnCard(), (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(expWaitForCard(), 1);
    EXPECT_EQ(card.read(inGame("007")), bmpBytes(24, 24, "pixels"));
    expectSummaryCountsTheRecords();
}

}  // namespace
