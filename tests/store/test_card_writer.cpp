// The card's writer on its own thread, as the game ships it: what the game
// hands over reaches the card in order and coalesced, this process reads its
// newest state before the card has it, a way out waits for the card but not
// for ever, and a failing card loses nothing that the next change does not
// bring back. A card whose flushes block (fileBlockSyncs) holds the writer
// in the middle of a batch for as long as a test needs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "store/card_writer.h"
#include "store/exp.h"
#include "store/formats.h"
#include "store/temporary_files.h"
#include "tests/store/child_process.h"
#include "tests/store/store_fixture.h"
#include "tests/support/failing_files.h"

using namespace expstore;

namespace {

using Clock = std::chrono::steady_clock;

class CardWriter : public StoreTest {
protected:
    void TearDown() override {
        fileBlockSyncs(false);
        ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
        StoreTest::TearDown();
    }

    // Releases a blocked card after a while, from another thread, as a slow
    // card answers at last.
    static std::thread releaseLater(int milliseconds) {
        return std::thread([milliseconds] {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            fileBlockSyncs(false);
        });
    }

    std::vector<int32_t> unlockedOnCard() const {
        std::vector<int32_t> unlocked;
        for (const AchievementRecord& record : parseAchievements(card.read(inGame("exp.dat"))))
            if (record.unlocked) unlocked.push_back(record.id);
        return unlocked;
    }
};

// The temporary files of safe replaces anywhere on the card.
std::vector<std::string> temporariesOn(const ScratchDir& card) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(card.path())) {
        std::string name = entry.path().filename().string();
        if (name.size() > 5 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0)
            found.push_back(entry.path().string());
    }
    return found;
}

// Temporary files of `path` opened for writing.
size_t temporariesMade(const std::vector<FileTraceEntry>& trace, const std::string& path) {
    size_t seen = 0;
    for (const FileTraceEntry& entry : trace) seen += entry.kind == FILE_OPEN_WRITE && isTemporaryOf(entry.path, path);
    return seen;
}

size_t firstMade(const std::vector<FileTraceEntry>& trace, const std::string& path) {
    for (size_t i = 0; i < trace.size(); i++)
        if (trace[i].kind == FILE_OPEN_WRITE && isTemporaryOf(trace[i].path, path)) return i;
    return trace.size();
}

size_t firstRenameTo(const std::vector<FileTraceEntry>& trace, const std::string& path) {
    for (size_t i = 0; i < trace.size(); i++)
        if (trace[i].kind == FILE_RENAME && trace[i].target == path) return i;
    return trace.size();
}

size_t firstIndex(const std::vector<FileTraceEntry>& trace, FileOperation kind, const std::string& path) {
    for (size_t i = 0; i < trace.size(); i++)
        if (trace[i].kind == kind && trace[i].path == path) return i;
    return trace.size();
}

// The writer is held on a first file while more are handed over, one of
// them twice, with a marker: once the card answers, they are written in the
// order of their last hand-over, the twice-handed one once with its newest
// bytes, and the marker after them all.
TEST_F(CardWriter, WritesInOrderAndCoalescesWhatWaits) {
    card.makeDir("w");
    const std::string first = card.file("w/first"), a = card.file("w/a"), b = card.file("w/b");
    const std::string marker = card.file("w/update");
    fileBlockSyncs(true);
    fileStartTrace();
    cardHandOver({{first, "1", ""}});
    // The rest wait behind the first: the writer holds it on the card.
    ASSERT_TRUE(fileWaitForHeldSync(CARD_FLUSH_BOUND_MS));
    cardHandOver({{a, "a old", ""}});
    cardHandOver({{b, "b", ""}}, marker);
    cardHandOver({{a, "a new", ""}}, marker);
    EXPECT_FALSE(card.exists("w/a")) << "nothing waits on the game's thread";
    fileBlockSyncs(false);
    ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
    std::vector<FileTraceEntry> trace = fileStopTrace();

    EXPECT_EQ(card.read("w/a"), "a new");
    EXPECT_EQ(card.read("w/b"), "b");
    EXPECT_TRUE(card.exists("w/update"));
    EXPECT_EQ(temporariesMade(trace, a), 1u) << "a file waiting twice is written once";
    size_t renameFirst = firstRenameTo(trace, first);
    size_t renameA = firstRenameTo(trace, a);
    size_t renameB = firstRenameTo(trace, b);
    size_t markerMade = firstIndex(trace, FILE_OPEN_WRITE, marker);
    EXPECT_LT(renameFirst, renameB);
    EXPECT_LT(renameB, renameA) << "a file handed over again goes behind those handed over since";
    EXPECT_LT(renameA, markerMade);
    EXPECT_LT(markerMade, trace.size());
}

// An unlock's records and the summary that counts them reach the writer as
// one hand-over, so that whenever it takes what waits, the summary cannot
// go ahead of the records: the summary's temporary file is filled before
// the records are renamed. A file of the game's own between two unlocks
// makes the second unlock's records move behind it.
TEST_F(CardWriter, TheSummaryNeverGoesAheadOfTheRecordsItCounts) {
    startDefined();
    const std::string records = card.file(inGame("exp.dat")), summary = card.file(inGame("exp.summary"));
    fileBlockSyncs(true);
    fileStartTrace();
    cardHandOver({{card.file("first"), "1", ""}});
    ASSERT_TRUE(fileWaitForHeldSync(CARD_FLUSH_BOUND_MS));
    expUnlock(1);
    cardHandOver({{card.file("scores"), "s", ""}});
    expUnlock(2);
    fileBlockSyncs(false);
    ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
    std::vector<FileTraceEntry> trace = fileStopTrace();

    EXPECT_EQ(temporariesMade(trace, records), 1u);
    size_t summaryFilled = firstMade(trace, summary);
    size_t recordsRenamed = firstRenameTo(trace, records);
    size_t summaryRenamed = firstRenameTo(trace, summary);
    EXPECT_LT(summaryFilled, recordsRenamed) << "the records and the summary are written as one";
    EXPECT_LT(recordsRenamed, summaryRenamed);
    EXPECT_LT(firstRenameTo(trace, card.file("scores")), recordsRenamed);
    EXPECT_EQ(unlockedOnCard(), (std::vector<int32_t>{1, 2}));
}

// While the card has not answered, everything this process reads back is
// what it handed over; another program on the card meets the old whole
// files, never a part.
TEST_F(CardWriter, ReadersSeeTheNewestStateBeforeTheCardHasIt) {
    startDefined();
    ASSERT_EQ(1, expSetAchievementText(1, "Old", "Old text", "english"));
    ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
    const std::string recordsBefore = card.read(inGame("exp.dat"));
    const std::string icon = bmpBytes(24, 24, "new pixels");
    card.write("icon.bmp", icon);

    fileBlockSyncs(true);
    expUnlock(3);
    ASSERT_EQ(1, expSetAchievementIcon(3, card.file("icon.bmp").c_str()));
    ASSERT_EQ(1, expSetAchievementText(2, "Two", "Second text", "english"));

    EXPECT_EQ(expIsUnlocked(3), 1);
    char read[256];
    ASSERT_EQ(expReadAchievementIcon(3, read, sizeof read), icon.size());
    EXPECT_EQ(std::string(read, icon.size()), icon);
    // The texts are read back from the file handed over: another language
    // and back again makes the store read the file.
    ASSERT_EQ(1, expSetAchievementText(1, "Eins", "Erster", "german"));
    expLoadPlayerTexts();
    ASSERT_NE(expAchievementTitle(2), nullptr);
    EXPECT_STREQ(expAchievementTitle(2), "Two");
    std::string handed;
    ASSERT_EQ(cardReadFile(card.file(inGame("exp.dat")), handed, 1 << 16), READ_OK);
    EXPECT_NE(handed, recordsBefore);

    EXPECT_EQ(card.read(inGame("exp.dat")), recordsBefore) << "the card still holds the old whole file";
    fileBlockSyncs(false);
    ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
    EXPECT_EQ(card.read(inGame("exp.dat")), handed);
    EXPECT_EQ(unlockedOnCard(), std::vector<int32_t>{3});
    EXPECT_EQ(card.read(inGame("003")), icon);
}

// The unlock's report comes in the same call, with the card still busy.
TEST_F(CardWriter, AnUnlockIsReportedAtOnceWhileTheCardIsBusy) {
    startDefined();
    ASSERT_EQ(1, expSetAchievementText(5, "Five", "Fifth", "english"));
    expSetNotifyCallback(recordEvent);
    events.clear();
    fileBlockSyncs(true);
    expUnlock(5);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (Event{5, 40, "Five", "Fifth"}));
    EXPECT_TRUE(unlockedOnCard().empty());
}

// A card that stops answering: a flush gives up at its bound and names what
// is not written; once the card answers, everything arrives.
TEST_F(CardWriter, AFlushGivesUpAtItsBoundOnACardThatStopsAnswering) {
    startDefined();
    fileBlockSyncs(true);
    expUnlock(7);
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(cardFlush(300));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
    std::vector<std::string> left;
    for (const UnwrittenFile& file : cardUnwritten()) {
        left.push_back(file.path);
        EXPECT_EQ(file.reason, "the card did not answer within 5 s");
    }
    EXPECT_NE(std::find(left.begin(), left.end(), card.file(inGame("exp.dat"))), left.end());
    EXPECT_NE(std::find(left.begin(), left.end(), card.file("exp/ann/update")), left.end());


    fileBlockSyncs(false);
    EXPECT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
    EXPECT_EQ(unlockedOnCard(), std::vector<int32_t>{7});
    EXPECT_TRUE(cardUnwritten().empty());
}

// The end of a process waits for the card: a game that links the store and
// returns from main, with a slow card; and the game's own way out, which
// flushes before it ends, on a dead card, where the end does not wait a
// second time. Past the bound, standard error names what is lost.
TEST_F(CardWriter, TheProcessEndWaitsForTheCardWithinItsBound) {
    startDefined();
    struct Case {
        const char* name;
        bool cardAnswers;
    };
    for (const Case& c : {Case{"a slow card", true}, Case{"a dead card", false}}) {
        SCOPED_TRACE(c.name);
        const std::string errors = card.file(std::string("errors-") + (c.cardAnswers ? "slow" : "dead"));
        Clock::time_point start = Clock::now();
        ChildEnd end = runInChild([&] {
            int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 2);
            fileBlockSyncs(true);
            expUnlock(c.cardAnswers ? 9 : 10);
            std::thread release;
            if (c.cardAnswers) release = releaseLater(200);
            if (release.joinable()) release.detach();
            if (!c.cardAnswers) cardFlushBeforeLeaving();
            exit(0);
        });
        EXPECT_EQ(end, CHILD_PASSED);
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2 * CARD_FLUSH_BOUND_MS)) << "waited twice";
        std::string said = card.read(errors.substr(card.path().size() + 1));
        std::vector<int32_t> unlocked = unlockedOnCard();
        if (c.cardAnswers) {
            EXPECT_EQ(said.find("not written"), std::string::npos) << said;
            EXPECT_EQ(unlocked, std::vector<int32_t>{9});
        } else {
            EXPECT_NE(said.find("not written"), std::string::npos) << said;
            EXPECT_NE(said.find("exp.dat"), std::string::npos) << said;
            EXPECT_EQ(unlocked, std::vector<int32_t>{9}) << "the lost unlock never reached the card";
        }
    }
}

// Opening the store for a game (this one again, or another) does not wait
// for the card: what the last one handed over is read back as handed over,
// and reaches the card once it answers.
TEST_F(CardWriter, OpeningTheStoreReadsWhatIsOnItsWayWithoutWaiting) {
    startDefined();
    fileBlockSyncs(true);
    expUnlock(11);
    std::thread release = releaseLater(CARD_FLUSH_BOUND_MS / 2);
    Clock::time_point start = Clock::now();
    EXPECT_EQ(2, startGame());
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(CARD_FLUSH_BOUND_MS / 2)) << "waited for the card";
    EXPECT_EQ(expIsUnlocked(11), 1);
    release.join();
    ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
    EXPECT_EQ(unlockedOnCard(), std::vector<int32_t>{11});
}

// A version the card refused is tried again only while nothing newer of the
// file is on its way: here the writer holds a newer one half-way (renamed,
// its folder's flush held) when the next hand-over comes, and the card ends
// with the newer one.
TEST_F(CardWriter, ARefusedVersionNeverOvertakesANewerOne) {
    card.makeDir("w");
    const std::string file = card.file("w/f");
    fileInjectFault(FILE_RENAME, 1, EIO, false, "/w/f");
    fileBlockSyncs(true);
    cardHandOver({{file, "old", ""}});
    ASSERT_TRUE(fileWaitForHeldSync(CARD_FLUSH_BOUND_MS));
    cardHandOver({{file, "new", ""}});
    // The old version goes on and fails at its rename; the new one is held
    // at the flush of its folder.
    fileBlockSyncs(true, "/w");
    ASSERT_TRUE(fileWaitForHeldSync(CARD_FLUSH_BOUND_MS));
    cardHandOver({{card.file("w/g"), "g", ""}});
    std::string read;
    ASSERT_EQ(cardReadFile(file, read, 100), READ_OK);
    EXPECT_EQ(read, "new");
    fileBlockSyncs(false);
    ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
    EXPECT_EQ(card.read("w/f"), "new");
    EXPECT_TRUE(cardUnwritten().empty());
}

// A full, worn or vanished card refuses the writer: the card keeps its old
// whole files, the game goes on, the refusal is counted with its reason,
// and the next change writes the whole new state.
TEST_F(CardWriter, AFailingCardKeepsItsOldFilesAndTheNextChangeTriesAgain) {
    struct Failure {
        const char* name;
        int kinds;
        int error;
    };
    const Failure failures[] = {
        {"a full card", FILE_WRITE, ENOSPC},
        {"a worn card", FILE_SYNC, EIO},
        {"a card that refuses renames", FILE_RENAME, EIO},
    };
    startDefined();
    int id = 1;
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        const std::vector<int32_t> before = unlockedOnCard();
        fileInjectFault(failure.kinds, 1, failure.error, true);
        expUnlock(id);
        ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
        EXPECT_EQ(unlockedOnCard(), before);
        EXPECT_TRUE(temporariesOn(card).empty());
        std::vector<UnwrittenFile> refused = cardUnwritten();
        ASSERT_FALSE(refused.empty());
        EXPECT_EQ(refused[0].path, card.file(inGame("exp.dat")));
        EXPECT_EQ(refused[0].reason, strerror(failure.error));
        fileClearFault();
        expUnlock(id + 1);
        ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
        EXPECT_TRUE(cardUnwritten().empty());
        std::vector<int32_t> after = before;
        after.push_back(id);
        after.push_back(id + 1);
        EXPECT_EQ(unlockedOnCard(), after);
        id += 2;
    }

    // The game's directory gone from under the writer: nothing is written,
    // nothing waits, the store goes on answering from memory, and says
    // that its files are not on the card.
    std::filesystem::remove_all(card.file(inGame("")));
    expUnlock(id);
    EXPECT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
    EXPECT_EQ(expIsUnlocked(id), 1);
    EXPECT_FALSE(card.exists(inGame("exp.dat")));
    EXPECT_TRUE(temporariesOn(card).empty());
    EXPECT_EQ(expWaitForCard(), 0);
}

}  // namespace
