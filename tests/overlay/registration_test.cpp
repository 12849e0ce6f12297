// Start-up registration: the game's files in the store on a first start, the
// login banner, and the choice of the game's own language.
#include "tests/headless/headless.h"
#include "tests/overlay/game_with_store.h"

namespace {

class RegistrationTest : public GameWithStore {
protected:
    // What a first start leaves in the game's directory.
    void expectFirstStartFiles() {
        std::string records = stored("exp.dat");
        ASSERT_EQ(records.size(), GAME_ACHIEVEMENTS * expstore::ACHIEVEMENT_RECORD_SIZE);
        for (const AchievementDefinition& a : achievementList) {
            size_t at = size_t(a.id - 1) * expstore::ACHIEVEMENT_RECORD_SIZE;
            EXPECT_EQ(readInt(records, at), a.id);
            EXPECT_EQ(readInt(records, at + 4), a.points) << "points of " << a.id;
            EXPECT_EQ(readInt(records, at + 8), a.flag) << "flag of " << a.id;
            EXPECT_EQ(readInt(records, at + 12), 0) << "locked at first";
        }
        ASSERT_GT(textTable.languageCount(), 0);
        for (int i = 0; i < textTable.languageCount(); i++) {
            std::string name = textTable.languageName(i);
            std::string file = name.empty() ? "exp.desc.default" : "exp.desc." + name;
            EXPECT_EQ(stored(file).size(), GAME_ACHIEVEMENTS * expstore::TEXT_RECORD_SIZE) << file;
        }
        for (const AchievementDefinition& a : achievementList) {
            char icon[16];
            snprintf(icon, sizeof icon, "%03d", a.id);
            ASSERT_TRUE(isStored(icon)) << icon;
            EXPECT_EQ(stored(icon), gameDir.read(a.icon)) << icon;
        }
        EXPECT_EQ(stored("exp.icon"), gameDir.read("data/exp.icon.bmp"));
        ASSERT_FALSE(stored("exp.icon").empty());
    }

    void expectLoginBannerFirst() {
        ASSERT_FALSE(notificationQueue.empty());
        const Notification& login = notificationQueue[0];
        EXPECT_EQ(login.id, 0);
        EXPECT_EQ(login.title, "Login... Ann");
        EXPECT_EQ(login.line1, "");
        EXPECT_EQ(login.closeEnd, 2650u);
    }
};

TEST_F(RegistrationTest, FirstStartInThePlayersLanguage) {
    int german = languageIndex("german");
    ASSERT_GE(german, 0) << "the game has a German language file";
    writeProfile("german");
    registerAchievements();
    expectFirstStartFiles();
    expectLoginBannerFirst();
    EXPECT_EQ(notificationQueue.size(), 1u);
    EXPECT_EQ(textTable.currentLanguage(), german);
    EXPECT_STREQ(expLanguage(), "german");
    EXPECT_STRNE(textTable.line(1), "");
}

TEST_F(RegistrationTest, UnknownLanguageKeepsTheFirstLanguageFile) {
    writeProfile("klingon");
    registerAchievements();
    expectFirstStartFiles();
    expectLoginBannerFirst();
    EXPECT_EQ(textTable.currentLanguage(), 0);
    EXPECT_STRNE(textTable.line(1), "");
}

// The banners of an unlock come in the player's language too.
TEST_F(RegistrationTest, UnlockBannerSpeaksThePlayersLanguage) {
    int german = languageIndex("german");
    ASSERT_GE(german, 0);
    writeProfile("german");
    registerAchievements();
    notificationQueue.clear();
    expUnlock(1);
    ASSERT_EQ(notificationQueue.size(), 1u);
    std::string title = textTable.line(11), description = textTable.line(12);
    EXPECT_EQ(notificationQueue[0].title, title.substr(0, 20));
    EXPECT_EQ(notificationQueue[0].id, 1);
    EXPECT_EQ(notificationQueue[0].points, 20);
    EXPECT_FALSE(notificationQueue[0].line1.empty());
    EXPECT_EQ(description.compare(0, notificationQueue[0].line1.size(), notificationQueue[0].line1), 0);
}

// Without a profile the store stays closed: nothing is written, no banner
// comes, and the game still has its texts and its overlay.
TEST_F(RegistrationTest, WithoutAProfileTheGameRunsWithoutTheStore) {
    registerAchievements();
    EXPECT_FALSE(card.exists("exp"));
    EXPECT_TRUE(notificationQueue.empty());
    EXPECT_EQ(textTable.currentLanguage(), 0);
    EXPECT_STRNE(textTable.line(1), "");
    expUnlock(1);
    EXPECT_TRUE(notificationQueue.empty());
    // The overlay was set up all the same.
    overlayNotify(0, 0, "Login... Ann", "");
    overlayDraw();
    headlessSetTicks(1000 + 400);
    overlayDraw();
    EXPECT_FALSE(pixelAt(screen, 100, 220) == (Rgb{0, 0, 0}));
}

}  // namespace
