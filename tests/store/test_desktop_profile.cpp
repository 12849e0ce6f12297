// The profile a desktop start creates when the card has none.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/paths.h"
#include "platform/profile.h"
#include "store/exp.h"
#include "tests/store/store_fixture.h"

class DesktopProfileTest : public StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        for (const char* variable : {"USER", "LOGNAME", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = getenv(variable);
            saved.push_back({variable, value ? value : "", value != nullptr});
            unsetenv(variable);
        }
    }
    void TearDown() override {
        for (const Saved& s : saved) {
            if (s.set) setenv(s.variable, s.value.c_str(), 1);
            else unsetenv(s.variable);
        }
        StoreTest::TearDown();
    }

    struct Saved {
        const char* variable;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved;
};

TEST_F(DesktopProfileTest, NamedAfterTheLoginWithTheLocalesLanguage) {
    struct Case {
        const char *user, *lcAll, *lcMessages, *lang;
        const char *profile, *config;
    } cases[] = {
        {"ann", nullptr, nullptr, "de_DE.UTF-8", "ann", "name=ann\nlang=german\n"},
        {"ann", nullptr, "fr_FR", "de_DE.UTF-8", "ann", "name=ann\nlang=french\n"},
        {"ann", "es_ES", "fr_FR", "de_DE", "ann", "name=ann\nlang=spanish\n"},
        {"ann", nullptr, nullptr, "C", "ann", "name=ann\nlang=english\n"},
        {"ann", nullptr, nullptr, nullptr, "ann", "name=ann\nlang=english\n"},
        {"j.o'neil/x", nullptr, nullptr, "en_GB", "j.o_neil_x", "name=j.o'neil/x\nlang=english\n"},
        {"..", nullptr, nullptr, "en_GB", "player", "name=..\nlang=english\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        std::filesystem::remove_all(card.file("exp"));
        setenv("USER", c.user, 1);
        const std::pair<const char*, const char*> locale[] = {
            {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
        for (const auto& v : locale) {
            if (v.second) setenv(v.first, v.second, 1);
            else unsetenv(v.first);
        }

        platformPrepareDesktopProfile();

        EXPECT_EQ(std::string(c.profile) + "\n", card.read(inStore("activeexp")));
        EXPECT_EQ(c.config, card.read(inStore(std::string(c.profile) + "/exp.cfg")));
    }
}

TEST_F(DesktopProfileTest, AnActiveProfileIsLeftAlone) {
    makeProfile();
    setenv("USER", "bob", 1);
    auto before = snapshot();
    platformPrepareDesktopProfile();
    EXPECT_EQ(before, snapshot());
}

TEST_F(DesktopProfileTest, TheGameThenFindsItsPlayer) {
    setenv("USER", "ann", 1);
    setenv("LANG", "de_AT.UTF-8", 1);
    platformPrepareDesktopProfile();
    EXPECT_EQ(1, startGame());
    EXPECT_STREQ("ann", expPlayerName());
    EXPECT_STREQ("german", expLanguage());
}

// A profile that is there without being the active one: the player's own
// from an earlier start, or another program's. Its "exp.cfg" (with keys the
// game does not know) is taken as it is; only "activeexp" is written.
TEST_F(DesktopProfileTest, AnExistingProfileIsSelectedNotRewritten) {
    const std::string config = "name=Annabelle\nlang=french\ntheme=dark\nother.program=1\n";
    card.write(inStore("ann/exp.cfg"), config);
    setenv("USER", "ann", 1);
    setenv("LANG", "de_DE.UTF-8", 1);

    platformPrepareDesktopProfile();

    EXPECT_EQ("ann\n", card.read(inStore("activeexp")));
    EXPECT_EQ(config, card.read(inStore("ann/exp.cfg")));
    EXPECT_EQ(1, startGame());
    EXPECT_STREQ("Annabelle", expPlayerName());
}

// Something that is no readable file in place of the profile's "exp.cfg":
// the game cannot use the profile, and leaves it alone.
TEST_F(DesktopProfileTest, AnUnreadableProfileIsNeitherSelectedNorReplaced) {
    ScratchDir outside;
    outside.write("config", "name=Elsewhere\n");
    struct Case {
        const char* name;
        void (*make)(const std::string& path, const std::string& outside);
    } cases[] = {
        {"a link", [](const std::string& path, const std::string& to) { std::filesystem::create_symlink(to, path); }},
        {"a FIFO", [](const std::string& path, const std::string&) { ASSERT_EQ(0, mkfifo(path.c_str(), 0644)); }},
        {"a directory", [](const std::string& path, const std::string&) { std::filesystem::create_directory(path); }},
    };
    setenv("USER", "ann", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(card.file("exp"));
        card.makeDir(inStore("ann"));
        c.make(card.file(inStore("ann/exp.cfg")), outside.file("config"));
        auto before = snapshot();

        platformPrepareDesktopProfile();

        EXPECT_EQ(before, snapshot());
        EXPECT_EQ("name=Elsewhere\n", outside.read("config"));
        EXPECT_EQ(0, startGame());
    }
}

// A card named by BRAKKAL2_CARD is a mount point: when it is not there the
// card is not in, and the game must not build one on the host's disk. The
// desktop's own card is made on first use.
TEST_F(DesktopProfileTest, OnlyTheDefaultCardIsMadeWhenMissing) {
    struct Case {
        const char* name;
        const char* namedCard;  // BRAKKAL2_CARD, in the scratch directory; null for none
        bool made;
    } cases[] = {
        {"a named card that is not there", "media/SDCARD", false},
        {"a named card that is there, without a store", "mounted", true},
        {"the desktop's own card", nullptr, true},
    };
    const char* xdg = getenv("XDG_DATA_HOME");
    std::string savedXdg = xdg ? xdg : "";
    card.makeDir("mounted");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("USER", "ann", 1);
        setenv("XDG_DATA_HOME", card.file("home").c_str(), 1);
        if (c.namedCard) setenv("BRAKKAL2_CARD", card.file(c.namedCard).c_str(), 1);
        else unsetenv("BRAKKAL2_CARD");
        std::string mountPoint = platformCardMountPoint();
        expSetStoreRoot((mountPoint + "/exp/").c_str());
        testing::internal::CaptureStderr();

        platformPrepareDesktopProfile();

        std::string said = testing::internal::GetCapturedStderr();
        unsetenv("BRAKKAL2_CARD");
        EXPECT_EQ(c.made, std::filesystem::exists(mountPoint + "/exp/ann/exp.cfg"));
        EXPECT_EQ(c.made, std::filesystem::exists(mountPoint)) << mountPoint;
        if (!c.made) EXPECT_NE(std::string::npos, said.find("no card at " + mountPoint)) << said;
        else EXPECT_EQ("", said);
    }
    if (xdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}
