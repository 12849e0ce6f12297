// A registration held in memory and committed at once: the card ends up
// exactly as with one write per definition, each file is flushed once, a
// cut or a failure at any point leaves every file whole, and what is held
// is never lost to a later read, unlock or start.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "store/exp.h"
#include "tests/support/failing_files.h"
#include "store/safe_file.h"
#include "tests/store/counters_check.h"
#include "tests/store/store_fixture.h"

using namespace expstore;

namespace {

const char* const LANGUAGES[] = {"english", "german", "french"};

class HeldChanges : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        makeProfile();
        icon = bmpBytes(24, 24, std::string(1700, 'x'));
        card.write("data/exp01.bmp", icon);
        card.write("data/exp02.bmp", bmpBytes(24, 24, "other"));
        card.write("data/exp.icon.bmp", icon);
    }

    // What the game registers: every definition, texts in three languages,
    // two icons and the game's icon.
    void registerGame() {
        for (const Definition& d : GAME_DEFINITIONS) expAddAchievement(d.id, d.points, d.flag);
        for (const char* language : LANGUAGES) {
            for (const Definition& d : GAME_DEFINITIONS) {
                std::string title = std::string(language) + " " + std::to_string(d.id);
                expSetAchievementText(d.id, title.c_str(), "What it asks for", language);
            }
        }
        expSetAchievementIcon(1, card.file("data/exp01.bmp").c_str());
        expSetAchievementIcon(2, card.file("data/exp02.bmp").c_str());
        expSetGameIcon(card.file("data/exp.icon.bmp").c_str());
    }

    void registerHeld() {
        expBeginChanges();
        registerGame();
        expCommitChanges();
    }

    // The card as it stands, without the game's own data files.
    std::map<std::string, std::string> storeFiles() const {
        std::map<std::string, std::string> files = snapshot();
        for (auto it = files.begin(); it != files.end();) {
            it = it->first.rfind("/exp/", 0) == 0 ? std::next(it) : files.erase(it);
        }
        return files;
    }

    void forgetGame() { std::filesystem::remove_all(card.file(inGame(""))); }

    std::string icon;
};

TEST_F(HeldChanges, LeaveTheSameCardAsOneWriteAtATime) {
    ASSERT_EQ(1, startGame());
    registerGame();
    auto oneAtATime = storeFiles();
    forgetGame();

    ASSERT_EQ(1, startGame());
    registerHeld();

    EXPECT_EQ(oneAtATime, storeFiles());
    EXPECT_EQ(std::vector<int32_t>({0, GAME_ACHIEVEMENTS, 0, GAME_POINTS, 1}), int32s(card.read(inGame("exp.summary"))));
}

TEST_F(HeldChanges, ReachTheCardOnlyAtTheCommit) {
    ASSERT_EQ(1, startGame());
    auto before = storeFiles();

    expBeginChanges();
    registerGame();
    EXPECT_EQ(before, storeFiles()) << "nothing is written while the changes are held";
    // The store answers from what it holds.
    EXPECT_EQ(40, expAchievementPoints(2));
    EXPECT_STREQ("french 2", expAchievementTitle(2));

    expCommitChanges();
    EXPECT_NE(before, storeFiles());
}

// Every file is flushed once, all before the first rename; then each
// directory is flushed, and the change marker comes last.
TEST_F(HeldChanges, FlushEachFileOnceThenRenameThenFlushTheDirectoryThenMark) {
    ASSERT_EQ(1, startGame());
    expBeginChanges();
    registerGame();
    fileStartTrace();
    expCommitChanges();
    std::vector<FileTraceEntry> trace = fileStopTrace();

    const std::string gameDir = card.file(inGame(""));
    std::vector<std::string> flushed, renamed, temporaries;
    size_t lastFileFlush = 0, firstRename = trace.size(), lastRename = 0, directoryFlush = trace.size();
    size_t marker = trace.size();
    for (size_t i = 0; i < trace.size(); i++) {
        const FileTraceEntry& step = trace[i];
        if (step.kind == FILE_SYNC && step.path + "/" == gameDir) directoryFlush = i;
        if (step.kind == FILE_SYNC && step.path + "/" != gameDir) {
            flushed.push_back(step.path);
            lastFileFlush = i;
        }
        if (step.kind == FILE_RENAME) {
            renamed.push_back(step.target);
            temporaries.push_back(step.path);
            firstRename = std::min(firstRename, i);
            lastRename = i;
        }
        if (step.kind == FILE_OPEN_WRITE && step.path == card.file(inStore("ann/update"))) marker = i;
    }
    // exp.dat, exp.summary, exp.lang, three texts files, three icons.
    EXPECT_EQ(9u, renamed.size());
    std::sort(temporaries.begin(), temporaries.end());
    std::sort(flushed.begin(), flushed.end());
    EXPECT_EQ(temporaries, flushed) << "each file flushed once";
    EXPECT_LT(lastFileFlush, firstRename);
    EXPECT_GT(directoryFlush, lastRename);
    EXPECT_LT(directoryFlush, marker);
    // The folder's lock is let go before the marker is made.
    for (size_t i = directoryFlush + 1; i < trace.size(); i++)
        EXPECT_TRUE(trace[i].path == card.file(inStore("ann/update")) || trace[i].kind == FILE_CLOSE ||
                    trace[i].kind == FILE_LOCK)
            << "the marker is the last change";
}

// Going back to a language whose texts are only held must find them, or its
// file would be written without them.
TEST_F(HeldChanges, ReadsSeeWhatIsHeld) {
    ASSERT_EQ(1, startGame());
    expBeginChanges();
    ASSERT_EQ(1, expSetAchievementText(1, "One", "first", "english"));
    ASSERT_EQ(1, expSetAchievementText(1, "Eins", "erste", "german"));
    EXPECT_EQ(0, expSetAchievementText(1, "One again", "first", "english")) << "id 1 has an English text";
    ASSERT_EQ(1, expSetAchievementText(2, "Two", "second", "english"));
    // An icon replaced twice in one hold ends as the second one.
    ASSERT_EQ(1, expSetAchievementIcon(1, card.file("data/exp02.bmp").c_str()));
    ASSERT_EQ(1, expSetAchievementIcon(1, card.file("data/exp01.bmp").c_str()));
    expCommitChanges();

    EXPECT_EQ(256u, card.read(inGame("exp.desc.english")).size());
    EXPECT_EQ(128u, card.read(inGame("exp.desc.german")).size());
    EXPECT_EQ(icon, card.read(inGame("001")));
}

// An unlock reports what is on the card; a new start must not drop what an
// earlier registration held.
TEST_F(HeldChanges, AnUnlockOrANewStartCommitsFirst) {
    struct Case {
        const char* name;
        void (*interrupt)();
        std::vector<Event> reports;
    } cases[] = {
        {"an unlock", [] { expUnlock(2); }, {{2, 40, "english 2", "What it asks for"}}},
        {"a new start", [] { expInit(GAME_AUTHOR, GAME_TITLE); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forgetGame();
        ASSERT_EQ(1, startGame());
        expSetNotifyCallback(recordEvent);
        events.clear();
        expBeginChanges();
        registerGame();

        c.interrupt();

        EXPECT_EQ(c.reports, events);
        std::vector<int32_t> records = int32s(card.read(inGame("exp.dat")));
        ASSERT_EQ(GAME_DEFINITIONS.size() * expstore::ACHIEVEMENT_RECORD_SIZE / 4, records.size());
        EXPECT_EQ(GAME_DEFINITIONS.size() * expstore::TEXT_RECORD_SIZE, card.read(inGame("exp.desc.french")).size());
        EXPECT_EQ(icon, card.read(inGame("exp.icon")));
        // The hold has ended: what comes next is written at once.
        expSetAchievementText(3, "Drei", "dritte", "german");
        expUnlock(5);
        EXPECT_EQ(1, int32s(card.read(inGame("exp.dat")))[4 * 4 + 3]);
        expCommitChanges();
    }
    EXPECT_EQ(std::vector<int32_t>({1, GAME_ACHIEVEMENTS, 40, GAME_POINTS, 2}), int32s(card.read(inGame("exp.summary"))))
        << "the new start is counted, and the unlock after it";
}

TEST_F(HeldChanges, WriteNothingThatWouldNotChange) {
    ASSERT_EQ(1, startGame());
    registerHeld();
    ASSERT_EQ(2, startGame());
    auto first = storeFiles();

    fileClearFault();
    registerHeld();

    EXPECT_EQ(0, fileOperationCount(FILE_RENAME | FILE_OPEN_WRITE | FILE_SYNC));
    EXPECT_EQ(first, storeFiles());
}

// Half a registration is on the card; the other half is committed while any
// one operation fails, or on a card that fills up. Every file is its old or
// its new version, no temporary file is left, the store keeps answering, and
// the next start finds counters that agree with the records.
TEST_F(HeldChanges, EveryOperationOfACommitMayFail) {
    ASSERT_EQ(1, startGame());
    for (int id = 1; id <= 9; id++) {
        expAddAchievement(id, 10, 0);
        expSetAchievementText(id, "Old", "text", "english");
    }
    expSetGameIcon(card.file("data/exp02.bmp").c_str());
    const auto prepared = snapshot();
    auto restart = [&] {
        fileClearFault();
        restoreStore(prepared);
        ASSERT_EQ(2, startGame());
        expBeginChanges();
        registerGame();
        fileClearFault();
    };
    restart();
    auto oldFiles = storeFiles();
    expCommitChanges();
    int operations = fileOperationCount();
    auto newFiles = storeFiles();
    ASSERT_GT(operations, 40);

    struct Failure {
        std::string name;
        std::function<void()> inject;
    };
    std::vector<Failure> failures;
    for (int error : {EIO, ENOSPC}) {
        for (int n = 1; n <= operations; n++) {
            failures.push_back({"operation " + std::to_string(n) + ", error " + std::to_string(error),
                                [=] { fileInjectFault(FILE_ANY_OPERATION, n, error); }});
        }
    }
    // "exp.dat" is filled first and the summary next: room for the one but
    // not the other is the case where the two files would disagree.
    long long records = (long long)newFiles["/" + inGame("exp.dat")].size();
    long long needed = 0;
    for (const auto& file : newFiles) needed += (long long)file.second.size();
    for (long long space : {0LL, records - 1, records, records + 10, records + 19, records + 20, needed / 4,
                            needed / 2, needed - 1, needed}) {
        failures.push_back({std::to_string(space) + " bytes free", [=] { fileLimitSpace(space); }});
    }

    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        restart();
        failure.inject();

        expCommitChanges();

        for (const auto& file : storeFiles()) {
            EXPECT_EQ(std::string::npos, file.first.find(".tmp")) << file.first;
            EXPECT_TRUE(file.second == oldFiles[file.first] || file.second == newFiles[file.first])
                << file.first;
        }
        EXPECT_EQ(10, expAchievementPoints(1)) << "the store keeps its records";
        EXPECT_EQ(achievementRow(ACHIEVEMENT_OUT_OF_THE_WELL).points, expAchievementPoints(ACHIEVEMENT_OUT_OF_THE_WELL));
        fileClearFault();
        ASSERT_EQ(2, startGame());
        expectCountersAgreeWithRecords(card.read(inGame("exp.dat")), card.read(inGame("exp.summary")));
        if (HasFailure()) return;
    }
}

}  // namespace
