// The profile a desktop start creates when the card has none.
#include <cstdlib>
#include <filesystem>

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
