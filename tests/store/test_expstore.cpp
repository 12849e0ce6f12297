// The expstore tool on a sample card made by the store itself.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "store/exp.h"
#include "store/formats.h"
#include "tests/store/child_process.h"
#include "tests/store/store_fixture.h"
#include "tools/expstore/expstore.h"

using namespace expstore;

// Runs the expstore command line in-process against a scratch card and judges it by exit status,
// the text on its two streams and the files left in the store. SetUp fills the card through the
// store's own API, so the tool reads what a game would have written; tests then add hand-made
// files for what that API would not produce. Most tests go through run(), which supplies --root
// and empties the streams both tests and tool share. Those about finding the store call
// runExpstore directly, because a given --root would decide the matter for them.
class ExpstoreTest : public StoreTest {
public:
    // Ann plays Brakkal 2 (two unlocks, texts in english and german, one
    // title with a Latin-1 letter) and another game; Bob has no games.
    void SetUp() override {
        StoreTest::SetUp();
        // Ann is created last, which leaves her the active profile. The game start below and each
        // command without a profile argument depend on that order.
        ASSERT_TRUE(expCreateProfile("bob", "Bob", "german"));
        ASSERT_TRUE(expCreateProfile("ann", "Ann", "english"));
        ASSERT_EQ(1, startGame());
        defineAll();
        ASSERT_EQ(1, expSetAchievementText(2, "Deep", "Reach level 10", "english"));
        ASSERT_EQ(1, expSetAchievementText(2, "Tief", "Erreiche Level 10", "german"));
        ASSERT_EQ(1, expSetAchievementText(3, "F\xFCnfzehn", "Level 15", "german"));
        // Unlocks go to the game opened last, so these must come before expInit switches to Star
        // Run 2. Id 2 brings 40 of the 100 points listed later, id 3 the other 60.
        expUnlock(2);
        expUnlock(3);
        ASSERT_EQ(1, expInit("Acme Soft", "Star Run 2"));
        ASSERT_EQ(1, expAddAchievement(1, 100, 0));
        // Leaves the library's root somewhere other than the scratch card, so a command has to
        // find the store by its own arguments or environment.
        expSetStoreRoot("/mnt/sd/exp/");
    }

    // The root goes in front of the command, so an empty argument list still reaches the tool as
    // "--root <path>" and fails for want of a command. Emptying the streams first ties each
    // expectation to the latest run.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        args.insert(args.begin(), {"--root", root()});
        return runExpstore(args, out, err);
    }

    std::ostringstream out, err;
};

TEST_F(ExpstoreTest, ListsTheProfilesAndMarksTheActiveOne) {
    ASSERT_EQ(0, run({"profiles"}));
    // The newlines on both sides pin a whole row: the marker is in the first column and nothing
    // follows the language. Bob's row has a blank where Ann's has the star.
    EXPECT_NE(std::string::npos, out.str().find("\n*  ann      Ann     english\n")) << out.str();
    EXPECT_NE(std::string::npos, out.str().find("\n   bob      Bob     german\n")) << out.str();
}

TEST_F(ExpstoreTest, ListsTheGamesOfAProfile) {
    ASSERT_EQ(0, run({"games"}));
    std::string listing = out.str();
    EXPECT_NE(std::string::npos, listing.find("Profile: ann (Ann)")) << listing;
    // Star Run 2 has one achievement of 100 points, still locked, hence 0/1 and 0/100.
    EXPECT_NE(std::string::npos, listing.find("\nacmesoft_starrun2   Star Run 2  Acme Soft       0/1    0/100       1\n"))
        << listing;
    std::string brakkal = "\nquenlorix_brakkal2  Brakkal 2   Quenlorix      2/" + std::to_string(GAME_ACHIEVEMENTS) +
                          "  100/" + std::to_string(GAME_POINTS) + "       1\n";
    EXPECT_NE(std::string::npos, listing.find(brakkal)) << listing;

    // The argument picks a profile that is not the active one. Bob has no games, so the entire
    // output can be compared.
    ASSERT_EQ(0, run({"games", "bob"}));
    EXPECT_EQ("Profile: bob (Bob)\nNo games.\n", out.str());
}

TEST_F(ExpstoreTest, ShowsAGamesAchievementsInALanguage) {
    // The three show commands name the same game differently: by its title in lower case, by its
    // directory, and by the title without the blank.
    ASSERT_EQ(0, run({"show", "brakkal 2"}));
    std::string english = out.str();
    EXPECT_NE(std::string::npos, english.find("Brakkal 2 by Quenlorix (quenlorix_brakkal2), texts in english"));
    // Id 1 was given no text in SetUp, so its row must end right after the state, without trailing
    // blanks.
    EXPECT_NE(std::string::npos, english.find("\n 1      20  locked\n")) << english;
    EXPECT_NE(std::string::npos, english.find("\n 2      40  unlocked  Deep   Reach level 10\n")) << english;
    EXPECT_NE(std::string::npos, english.find("Unlocked 2 of " + std::to_string(GAME_ACHIEVEMENTS) + ", 100 of " +
                                               std::to_string(GAME_POINTS) + " points.")) << english;

    ASSERT_EQ(0, run({"show", "quenlorix_brakkal2", "--lang", "german"}));
    EXPECT_NE(std::string::npos, out.str().find("unlocked  Tief      Erreiche Level 10")) << out.str();
    // The store holds the letter as the single byte FC; in UTF-8 the same character takes two
    // bytes, C3 BC. With --latin1 below, the stored byte comes out unchanged.
    EXPECT_NE(std::string::npos, out.str().find("F\xC3\xBCnfzehn")) << "as UTF-8";

    ASSERT_EQ(0, run({"show", "brakkal2", "--lang=german", "--latin1"}));
    EXPECT_NE(std::string::npos, out.str().find("F\xFCnfzehn")) << "as stored";
}

TEST_F(ExpstoreTest, CreatesAProfileAndMakesItActive) {
    ASSERT_EQ(0, run({"create", "cleo", "--name", "Cleo P", "--lang", "french"}));
    EXPECT_EQ("cleo\n", card.read(inStore("activeexp")));
    EXPECT_EQ("name=Cleo P\nlang=french\n", card.read(inStore("cleo/exp.cfg")));
    // Typed as UTF-8, kept as ISO 8859-1 like every text of the store.
    ASSERT_EQ(0, run({"create", "zoe", "--name", "Zo\xC3\xAB"}));
    EXPECT_EQ("name=Zo\xEB\nlang=english\n", card.read(inStore("zoe/exp.cfg")));
    // A character of three UTF-8 bytes lies beyond U+00FF and has no ISO 8859-1 byte, so the name
    // is refused.
    EXPECT_EQ(1, run({"create", "yan", "--name", "\xE6\x9D\x8E"}));
    ASSERT_EQ(0, run({"use", "bob"}));
    EXPECT_EQ("bob\n", card.read(inStore("activeexp")));
    ASSERT_EQ(0, run({"profiles"}));
    EXPECT_NE(std::string::npos, out.str().find("\n*  bob ")) << out.str();
}

// Status 1 is for a command that was understood but could not be carried out, 2 for a command line
// that makes no sense. The long name has LINE_LIMIT - 4 bytes; with the five of "name=" in front,
// its line would come to LINE_LIMIT + 1.
TEST_F(ExpstoreTest, ErrorsSayWhatIsMissing) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"show", "pinball"}, 1, "no game 'pinball' in profile 'ann'"},
        {{"show", "brakkal2", "--profile", "zed"}, 1, "no profile 'zed'"},
        {{"games", "zed"}, 1, "no profile 'zed'"},
        {{"show", "brakkal2", "--lang", "klingon"}, 1, "languages: english, german"},
        {{"use", "zed"}, 1, "no profile 'zed'"},
        {{"create", "ann"}, 1, "exists already"},
        {{"create", "../x"}, 1, "cannot name a profile directory"},
        {{"create", "dan", "--name", "Dan\nlang=x"}, 1, "one line"},
        {{"create", "dan\nbob"}, 1, "cannot name a profile directory"},
        {{"create", "dan\x1b[2J"}, 1, "cannot name a profile directory"},
        {{"create", "dan", "--name", std::string(LINE_LIMIT - 4, 'x')}, 1, "at most 1018 bytes"},
        {{"create", "dan", "--name", "Dan\x1b[2J"}, 1, "without control characters"},
        {{"create", "dan", "--name", "Dan "}, 1, "cannot end in a blank"},
        {{"create", "dan", "--lang", "english\t"}, 1, "a language is one line"},
        {{"show"}, 2, "which game?"},
        {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
        {{"--colour", "profiles"}, 2, "unknown option --colour"},
        {{}, 2, "no command given"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.status, run(c.args)) << c.message;
        EXPECT_NE(std::string::npos, err.str().find(c.message)) << err.str();
    }
    // No failed command may have switched the profile. The refused names and languages must also
    // be caught before a directory is made, or "dan" would be left behind half created.
    EXPECT_EQ("ann\n", card.read(inStore("activeexp")));
    for (const char* profile : {"dan", "dan\nbob", "dan\x1b[2J"}) EXPECT_FALSE(card.exists(inStore(profile)));
}

TEST_F(ExpstoreTest, AMissingStoreIsNamed) {
    std::string missing = card.file("nothing/exp/");
    for (const char* command : {"profiles", "games"}) {
        EXPECT_EQ(1, runExpstore({"--root", missing, command}, out, err));
        EXPECT_NE(std::string::npos, err.str().find("no achievement store at " + missing)) << err.str();
    }
}

TEST_F(ExpstoreTest, FindsTheGamesCardByDefault) {
    setenv("BRAKKAL2_CARD", card.path().c_str(), 1);
    EXPECT_EQ(0, runExpstore({"profiles"}, out, err));
    // Unset right after the run, so that later tests in this process do not pick up this card.
    unsetenv("BRAKKAL2_CARD");
    EXPECT_NE(std::string::npos, out.str().find("Store: " + root())) << out.str() << err.str();
}

// Without a home there is no default card: a fixed folder in /tmp could be
// another user's, so nothing is read from or created there.
TEST(Expstore, WithoutAHomeThereIsNoDefaultCard) {
    const char* names[] = {"HOME", "XDG_DATA_HOME", "BRAKKAL2_CARD"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; i++) {
        const char* value = getenv(names[i]);
        // Remembers unset apart from empty, since an empty variable must be put back as empty.
        had[i] = value != nullptr;
        if (value) saved[i] = value;
        unsetenv(names[i]);
    }
    // The first element is typed in full because the list takes its element type from it; the bare
    // braces after it cannot supply one. One command reads and the other creates, and both must
    // stop.
    for (std::vector<std::string> args : {std::vector<std::string>{"profiles"}, {"create", "pat", "--name", "Pat"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(1, runExpstore(args, out, err)) << args[0];
        EXPECT_NE(std::string::npos, err.str().find("without HOME or XDG_DATA_HOME")) << err.str();
    }
    // The checks above are EXPECTs, which do not leave the test on failure, so the environment is
    // restored in either case.
    for (int i = 0; i < 3; i++)
        if (had[i]) setenv(names[i], saved[i].c_str(), 1);
}

TEST(Expstore, HelpNamesEveryCommand) {
    std::ostringstream out, err;
    EXPECT_EQ(0, runExpstore({"--help"}, out, err));
    for (const char* word : {"profiles", "games", "show", "create", "use", "--root", "BRAKKAL2_CARD"}) {
        EXPECT_NE(std::string::npos, out.str().find(word)) << word;
    }
}

// Another program may name a profile or a game directory anything, and put
// anything into the titles: what expstore prints never carries a control
// byte that a terminal would take as a command.
TEST_F(ExpstoreTest, PrintsControlBytesEscaped) {
    // Holds an ESC sequence ended by BEL, and 9B, the one-byte form of ESC [. The literal is split
    // because a hex escape takes all hex digits that follow, and the 2 would become part of it.
    const std::string evil = "evil\x1b]2;owned\x07\x9b" "2J";
    card.write(inStore(evil + "/exp.cfg"), "name=Eve\x1b[31m\nlang=english\n");
    std::string gameDir = inStore("ann/" + evil + "_game/");
    card.write(gameDir + "exp.title", "title=Evil\x1b[2J\r\nauthor=Eve\x7f\r\n");
    card.write(gameDir + "exp.dat", int32Bytes({1, 10, 0, 1}));
    card.write(gameDir + "exp.lang", "english");
    card.write(gameDir + "exp.desc.english", std::string());

    // "use" stands last: the games and show commands look in the active profile, which has to be
    // Ann's, where the odd game directory lies.
    const std::vector<std::vector<std::string>> commands = {
        {"profiles"}, {"games"}, {"show", evil + "_game"}, {"show", evil + "_game", "--latin1"}, {"use", evil}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0] + (command.size() > 2 ? " " + command[2] : ""));
        run(command);
        for (const std::string& printed : {out.str(), err.str()}) {
            for (size_t i = 0; i < printed.size(); i++) {
                unsigned char byte = static_cast<unsigned char>(printed[i]);
                // Bytes 80 to 9F are control characters of their own in Latin-1 output. In UTF-8
                // they also occur inside ordinary letters, such as C3 9B, and mean a control
                // character only after C2, as in C2 9B.
                bool c1 = byte >= 0x80 && byte < 0xA0 && (command.back() == "--latin1" || i == 0 ||
                                                         static_cast<unsigned char>(printed[i - 1]) == 0xC2);
                EXPECT_FALSE((byte < 0x20 && byte != '\n') || byte == 0x7F || c1)
                    << "byte " << int(byte) << " at " << i << " of: " << printed;
            }
        }
        if (command[0] == "show") {
            EXPECT_NE(std::string::npos, out.str().find("(evil\\x1B]2;owned\\x07\\x9B2J_game)")) << out.str();
            EXPECT_NE(std::string::npos, out.str().find("Evil\\x1B[2J by Eve\\x7F")) << out.str();
        }
    }
}

// FIFOs in place of the files expstore reads: it reports what it can and
// returns, as the game does.
TEST_F(ExpstoreTest, NeverWaitsOnAFifo) {
    const std::vector<std::string> names = {"activeexp",
                                            "ann/exp.cfg",
                                            "ann/quenlorix_brakkal2/exp.title",
                                            "ann/quenlorix_brakkal2/exp.summary",
                                            "ann/quenlorix_brakkal2/exp.dat",
                                            "ann/quenlorix_brakkal2/exp.lang",
                                            "ann/quenlorix_brakkal2/exp.desc.english"};
    // Each round starts from this state, so exactly one file at a time is a FIFO.
    auto prepared = snapshot();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        restoreStore(prepared);
        std::string path = card.file(inStore(name));
        std::filesystem::remove(path);
        ASSERT_EQ(0, mkfifo(path.c_str(), 0644));

        // Opening a FIFO for reading normally blocks until a writer comes, and none does here; the
        // child keeps such a wait out of the test process. The commands name the profile because
        // "activeexp" may be the FIFO. Their status is not checked, just that they return.
        EXPECT_EQ(CHILD_PASSED, runInChild([&] {
                      for (std::vector<std::string> command : {std::vector<std::string>{"profiles"},
                                                               {"games", "ann"},
                                                               {"show", "brakkal2", "--profile", "ann"},
                                                               {"show", "brakkal2", "--profile", "ann", "--lang", "english"}})
                          run(command);
                  }));
        if (HasFailure()) return;
    }
}

// Every record the game reads is shown; a file larger than the game reads
// is an error, since the game then keeps the game's store closed.
TEST_F(ExpstoreTest, ShowsAllOfTheRecordsTheGameReads) {
    std::string records;
    // Ids run from 1 to 50 over and over, and each record still counts by itself. Only the last of
    // the 5000 is unlocked, so "Unlocked 1" proves that reading went to the end.
    for (int i = 0; i < 5000; i++) records += int32Bytes({i % 50 + 1, 1, 0, i == 4999 ? 1 : 0});
    card.write(inGame("exp.dat"), records);
    ASSERT_EQ(0, run({"show", "brakkal2"}));
    EXPECT_NE(std::string::npos, out.str().find("Unlocked 1 of 5000, 1 of 5000 points.")) << out.str();

    // Padding by the full limit puts the file over it whatever its value, as the records come on
    // top.
    card.write(inGame("exp.dat"), records + std::string(MAX_ACHIEVEMENT_FILE, '\0'));
    EXPECT_EQ(1, run({"show", "brakkal2"}));
    EXPECT_NE(std::string::npos, err.str().find("larger than the game reads")) << err.str();
}

// A line of "exp.cfg" cut by the read limit is no line, for expstore as for
// the game: "Annabelle" across the limit is not shown as "Annab".
TEST_F(ExpstoreTest, ReadsTheProfileAsTheGameDoes) {
    std::string config = "name=Early\n";
    while (config.size() < MAX_CONFIG_FILE - 10) config += "#\n";
    // The loop ends at MAX_CONFIG_FILE - 10 bytes or just above, so this always cuts. The newline
    // added next is byte MAX_CONFIG_FILE - 11, which leaves ten bytes before the limit: exactly
    // "name=Annab".
    config.resize(MAX_CONFIG_FILE - 11);
    config += "\nname=Annabelle\n";
    card.write(inStore("ann/exp.cfg"), config);
    ASSERT_EQ(0, run({"profiles"}));
    EXPECT_NE(std::string::npos, out.str().find("\n*  ann      Early\n")) << out.str();
}
