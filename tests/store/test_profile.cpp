// The active profile: reading "activeexp" and "exp.cfg", the login report,
// and creating a profile where no other program does.
#include "store/exp.h"
#include "store/formats.h"
#include "tests/store/store_fixture.h"

using namespace expstore;

// Writes profiles to the card, by hand or through expCreateProfile, and checks what a start makes
// of them. The first line of activeexp picks the directory, and exp.cfg in it gives the player
// name and language. The name is then reported as a login when a callback is installed, not during
// the start. Creating and selecting a profile both rewrite activeexp, so the next start follows
// the latest of these calls.
TEST_F(StoreTest, ProfileConfigLines) {
    // A key must match exactly, in lower case and right up to the first "=", so "name = Ann" sets
    // nothing. Blanks before a value stay, blanks and a CR after it go. Of two lang lines the last
    // wins, and a last line without a newline still counts.
    struct Case {
        const char* config;
        const char* name;
        const char* language;
    } cases[] = {
        {"name=Ann\r\nlang=german\r\n", "Ann", "german"},
        {"name = Ann\nlang=german\n", "", "german"},
        {"name=  Ann \t\n", "  Ann", ""},
        {"name=\n", "", ""},
        {"name=a=b\n", "a=b", ""},
        {"\n=x\nlang\nname=Ann\n\n=y\nlang\n", "Ann", ""},
        {"lang=german\nlang=french\n", "", "french"},
        {"Name=Bob\nLANG=german\nname=Ann", "Ann", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        makeProfile(c.config);
        // Nothing is ever defined here, so no exp.dat appears and each repeated start still
        // answers 1.
        EXPECT_EQ(1, startGame());
        EXPECT_STREQ(c.name, expPlayerName());
        EXPECT_STREQ(c.language, expLanguage());
    }
}

TEST_F(StoreTest, ActiveexpNamesTheProfileDirectory) {
    // Only the first line counts; ann has no exp.cfg, so using the second line would make the
    // start fail.
    card.write(inStore("activeexp"), "bob\nann\n");
    card.write(inStore("bob/exp.cfg"), "name=Bob\n");
    EXPECT_EQ(1, startGame());
    EXPECT_STREQ("Bob", expPlayerName());
    EXPECT_TRUE(card.exists(inStore("bob/") + GAME_DIR + "exp.summary"));
}

TEST_F(StoreTest, NoProfileMeansNoPlayer) {
    EXPECT_EQ(0, startGame());
    // Without a player both answers are empty strings, not null, so callers can use them directly.
    EXPECT_STREQ("", expPlayerName());
    EXPECT_STREQ("", expLanguage());
}

TEST_F(StoreTest, LoginIsReportedOncePerInstallation) {
    struct Case {
        const char* config;
        NotifyCallback callback;
        // Each installation reports the login anew: two in a row give two events. Without a player
        // name or a callback there is nothing to report.
        size_t installs;
        std::vector<Event> reported;
    } cases[] = {
        {"name=Ann\n", recordEvent, 1, {{0, 0, "Login... Ann", ""}}},
        {"name=Ann\n", recordEvent, 2, {{0, 0, "Login... Ann", ""}, {0, 0, "Login... Ann", ""}}},
        {"name=\n", recordEvent, 1, {}},
        {"lang=english\n", recordEvent, 1, {}},
        {"name=Ann\n", nullptr, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        makeProfile(c.config);
        ASSERT_NE(0, startGame());
        events.clear();
        for (size_t i = 0; i < c.installs; i++) expSetNotifyCallback(c.callback);
        EXPECT_EQ(c.reported, events);
    }
}

TEST_F(StoreTest, ANullCallbackHearsNoUnlocks) {
    makeProfile();
    ASSERT_EQ(1, startGame());
    defineAll();
    ASSERT_EQ(1, expSetAchievementText(6, "High", "jump", "english"));
    expSetNotifyCallback(recordEvent);
    expSetNotifyCallback(nullptr);
    // Drops the login reported by the first installation, so that only an unlock could fill the
    // list.
    events.clear();
    expUnlock(6);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(1, expIsUnlocked(6));
}

TEST_F(StoreTest, CreatedProfileBecomesTheActiveOne) {
    ASSERT_TRUE(expCreateProfile("ann", "Ann", "german"));

    EXPECT_EQ("ann\n", card.read(inStore("activeexp")));
    EXPECT_EQ("name=Ann\nlang=german\n", card.read(inStore("ann/exp.cfg")));
    EXPECT_EQ(1, startGame());
    EXPECT_STREQ("Ann", expPlayerName());
    EXPECT_STREQ("german", expLanguage());

    // Creating a second profile moves activeexp on to it; selecting ann afterwards points it back.
    ASSERT_TRUE(expCreateProfile("bob", "Bob", "english"));
    EXPECT_EQ("bob\n", card.read(inStore("activeexp")));
    ASSERT_TRUE(expSelectProfile("ann"));
    EXPECT_EQ("ann\n", card.read(inStore("activeexp")));
}

TEST_F(StoreTest, UnsafeProfilesAreNotCreated) {
    card.makeDir("exp");
    auto before = snapshot();
    // "name=" takes 5 bytes, so a player of LINE_LIMIT - 4 bytes makes a line one byte over the
    // limit. A newline in the player would add a second setting to exp.cfg, and the blank after
    // "Ann " would be lost on reading.
    struct Case {
        const char* profile;
        std::string player, language;
    } cases[] = {
        {"", "Ann", "english"},     {".", "Ann", "english"},          {"..", "Ann", "english"},
        {"a/b", "Ann", "english"},  {"../ann", "Ann", "english"},     {"ann", "Ann\nlang=x", "english"},
        {"ann", "Ann", "en\rx"},
        {"ann", "Ann", "../english"},
        // What the reader would not give back as it was written.
        {"ann\nbob", "Ann", "english"},   {"ann\x1b", "Ann", "english"},  {"ann", "Ann\x1b[2J", "english"},
        {"ann", "Ann ", "english"},       {"ann", std::string(LINE_LIMIT - 4, 'x'), "english"},
        {"ann", "Ann", "english "},
    };
    for (const Case& c : cases) EXPECT_FALSE(expCreateProfile(c.profile, c.player.c_str(), c.language.c_str())) << c.profile;
    // "nobody" is a well-formed name but has no profile on the card, so it cannot be selected.
    for (const char* name : {"", ".", "..", "a/b", "nobody"}) EXPECT_FALSE(expSelectProfile(name)) << name;
    EXPECT_EQ(before, snapshot());
}
