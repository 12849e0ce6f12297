// Opening the store: what a first and a later start leave on the card, and
// the starts that must leave no trace.
#include <filesystem>
#include <functional>

#include "store/exp.h"
#include "store/formats.h"
#include "tests/store/store_fixture.h"

using namespace expstore;

// Runs starts against a scratch card and compares the files they leave. A start answers 0 when it
// is refused, 1 when the game has no exp.dat yet and 2 when it has one. The records come with the
// first definition, not with the start itself, so a test that wants a 2 has exp.dat written
// between its two starts. The profile must stand on the card first, because the start goes through
// activeexp and exp.cfg to find where the game directory belongs.
TEST_F(StoreTest, FirstStartCreatesTheGameDirectoryAndCountsTheStart) {
    makeProfile();
    // The update marker already has content here; the start has to empty it, not merely find it in
    // place.
    card.write(inStore("ann/update"), "left by someone");
    EXPECT_EQ(nullptr, expSavesDir());

    EXPECT_EQ(1, startGame());

    EXPECT_EQ("title=Brakkal 2\r\nauthor=Quenlorix\r\n", card.read(inGame("exp.title")));
    std::string summary = card.read(inGame("exp.summary"));
    EXPECT_EQ(20u, summary.size());
    // Five 4-byte fields make up the 20 bytes: unlocked count, defined count, unlocked points,
    // defined points and starts. Only the start has been counted so far.
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 0, 1}), int32s(summary));
    EXPECT_TRUE(card.exists(inStore("ann/update")));
    EXPECT_EQ("", card.read(inStore("ann/update")));
    EXPECT_TRUE(card.exists(inGame("saves")));
    EXPECT_FALSE(card.exists(inGame("exp.dat")));
    EXPECT_EQ(root() + "ann/" + GAME_DIR + "saves/", expSavesDir());
    for (const auto& file : snapshot()) EXPECT_EQ(std::string::npos, file.first.find(".tmp")) << file.first;
}

TEST_F(StoreTest, SecondStartLoadsTheRecordsAndKeepsTheTitleFile) {
    makeProfile();
    ASSERT_EQ(1, startGame());
    defineAll();

    // Other case and a doubled blank still lead to the same directory, while the title file keeps
    // the spelling of the first start.
    EXPECT_EQ(2, expInit("QUENLORIX", "brakkal  2"));

    EXPECT_EQ((std::vector<int32_t>{0, GAME_ACHIEVEMENTS, 0, GAME_POINTS, 2}), int32s(card.read(inGame("exp.summary"))));
    EXPECT_EQ("title=Brakkal 2\r\nauthor=Quenlorix\r\n", card.read(inGame("exp.title")));
    // The definitions have not run again, so these points come from the loaded records. For the
    // same reason id 17 is already known and defining it is refused.
    EXPECT_EQ(75, expAchievementPoints(17));
    EXPECT_EQ(0, expAddAchievement(17, 75, 1));
}

TEST_F(StoreTest, AuthorAndTitleInOtherCaseShareOneGameDirectory) {
    makeProfile();
    ASSERT_EQ(1, expInit("ACME", "Game"));
    // Puts exp.dat on the card; without it the next start would answer 1 again.
    ASSERT_EQ(1, expAddAchievement(1, 10, 0));
    EXPECT_EQ(2, expInit("acme", "game"));
    EXPECT_TRUE(card.exists(inStore("ann/acme_game/exp.dat")));
}

TEST_F(StoreTest, AnExistingGameDirectoryGetsNoSavesDirectory) {
    makeProfile();
    // The saves directory is made only together with the game directory, so a directory that
    // already stands stays without one.
    card.makeDir(inGame(""));
    EXPECT_EQ(1, startGame());
    EXPECT_FALSE(card.exists(inGame("saves")));
    EXPECT_TRUE(card.exists(inGame("exp.summary")));
}

TEST_F(StoreTest, AnEmptyActiveexpMakesTheRootTheProfile) {
    // An empty name adds no directory level: exp.cfg, the game directory and the update marker all
    // sit directly in the store's root.
    card.write(inStore("activeexp"), "");
    card.write(inStore("exp.cfg"), "name=Root\n");
    EXPECT_EQ(1, startGame());
    EXPECT_TRUE(card.exists(inStore(std::string(GAME_DIR) + "exp.summary")));
    EXPECT_TRUE(card.exists(inStore("update")));
}

TEST_F(StoreTest, RefusedStartsLeaveNoTrace) {
    struct Case {
        const char* name;
        const char* author;
        const char* title;
        std::function<void(StoreTest&)> prepare;
    };
    auto profile = [](StoreTest& t) { t.makeProfile(); };
    auto activeexp = [](const std::string& line) {
        // The line is captured by value, since the parameter is gone by the time the returned
        // function runs.
        return [line](StoreTest& t) {
            t.makeProfile();
            t.card.write(t.inStore("activeexp"), line);
            t.card.write(t.inStore("exp.cfg"), "name=Root\n");  // "." would find this one
        };
    };
    // "../exp/ann" would resolve to a directory with a valid exp.cfg, so there the slash itself
    // has to cause the refusal. A CR is not trimmed from the profile name as it is from the values
    // in exp.cfg.
    const Case cases[] = {
        {"null author", nullptr, GAME_TITLE, profile},
        {"null title", GAME_AUTHOR, nullptr, profile},
        {"blank author", " \t ", GAME_TITLE, profile},
        {"blank title", GAME_AUTHOR, "\t\r\n", profile},
        {"author with a slash", "Quen/lorix", GAME_TITLE, profile},
        {"title with a slash", GAME_AUTHOR, "../Brakkal", profile},
        {"no activeexp", GAME_AUTHOR, GAME_TITLE, [](StoreTest& t) { t.card.write(t.inStore("ann/exp.cfg"), "name=Ann\n"); }},
        {"no exp.cfg", GAME_AUTHOR, GAME_TITLE, [](StoreTest& t) { t.card.write(t.inStore("activeexp"), "ann\n"); }},
        {"profile '.'", GAME_AUTHOR, GAME_TITLE, activeexp(".\n")},
        {"profile '..'", GAME_AUTHOR, GAME_TITLE, activeexp("..\n")},
        {"profile with a slash", GAME_AUTHOR, GAME_TITLE, activeexp("../exp/ann\n")},
        {"profile ending in CR", GAME_AUTHOR, GAME_TITLE, activeexp("ann\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins without a store. The snapshot is taken after prepare, so that it
        // includes the prepared files and a difference can only come from the start.
        std::filesystem::remove_all(card.file("exp"));
        c.prepare(*this);
        auto before = snapshot();
        events.clear();

        EXPECT_EQ(0, expInit(c.author, c.title));

        EXPECT_EQ(before, snapshot());
        EXPECT_EQ(nullptr, expSavesDir());
        // A refused start leaves the store closed, so these calls must write nothing either; the
        // second comparison covers them.
        expUnlock(1);
        EXPECT_EQ(0, expAddAchievement(1, 10, 0));
        EXPECT_EQ(0, expSetAchievementText(1, "t", "d", "english"));
        EXPECT_EQ(before, snapshot());
    }
}

TEST_F(StoreTest, StartClearsTheCallbackWhateverItsResult) {
    makeProfile();
    ASSERT_EQ(1, startGame());
    defineAll();
    // An unlock without a text goes unreported anyway. The text makes sure that the silence below
    // is due to the missing callback.
    ASSERT_EQ(1, expSetAchievementText(1, "First", "", "english"));
    expSetNotifyCallback(recordEvent);
    EXPECT_EQ(0, expInit(nullptr, GAME_TITLE));
    EXPECT_EQ(2, startGame());
    expUnlock(1);
    EXPECT_EQ(1, expIsUnlocked(1));
    // Only the login at the installation came through.
    EXPECT_EQ((std::vector<Event>{{0, 0, "Login... Ann", ""}}), events);
}
