// A card shared with careless or hostile programs: links, FIFOs and other
// things where the store's files should be, in place of its temporary
// files, and counters that disagree with the records. The store never
// writes through or replaces anything but a regular file, never waits, and
// derives what it can.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "store/exp.h"
#include "store/formats.h"
#include "store/safe_file.h"
#include "store/temporary_files.h"
#include "tests/store/child_process.h"
#include "tests/store/store_fixture.h"

using namespace expstore;

namespace fs = std::filesystem;

namespace {

const std::string GAME = std::string("ann/") + GAME_DIR;

// A file the store reads or writes on the card ("exp/" + name), and whether
// the store still opens when it cannot be read.
struct CardFile {
    std::string name;
    bool storeOpens;
};

const CardFile CARD_FILES[] = {
    {"activeexp", false},          {"ann/exp.cfg", false},     {"ann/update", true},
    {GAME + "exp.title", true},    {GAME + "exp.summary", false}, {GAME + "exp.dat", false},
    {GAME + "exp.lang", true},     {GAME + "exp.desc.english", true}, {GAME + "001", true},
    {GAME + "exp.icon", true},
};

// The files the store replaces through a temporary file of its own.
const char* const REPLACED_FILES[] = {"exp.summary", "exp.dat", "exp.lang", "exp.desc.english", "001", "exp.icon"};

class HostileCard : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        card.write("data/icon.bmp", bmpBytes(24, 24, "icon"));
        card.write("data/other.bmp", bmpBytes(24, 24, "another icon"));
        makeProfile();
        ASSERT_EQ(1, startGame());
        registerGame("data/icon.bmp");
        expUnlock(2);
        prepared = snapshot();
    }

    // Definitions, texts in two languages and icons, as the game makes them
    // at every start.
    void registerGame(const std::string& icon) {
        expBeginChanges();
        for (const Definition& d : GAME_DEFINITIONS) expAddAchievement(d.id, d.points, d.flag);
        for (const char* language : {"english", "german"}) {
            for (const Definition& d : GAME_DEFINITIONS) expSetAchievementText(d.id, language, "text", language);
        }
        expSetAchievementIcon(1, card.file(icon).c_str());
        expSetGameIcon(card.file(icon).c_str());
        expCommitChanges();
    }

    // A later start with a new icon (so that the icons are written too) and
    // an unlock.
    void playARun(bool storeOpens) {
        EXPECT_EQ(storeOpens, startGame() != 0);
        registerGame("data/other.bmp");
        expUnlock(3);
        EXPECT_EQ(storeOpens ? 1 : 0, expIsUnlocked(3));
    }

    std::string onCard(const std::string& name) const { return card.file(inStore(name)); }

    std::map<std::string, std::string> prepared;
    ScratchDir outside;
};

bool isLink(const std::string& path, const std::string& target) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error)) && fs::read_symlink(path, error) == target;
}

bool isFifo(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

TEST_F(HostileCard, LinksAreNeitherWrittenThroughNorReplaced) {
    outside.write("precious", "kept");
    for (const CardFile& file : CARD_FILES) {
        for (bool dangling : {false, true}) {
            SCOPED_TRACE(file.name + (dangling ? ", a dangling link" : ", a link out of the card"));
            restoreStore(prepared);
            std::string target = outside.file(dangling ? "created" : "precious");
            fs::remove(onCard(file.name));
            fs::create_symlink(target, onCard(file.name));

            playARun(file.storeOpens);

            EXPECT_TRUE(isLink(onCard(file.name), target)) << "the link was replaced";
            EXPECT_EQ("kept", outside.read("precious"));
            EXPECT_FALSE(outside.exists("created")) << "a file was made through the link";
            if (HasFailure()) return;
        }
    }
}

// Links and FIFOs at the names of temporary files, a dead writer's or a live
// one's: nothing is written through them, none is taken away, and the
// store's own files are written all the same, under names of their own.
TEST_F(HostileCard, ThingsInPlaceOfTemporaryFilesAreLeftAlone) {
    outside.write("precious", "kept");
    const long writers[] = {goneProcessId(), long(getppid())};
    std::vector<std::string> replaced;
    for (const char* name : REPLACED_FILES) replaced.push_back(GAME + name);
    for (const std::string& name : replaced) {
        for (const char* kind : {"link", "dangling link", "fifo"}) {
            for (long writer : writers) {
                SCOPED_TRACE(name + ": a " + kind + " as a temporary file of process " + std::to_string(writer));
                restoreStore(prepared);
                std::string temporary = temporaryNameFor(onCard(name), writer, 1);
                if (std::string(kind) == "fifo") {
                    ASSERT_EQ(0, mkfifo(temporary.c_str(), 0644));
                } else {
                    fs::create_symlink(outside.file(std::string(kind) == "link" ? "precious" : "created"), temporary);
                }

                ASSERT_EQ(CHILD_PASSED, runInChild([&] { playARun(true); }));

                EXPECT_EQ("kept", outside.read("precious"));
                EXPECT_FALSE(outside.exists("created"));
                EXPECT_FALSE(fs::is_symlink(fs::symlink_status(onCard(name)))) << "the file became a link";
                EXPECT_TRUE(fs::exists(fs::symlink_status(temporary))) << "another program's file was removed";
                EXPECT_EQ(parseAchievements(card.read(inGame("exp.dat")))[2].unlocked, 1) << "the unlock is lost";
                if (HasFailure()) return;
            }
        }
    }
}

TEST_F(HostileCard, ANewProfileIsNotWrittenThroughALink) {
    outside.write("precious", "kept");
    fs::remove(onCard("activeexp"));
    const std::string dangling = temporaryNameFor(onCard("activeexp"), goneProcessId(), 1);
    fs::create_symlink(outside.file("created"), dangling);
    fs::create_directory_symlink(outside.path(), onCard("cleo"));

    EXPECT_FALSE(expCreateProfile("cleo", "Cleo", "english")) << "the profile's directory is a link";
    EXPECT_FALSE(expSelectProfile("cleo"));
    EXPECT_FALSE(card.exists(inStore("activeexp")));
    EXPECT_TRUE(expCreateProfile("bob", "Bob", "english")) << "a link at a temporary name is in nobody's way";

    EXPECT_FALSE(outside.exists("created"));
    EXPECT_EQ("kept", outside.read("precious"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dangling)));
    EXPECT_EQ(card.read(inStore("activeexp")), "bob\n");
}

TEST_F(HostileCard, FifosAreNotWaitedOnAndStayFifos) {
    for (const CardFile& file : CARD_FILES) {
        SCOPED_TRACE(file.name);
        restoreStore(prepared);
        fs::remove(onCard(file.name));
        ASSERT_EQ(0, mkfifo(onCard(file.name).c_str(), 0644));

        EXPECT_EQ(CHILD_PASSED, runInChild([&] { playARun(file.storeOpens); }));

        EXPECT_TRUE(isFifo(onCard(file.name))) << "the FIFO was replaced";
        if (HasFailure()) return;
    }
}

// The game directory or the profile directory as a link: every write would
// land where it leads.
TEST_F(HostileCard, ADirectoryOfTheStoreThatIsALinkClosesTheStore) {
    for (const char* dir : {"ann", "ann/quenlorix_brakkal2"}) {
        SCOPED_TRACE(dir);
        restoreStore(prepared);
        fs::rename(onCard(dir), outside.file("moved"));
        fs::create_directory_symlink(outside.file("moved"), onCard(dir));
        // Read through the link: what lies where it leads.
        std::string summary = card.read(inGame("exp.summary"));
        std::string records = card.read(inGame("exp.dat"));

        EXPECT_EQ(0, startGame());
        registerGame("data/other.bmp");
        expUnlock(3);

        EXPECT_EQ(summary, card.read(inGame("exp.summary")));
        EXPECT_EQ(records, card.read(inGame("exp.dat")));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(onCard(dir))));
        fs::remove(onCard(dir));
        fs::remove_all(outside.file("moved"));
    }
}

// What a full card, a cut between "exp.dat" and "exp.summary" or another
// program leaves: counters that disagree with the records. A start derives
// them again from "exp.dat" and keeps only its own start count.
TEST_F(HostileCard, CountersThatDisagreeWithTheRecordsAreDerivedAtTheStart) {
    // The prepared card: every achievement defined, achievement 2 unlocked.
    const std::vector<int32_t> agreeing = {1, GAME_ACHIEVEMENTS, 40, GAME_POINTS, 1};
    ASSERT_EQ(agreeing, int32s(card.read(inGame("exp.summary"))));
    struct Case {
        const char* name;
        std::string summary;  // "exp.summary" as left on the card
        int32_t starts;       // the start count it holds
    } cases[] = {
        {"nothing counted (a cut before the summary)", int32Bytes({0, 0, 0, 0, 7}), 7},
        {"counted too much", int32Bytes({5, 40, 400, 9999, 3}), 3},
        {"negative counts", int32Bytes({-1, -GAME_ACHIEVEMENTS, -40, -GAME_POINTS, 2}), 2},
        {"a short file", int32Bytes({1, GAME_ACHIEVEMENTS}), 0},
        {"no file", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restoreStore(prepared);
        if (c.summary.empty()) fs::remove(onCard(GAME + "exp.summary"));
        else card.write(inGame("exp.summary"), c.summary);

        ASSERT_EQ(2, startGame());
        EXPECT_EQ((std::vector<int32_t>{1, GAME_ACHIEVEMENTS, 40, GAME_POINTS, c.starts + 1}), int32s(card.read(inGame("exp.summary"))));
        // The definitions are known, so the next unlock counts on from there.
        registerGame("data/icon.bmp");
        expUnlock(13);
        EXPECT_EQ((std::vector<int32_t>{2, GAME_ACHIEVEMENTS, 90, GAME_POINTS, c.starts + 1}), int32s(card.read(inGame("exp.summary"))));
    }
}

TEST_F(HostileCard, WithoutRecordsTheCountersStartOver) {
    card.write(inGame("exp.summary"), int32Bytes({1, GAME_ACHIEVEMENTS, 40, GAME_POINTS, 4}));
    fs::remove(onCard(GAME + "exp.dat"));

    ASSERT_EQ(1, startGame());
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 0, 5}), int32s(card.read(inGame("exp.summary"))));
    registerGame("data/icon.bmp");
    EXPECT_EQ((std::vector<int32_t>{0, GAME_ACHIEVEMENTS, 0, GAME_POINTS, 5}), int32s(card.read(inGame("exp.summary"))));
}

// Lines cut by a read limit would be read as other values: "Annabelle" cut
// to "Annab", a profile or language name cut into another one.
TEST_F(HostileCard, ALineCutByAReadLimitIsNoLine) {
    const size_t configLimit = 64 * 1024;
    auto filler = [](size_t size) {
        std::string lines;
        while (lines.size() + 20 < size) lines += "other.key=something\n";
        return lines + std::string(size - lines.size() - 1, '#') + "\n";
    };
    struct Case {
        const char* name;
        std::string config;
        const char* player;
        const char* language;
    } cases[] = {
        // The limit falls after "name=Annab" and after "lang=eng".
        {"a name across the limit", "name=Early\n" + filler(configLimit - 11 - 10) + "name=Annabelle\n", "Early",
         "english"},
        {"a language across the limit", "lang=german\n" + filler(configLimit - 12 - 8) + "lang=english\n", "",
         "german"},
        {"a name just inside the limit", filler(configLimit - 15) + "name=Annabelle\n", "Annabelle", "english"},
        {"a last line without a line end", "lang=german\nname=Annabelle", "Annabelle", "german"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restoreStore(prepared);
        card.write(inStore("ann/exp.cfg"), c.config);
        ASSERT_EQ(2, startGame());
        EXPECT_STREQ(c.player, expPlayerName());
        EXPECT_STREQ(c.language, expLanguage());
    }
}

// A default language cut short by the line buffer would be taken for
// another language; the file is then left as it is.
TEST_F(HostileCard, ADefaultLanguageLongerThanTheLineBufferIsNotCut) {
    std::string language = std::string(LINE_LIMIT + 5, 'x');
    card.write(inGame("exp.lang"), language);
    card.write(inStore("ann/exp.cfg"), "name=Ann\nlang=french\n");
    ASSERT_EQ(2, startGame());
    EXPECT_STREQ("", expLanguage()) << "no default language to fall back on";
    EXPECT_EQ(1, expSetAchievementText(19, "Title", "Text", "french"));
    EXPECT_EQ(language, card.read(inGame("exp.lang")));
}

}  // namespace
