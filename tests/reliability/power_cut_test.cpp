// Power cuts. A child process defines achievements, sets their texts and
// icons, unlocks them and saves new best scores without end, while the test
// kills it at random moments. After every kill each file on the card is a
// whole version that the child could have written, never going back, and
// the next start leaves no temporary file behind. The write order that makes
// this hold on a real card is checked on the file layer's trace. Built twice:
// with the card's writer in line, and on its own thread, which the kills
// meet in the middle of its batches.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "game/achievements.h"
#include "game/play_state.h"
#include "game/highscores.h"
#include "game/records_file.h"
#include "store/exp.h"
#include "tests/support/failing_files.h"
#include "store/formats.h"
#include "store/safe_file.h"
#include "store/temporary_files.h"
#include "tests/reliability/card_game.h"
#include "tests/store/child_process.h"
#include "tests/store/counters_check.h"
#include "tests/support/test_support.h"

using namespace expstore;

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> LANGUAGES = {"english", "german"};
const std::string GAME = "exp/ann/quenlorix_brakkal2/";
const std::string PLAYER = "Ann";

std::string titleOf(int id, const std::string& language) { return language + " title " + std::to_string(id); }
std::string descriptionOf(int id, const std::string& language) {
    return "What achievement " + std::to_string(id) + " asks for, in " + language;
}

std::string iconSource() { return sourceDir() + "/data/exp01.bmp"; }

// A card of its own for one test, in memory when the machine has /dev/shm,
// so that the kills land in the store's own work rather than in waits for a
// disk.
class MemoryCard {
public:
    MemoryCard() {
        std::string pattern = (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/brakkal2-cut-XXXXXX");
        dir = mkdtemp(&pattern[0]);
    }
    ~MemoryCard() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string file(const std::string& name) const { return dir + "/" + name; }
    std::string root() const { return dir + "/exp/"; }

    std::string dir;
};

void useCard(const MemoryCard& card) {
    expSetStoreRoot(card.root().c_str());
    recordsPath = card.file("records.dat");
}

void loadScores() {
    highScores.clear();
    if (!loadHighScores()) appendDefaultHighScores();
}

// What the game does over and over, in the child: a start, the definitions,
// the texts in two languages, the icons (`held`: committed at once, as the
// game registers), then unlock after unlock, each one with a new best score.
// Runs until it is killed.
[[noreturn]] void playUntilKilled(const MemoryCard& card, bool held) {
    useCard(card);
    expCreateProfile("ann", PLAYER.c_str(), "english");
    for (;;) {
        loadScores();
        expInit(GAME_AUTHOR, GAME_TITLE);
        if (held) expBeginChanges();
        for (const AchievementDefinition& a : achievementList) expAddAchievement(a.id, a.points, a.flag);
        for (const std::string& language : LANGUAGES) {
            for (const AchievementDefinition& a : achievementList)
                expSetAchievementText(a.id, titleOf(a.id, language).c_str(), descriptionOf(a.id, language).c_str(),
                                      language.c_str());
        }
        expSetAchievementIcon(1, iconSource().c_str());
        expSetGameIcon(iconSource().c_str());
        expCommitChanges();
        for (const AchievementDefinition& a : achievementList) {
            expUnlock(a.id);
            score = highScores[0].score + 1;
            insertHighScore();
        }
    }
}

// The versions of each file, in the order the child writes them.
const int RECORD_VERSIONS = 2 * GAME_ACHIEVEMENTS + 1;

std::vector<AchievementRecord> recordsAt(int version) {
    std::vector<AchievementRecord> records;
    for (int i = 0; i < GAME_ACHIEVEMENTS && i < version; i++) {
        const AchievementDefinition& a = achievementList[i];
        records.push_back({a.id, a.points, a.flag, i < version - GAME_ACHIEVEMENTS ? 1 : 0});
    }
    return records;
}

std::vector<TextRecord> textsAt(int version, const std::string& language) {
    std::vector<TextRecord> texts;
    for (int i = 0; i < version; i++) {
        int id = achievementList[i].id;
        texts.push_back(makeTextRecord(id, titleOf(id, language).c_str(), descriptionOf(id, language).c_str()));
    }
    return texts;
}

// After `saves` new best scores, each one above the last.
std::vector<ScoreEntry> scoresAt(int saves) {
    std::vector<ScoreEntry> rows;
    for (int row = 0; row < SCORE_ROWS; row++) rows.push_back(defaultScoreEntry(row));
    for (int i = 1; i <= saves; i++) {
        rows.insert(rows.begin(), makeScoreEntry(600 + i, PLAYER.c_str()));
        rows.pop_back();
    }
    return rows;
}

int recordsVersion(const std::string& bytes) {
    for (int version = 0; version < RECORD_VERSIONS; version++) {
        if (achievementBytes(recordsAt(version)) == bytes) return version;
    }
    return -1;
}

int textsVersion(const std::string& bytes, const std::string& language) {
    std::vector<TextRecord> read = parseTexts(bytes);
    int version = int(read.size());
    if (version > GAME_ACHIEVEMENTS || bytes != textBytes(textsAt(version, language))) return -1;
    return version;
}

int scoresVersion(const std::string& bytes) {
    std::vector<ScoreEntry> rows = decodeScoreRows(bytes);
    int saves = std::max(0, rows[0].score - 600);
    if (bytes != encodeScoreRows(scoresAt(saves))) return -1;
    return saves;
}

int32_t pointsOfFirst(int count) {
    int32_t points = 0;
    for (int i = 0; i < count; i++) points += achievementList[i].points;
    return points;
}

// How far each file has come. A file never goes back to an earlier version.
struct Progress {
    int records = 0;
    int texts[2] = {0, 0};
    int scores = 0;
    int32_t starts = 0;
};

void expectVersion(const std::string& name, int version, int& last) {
    EXPECT_GE(version, 0) << name << " is no version the game writes";
    EXPECT_GE(version, last) << name << " went back from version " << last << " to " << version;
    last = std::max(last, version);
}

// The summary counts what "exp.dat" holds, or less: a cut between the two
// files leaves it a step behind until the next start.
void expectSummary(const std::string& bytes, Progress& progress) {
    ASSERT_EQ(bytes.size(), SUMMARY_SIZE) << "exp.summary";
    ExpSummary summary = {-1, -1, -1, -1, -1};
    parseSummary(bytes, summary);
    int defined = std::min(progress.records, GAME_ACHIEVEMENTS);
    int unlocked = std::max(0, progress.records - GAME_ACHIEVEMENTS);
    EXPECT_GE(summary.achievementCount, 0);
    EXPECT_LE(summary.achievementCount, defined);
    EXPECT_GE(summary.unlockedCount, 0);
    EXPECT_LE(summary.unlockedCount, unlocked);
    EXPECT_GE(summary.pointsTotal, 0);
    EXPECT_LE(summary.pointsTotal, pointsOfFirst(defined));
    EXPECT_GE(summary.pointsEarned, 0);
    EXPECT_LE(summary.pointsEarned, pointsOfFirst(unlocked));
    EXPECT_GE(summary.startCount, std::max(progress.starts, 1));
    progress.starts = summary.startCount;
}

// Reads every file of the card with the game's and the store's own readers.
// Once a new start has been made (`started`), the summary counts exactly
// what "exp.dat" holds. Returns how many temporary files there are.
int checkCard(const MemoryCard& card, Progress& progress, bool started = false) {
    static const std::string icon = [] {
        std::ifstream in(iconSource(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    Files files = filesUnder(card.dir);
    int temporaries = int(temporariesIn(files).size());
    std::string summary;
    for (const auto& file : files) {
        const std::string& name = file.first;
        const std::string& bytes = file.second;
        if (temporariesIn({file}).size() == 1) continue;
        if (bytes == "<dir>") {
            EXPECT_TRUE(name == "exp" || name == "exp/ann" || name + "/" == GAME || name == GAME + "saves") << name;
        } else if (name == "records.dat") {
            expectVersion(name, scoresVersion(bytes), progress.scores);
        } else if (name == "exp/activeexp") {
            EXPECT_EQ(firstLine(bytes), "ann");
            EXPECT_EQ(bytes, "ann\n");
        } else if (name == "exp/ann/exp.cfg") {
            EXPECT_EQ(parseProfileConfig(bytes).name, PLAYER);
            EXPECT_EQ(bytes, profileConfigBytes(PLAYER, "english"));
        } else if (name == "exp/ann/update" || name == GAME + ".exp.lock" || name == ".records.dat.lock") {
            EXPECT_EQ(bytes, "");
        } else if (name == GAME + "exp.title") {
            EXPECT_EQ(parseGameTitle(bytes).title, GAME_TITLE);
            EXPECT_EQ(bytes, gameTitleBytes(GAME_TITLE, GAME_AUTHOR));
        } else if (name == GAME + "exp.lang") {
            EXPECT_EQ(bytes, "english");
        } else if (name == GAME + "exp.dat") {
            expectVersion(name, recordsVersion(bytes), progress.records);
        } else if (name == GAME + "exp.summary") {
            summary = bytes;
        } else if (name == GAME + "exp.desc.english" || name == GAME + "exp.desc.german") {
            int language = name == GAME + "exp.desc.english" ? 0 : 1;
            expectVersion(name, textsVersion(bytes, LANGUAGES[size_t(language)]), progress.texts[language]);
        } else if (name == GAME + "001" || name == GAME + "exp.icon") {
            EXPECT_EQ(bytes, icon) << name;
        } else {
            ADD_FAILURE() << "a file the game never writes: " << name;
        }
    }
    if (files.count(GAME + "exp.summary")) expectSummary(summary, progress);
    if (started) expectCountersAgreeWithRecords(files[GAME + "exp.dat"], summary);
    return temporaries;
}

// What the next start of the game does first with the card: the score
// table and the store are read, and leftovers are cleared away.
void startAgain(const MemoryCard& card) {
    useCard(card);
    loadScores();
    EXPECT_NE(expInit(GAME_AUTHOR, GAME_TITLE), 0);
    EXPECT_STREQ(expPlayerName(), PLAYER.c_str());
    waitForCard();
}

int killsWanted() {
    const char* wanted = getenv("BRAKKAL2_POWER_CUTS");
    return wanted && atoi(wanted) > 0 ? atoi(wanted) : 300;
}

TEST(PowerCut, EveryFileIsAWholeVersionAfterEveryKill) {
    MemoryCard card;
    std::mt19937 random(12345);
    // Mostly early in a run, where the writes are densest, now and then
    // late enough for a whole game.
    std::uniform_int_distribution<int> shortDelay(0, 15000), longDelay(0, 200000);
    Progress progress;
    int kills = killsWanted(), temporaries = 0, games = 0;
    // The profile is there before the first kill, however slow the child.
    useCard(card);
    ASSERT_TRUE(expCreateProfile("ann", PLAYER.c_str(), "english"));
    for (int cut = 0; cut < kills; cut++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) playUntilKilled(card, cut % 2 == 1);
        usleep(useconds_t(cut % 10 == 9 ? longDelay(random) : shortDelay(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself";

        SCOPED_TRACE("after kill " + std::to_string(cut + 1));
        temporaries += checkCard(card, progress) > 0;
        startAgain(card);
        EXPECT_TRUE(temporariesIn(filesUnder(card.dir)).empty()) << "a start left a temporary file";
        checkCard(card, progress, true);
        if (HasFailure()) return;

        // A finished game starts over, so that the kills keep meeting
        // definitions and unlocks.
        if (progress.records == RECORD_VERSIONS - 1 && progress.texts[1] == GAME_ACHIEVEMENTS) {
            fs::remove_all(card.file(GAME));
            progress = Progress{0, {0, 0}, progress.scores, 0};
            games++;
        }
    }
    std::cout << kills << " kills: " << temporaries << " left a temporary file, " << games
              << " games finished, " << progress.scores << " best scores saved\n";
    EXPECT_GT(progress.scores + games, 0) << "the child never got anywhere";
}

// One change under the file layer's trace.
struct TracedChange {
    const char* name;
    std::vector<std::string> files;  // the files it replaces, in order
    bool marker;                     // whether it ends with the change marker
    void (*make)();
};

const TracedChange TRACED_CHANGES[] = {
    {"a definition", {GAME + "exp.dat", GAME + "exp.summary"}, true,
     [] { expAddAchievement(GAME_ACHIEVEMENTS + 1, 10, 0); }},
    {"an unlock", {GAME + "exp.dat", GAME + "exp.summary"}, true, [] { expUnlock(3); }},
    {"a text", {GAME + "exp.desc.english"}, false,
     [] { expSetAchievementText(GAME_ACHIEVEMENTS + 1, "T", "D", "english"); }},
    {"an icon", {GAME + "002"}, false, [] { expSetAchievementIcon(2, iconSource().c_str()); }},
    {"a score save", {"records.dat"}, false,
     [] {
         score = 100000;
         insertHighScore();
     }},
};

size_t indexOf(const std::vector<FileTraceEntry>& trace, int kind, const std::string& path, size_t from = 0) {
    for (size_t i = from; i < trace.size(); i++) {
        if (trace[i].kind == kind && trace[i].path == path) return i;
    }
    return trace.size();
}

// The temporary file that a rename in `trace` put in place of `path`.
std::string temporaryRenamedTo(const std::vector<FileTraceEntry>& trace, const std::string& path) {
    for (const FileTraceEntry& entry : trace) {
        if (entry.kind == FILE_RENAME && entry.target == path) return entry.path;
    }
    return "";
}

TEST(PowerCut, DataIsFlushedThenRenamedThenTheDirectoryFlushedThenTheMarkerMade) {
    MemoryCard card;
    useCard(card);
    ASSERT_TRUE(expCreateProfile("ann", PLAYER.c_str(), "english"));
    ASSERT_EQ(expInit(GAME_AUTHOR, GAME_TITLE), 1);
    for (const AchievementDefinition& a : achievementList) expAddAchievement(a.id, a.points, a.flag);
    expSetAchievementText(1, "T", "D", "english");
    loadScores();
    // The set-up's writes are on the card before any trace starts.
    waitForCard();

    for (const TracedChange& change : TRACED_CHANGES) {
        SCOPED_TRACE(change.name);
        fileStartTrace();
        change.make();
        waitForCard();
        std::vector<FileTraceEntry> trace = fileStopTrace();
        // Each file: its temporary file opened, written, flushed and closed,
        // then renamed over it, in the order of the change; then the
        // directory flushed.
        size_t done = 0;
        std::string dir;
        for (const std::string& name : change.files) {
            std::string path = card.file(name);
            std::string temporary = temporaryRenamedTo(trace, path);
            ASSERT_FALSE(temporary.empty()) << name << " is put in place by a rename";
            // A file that follows another of the change in its directory is
            // renamed only once the directory holds the one before it: a card
            // without a journal may keep either rename without the other.
            if (done > 0 && fs::path(path).parent_path().string() == dir) {
                EXPECT_LT(indexOf(trace, FILE_SYNC, dir, done), indexOf(trace, FILE_RENAME, temporary))
                    << name << " is renamed before the directory holds the file before it";
            }
            dir = fs::path(path).parent_path().string();
            size_t open = indexOf(trace, FILE_OPEN_WRITE, temporary);
            size_t write = indexOf(trace, FILE_WRITE, temporary, open);
            size_t flush = indexOf(trace, FILE_SYNC, temporary, write);
            size_t close = indexOf(trace, FILE_CLOSE, temporary, flush);
            size_t rename = indexOf(trace, FILE_RENAME, temporary, close);
            ASSERT_LT(rename, trace.size()) << name << ": open, write, flush, close, rename";
            EXPECT_EQ(trace[rename].target, path);
            EXPECT_GT(rename, done) << name << " is renamed after the files before it in the change";
            // Nothing else is written to the file between its flush and the rename.
            for (size_t i = flush + 1; i < rename; i++)
                EXPECT_FALSE(trace[i].kind == FILE_WRITE && trace[i].path == temporary) << name;
            done = rename;
        }
        done = indexOf(trace, FILE_SYNC, dir, done);
        ASSERT_LT(done, trace.size()) << "the directory is flushed after the renames";
        size_t marker = indexOf(trace, FILE_OPEN_WRITE, card.root() + "ann/update");
        if (change.marker) {
            EXPECT_GT(marker, done) << "the change marker comes after the last file is in place";
            EXPECT_LT(marker, trace.size());
            for (size_t i = marker + 1; i < trace.size(); i++)
                EXPECT_TRUE(trace[i].kind == FILE_CLOSE || trace[i].path == trace[marker].path)
                    << "the marker is the last change";
        } else {
            EXPECT_EQ(marker, trace.size());
        }
    }
}

TEST(PowerCut, ANewStartClearsAwayWhatADeadWriterLeft) {
    MemoryCard card;
    useCard(card);
    ASSERT_TRUE(expCreateProfile("ann", PLAYER.c_str(), "english"));
    ASSERT_EQ(expInit(GAME_AUTHOR, GAME_TITLE), 1);
    expAddAchievement(1, 10, 0);
    // A language whose name ends like a temporary file has texts all the same.
    ASSERT_EQ(expSetAchievementText(1, "T", "D", "x.tmp"), 1);
    waitForCard();
    const long dead = goneProcessId();
    // A live process other than this one: the one that started the test.
    const long alive = long(getppid());
    auto leftover = [&](const std::string& name, long writer) { return temporaryNameFor(card.file(name), writer, 7); };
    const std::vector<std::string> files = {
        "records.dat", GAME + "exp.dat", GAME + "exp.summary", GAME + "exp.title", GAME + "exp.desc.german",
        GAME + "001", GAME + "exp.icon", GAME + "exp.lang"};
    for (const std::string& name : files) {
        std::ofstream(leftover(name, dead)) << "half a file";
        std::ofstream(leftover(name, alive)) << "at work";
        std::ofstream(leftover(name, long(getpid()))) << "this process's own";
    }
    // The game's own saves and other programs' files are not the store's:
    // the profile's files are theirs (the store only reads them at a start),
    // and so are files in the game's directory that the store never writes.
    // A name of another form is nobody's temporary file.
    const std::vector<std::string> others = {leftover(GAME + "saves/game", dead),
                                             leftover("exp/ann/other", dead),
                                             leftover("exp/other", dead),
                                             leftover("exp/activeexp", dead),
                                             leftover("exp/ann/exp.cfg", dead),
                                             leftover(GAME + "other", dead),
                                             leftover(GAME + "051", dead),
                                             card.file(GAME + "exp.desc.x.tmp"),
                                             card.file(GAME + ".exp.dat.tmp"),
                                             card.file(GAME + ".exp.dat.1x-2.tmp"),
                                             card.file(GAME + ".exp.dat.-5-2.tmp")};
    for (const std::string& path : others) std::ofstream(path) << "keep";
    // What is not a plain file is nobody's leftover, whatever its name.
    fs::create_symlink("exp.dat", leftover(GAME + "002", dead));
    ASSERT_EQ(0, mkfifo(leftover(GAME + "003", dead).c_str(), 0644));

    startAgain(card);

    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fs::exists(leftover(name, dead)));
        EXPECT_TRUE(fs::exists(leftover(name, alive))) << "a live writer's file was taken away";
        EXPECT_TRUE(fs::exists(leftover(name, long(getpid()))));
    }
    for (const std::string& path : others) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::is_symlink(leftover(GAME + "002", dead)));
    EXPECT_TRUE(fs::is_fifo(leftover(GAME + "003", dead)));
}

}  // namespace
