// What a screen reads to list the game's achievements: the records in the
// store's order, their flags, the texts in the player's language and the
// icons' bytes, all without a change to the card.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "store/exp.h"
#include "tests/store/child_process.h"
#include "tests/store/store_fixture.h"
#include "tests/support/failing_files.h"

using namespace expstore;

namespace {

// An icon as the store gives it, read into room for `capacity` bytes:
// empty for none.
std::string readIcon(int id, size_t capacity) {
    std::string bytes(capacity, '?');
    bytes.resize(expReadAchievementIcon(id, &bytes[0], capacity));
    return bytes;
}

class BrowseTest : public StoreTest {
protected:
    // The game registered with texts in english (the default) and german,
    // german last, as the game's own start-up leaves them.
    void registerGame(const std::string& config) {
        makeProfile(config);
        ASSERT_NE(0, startGame());
        // As the game does: each file reaches the card once.
        expBeginChanges();
        defineAll();
        for (const char* language : {"english", "german"}) {
            for (int id = 1; id <= GAME_ACHIEVEMENTS; id++) {
                std::string title = std::string(language) + " " + std::to_string(id);
                ASSERT_EQ(1, expSetAchievementText(id, title.c_str(), "text", language));
            }
        }
        expCommitChanges();
    }
};

TEST_F(BrowseTest, AClosedStoreListsNothingAndReadsNothing) {
    // No profile: the store stays closed.
    ASSERT_EQ(0, startGame());
    fileClearFault();
    expLoadPlayerTexts();

    EXPECT_EQ(0, expIsOpen());
    EXPECT_EQ(0, expAchievementCount());
    EXPECT_EQ(0, expAchievementIdAt(0));
    char bytes[16] = "left over";
    EXPECT_EQ(0u, expReadAchievementIcon(1, bytes, sizeof bytes));
    EXPECT_STREQ("left over", bytes);
    // Not even the working directory is looked into for texts or icons.
    EXPECT_EQ(0, fileOperationCount());
}

TEST_F(BrowseTest, RecordsComeInTheStoresOrderWithTheirFlags) {
    registerGame("name=Ann\nlang=english\n");
    EXPECT_EQ(1, expIsOpen());
    ASSERT_EQ(GAME_ACHIEVEMENTS, expAchievementCount());
    for (int i = 0; i < GAME_ACHIEVEMENTS; i++) {
        const Definition& d = GAME_DEFINITIONS[size_t(i)];
        EXPECT_EQ(d.id, expAchievementIdAt(i));
        EXPECT_EQ(d.flag, expAchievementFlag(d.id)) << d.id;
    }
    EXPECT_EQ(0, expAchievementIdAt(-1));
    EXPECT_EQ(0, expAchievementIdAt(GAME_ACHIEVEMENTS));
    EXPECT_EQ(0, expAchievementFlag(19));
}

TEST_F(BrowseTest, ADamagedCardIsListedAsItStandsAndTheFirstRecordCounts) {
    makeProfile();
    card.write(inGame("exp.dat"), int32Bytes({5, 10, 0, 1, /**/ 0, 7, 1, 0, /**/ 5, 99, 1, 0, /**/ 2, 20, 1, 1}));
    ASSERT_EQ(2, startGame());

    ASSERT_EQ(4, expAchievementCount());
    const int ids[] = {5, 0, 5, 2};
    for (int i = 0; i < 4; i++) EXPECT_EQ(ids[i], expAchievementIdAt(i)) << i;
    EXPECT_EQ(0, expAchievementFlag(5));
    EXPECT_EQ(1, expAchievementFlag(2));
}

struct LanguageCase {
    const char* config;
    const char* title;  // of achievement 7 after the load
};

// The texts follow the player, not the language stored last; a player whose
// language has no texts sees the game's default one, as the banners do.
TEST_F(BrowseTest, TextsComeInThePlayersLanguageOrTheDefaultOne) {
    const LanguageCase cases[] = {
        {"name=Ann\nlang=english\n", "english 7"},
        {"name=Ann\nlang=german\n", "german 7"},
        {"name=Ann\nlang=french\n", "english 7"},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.config);
        restoreStore({});
        registerGame(c.config);
        ASSERT_STREQ("german 7", expAchievementTitle(7));
        auto before = snapshot();

        expLoadPlayerTexts();

        EXPECT_STREQ(c.title, expAchievementTitle(7));
        EXPECT_STREQ("text", expAchievementDescription(7));
        EXPECT_EQ(before, snapshot());
    }
}

TEST_F(BrowseTest, IconsAreReadAsTheStoreKeepsThemAndOnlyThose) {
    registerGame("name=Ann\nlang=english\n");
    std::string icon = bmpBytes(24, 24, std::string(1728, '\x33'));
    card.write("icon.bmp", icon);
    ASSERT_EQ(1, expSetAchievementIcon(7, card.file("icon.bmp").c_str()));
    card.write(inGame("012"), std::string(5000, 'x'));
    card.makeDir(inGame("013"));
    ASSERT_EQ(0, mkfifo(card.file(inGame("014")).c_str(), 0644));
    ASSERT_EQ(0, symlink(card.file(inGame("007")).c_str(), card.file(inGame("015")).c_str()));
    auto before = snapshot();

    EXPECT_EQ(icon, readIcon(7, 4096));
    // The capacity is the limit: an icon that fills it is read, a larger one not.
    EXPECT_EQ(icon, readIcon(7, icon.size()));
    EXPECT_EQ("", readIcon(7, icon.size() - 1));

    struct Refused {
        int id;
        const char* why;
    };
    const Refused refused[] = {
        {8, "no icon on the card"},
        {12, "larger than the limit"},
        {13, "a directory where the icon should be"},
        {14, "a FIFO: nothing waits on it"},
        {15, "a link, even to a good icon: the card's links are not followed"},
        {0, "no such id"},
        {51, "no such id"},
    };
    EXPECT_EQ(CHILD_PASSED, runInChild([&] {
                  for (const Refused& r : refused) {
                      EXPECT_EQ("", readIcon(r.id, 4096)) << r.why;
                  }
              }));
    EXPECT_EQ(before, snapshot());
}

}  // namespace
