// Achievement texts on the card: scrambled records per language, the
// default language, and the fallback when the player's language has none.
#include <cstdio>

#include "store/exp.h"
#include "store/formats.h"
#include "tests/store/store_fixture.h"

using namespace expstore;

// Stores achievement texts through expSetAchievementText and checks both the bytes on the card and
// the text the game gets back. Each language has a file of 128-byte records, and exp.lang names
// the language stored first, which serves as the default. The first group of tests works on the
// files themselves, with the profile, the start and the definitions done in that order before each
// test. The second group picks a player language per test and follows which text is used at an
// unlock or a later start.
class TextsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        makeProfile();
        ASSERT_EQ(1, startGame());
        defineAll();
    }
};

TEST_F(TextsTest, ARecordIsScrambledAfterItsId) {
    ASSERT_EQ(1, expSetAchievementText(3, "Hi", nullptr, "english"));

    std::string record = card.read(inGame("exp.desc.english"));
    // The id takes 4 bytes and the title 21, followed by the description. A null description is
    // stored like an empty one.
    ASSERT_EQ(128u, record.size());
    EXPECT_EQ(std::string("\x03\x00\x00\x00", 4), record.substr(0, 4));
    EXPECT_EQ(char('H' ^ TEXT_SCRAMBLE_MASK), record[4]);
    EXPECT_EQ(char('i' ^ TEXT_SCRAMBLE_MASK), record[5]);
    // Unused bytes are zero before scrambling, and zero XOR the mask is the mask itself, so bytes
    // 6 to 125 all show it.
    EXPECT_EQ(std::string(120, char(TEXT_SCRAMBLE_MASK)), record.substr(6, 120));
    EXPECT_EQ("english", card.read(inGame("exp.lang")));
}

TEST_F(TextsTest, ALongTitleKeepsItsFirstTwentyBytes) {
    ASSERT_EQ(1, expSetAchievementText(1, "ABCDEFGHIJKLMNOPQRSTUVWXY", "d", "english"));
    std::string record = card.read(inGame("exp.desc.english"));
    // The title field is 21 bytes long after the 4-byte id: 20 for text and one for the closing
    // zero. The letters from U on are cut off.
    std::string title = record.substr(4, 21);
    // XOR with the same mask undoes the scrambling.
    for (char& c : title) c = char(c ^ TEXT_SCRAMBLE_MASK);
    EXPECT_EQ(std::string("ABCDEFGHIJKLMNOPQRST\0", 21), title);
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRST", expAchievementTitle(1));
}

TEST_F(TextsTest, ANullLanguageIsTheDefaultOne) {
    ASSERT_EQ(1, expSetAchievementText(1, "One", "First", nullptr));
    EXPECT_EQ(128u, card.read(inGame("exp.desc.default")).size());
    // The name "default" stands in for the null both in the file name and in exp.lang.
    EXPECT_EQ("default", card.read(inGame("exp.lang")));
}

TEST_F(TextsTest, EveryLanguageHasItsFileAndTheFirstIsTheDefault) {
    // The order matters: english is stored first and so becomes the default, and storing german
    // afterwards does not change exp.lang.
    for (const char* language : {"english", "german"}) {
        for (int id = 1; id <= GAME_ACHIEVEMENTS; id++) {
            std::string title = std::string(language) + " " + std::to_string(id);
            ASSERT_EQ(1, expSetAchievementText(id, title.c_str(), "", language));
        }
    }
    EXPECT_EQ(GAME_ACHIEVEMENTS * TEXT_RECORD_SIZE, card.read(inGame("exp.desc.english")).size());
    EXPECT_EQ(GAME_ACHIEVEMENTS * TEXT_RECORD_SIZE, card.read(inGame("exp.desc.german")).size());
    EXPECT_EQ("english", card.read(inGame("exp.lang")));
    EXPECT_STREQ("german 7", expAchievementTitle(7));

    // Texts are never replaced.
    EXPECT_EQ(0, expSetAchievementText(7, "again", "", "german"));
    EXPECT_EQ(0, expSetAchievementText(7, "again", "", "english"));
    EXPECT_EQ(GAME_ACHIEVEMENTS * TEXT_RECORD_SIZE, card.read(inGame("exp.desc.english")).size());
    // Texts take the same ids as definitions, 1 to 50, so 0 and 51 are refused.
    EXPECT_EQ(0, expSetAchievementText(0, "none", "", "english"));
    EXPECT_EQ(0, expSetAchievementText(51, "none", "", "english"));
}

TEST_F(TextsTest, TextsOfTheCardAreKeptWhenTheFirstStartStoresMore) {
    // The records were lost but the texts are still there: they are read
    // before anything is added, even in the player's own language.
    ASSERT_EQ(1, expSetAchievementText(1, "One", "", "english"));
    // With exp.dat gone the next start counts as a first one and answers 1, while the text files
    // stay on the card.
    std::remove(card.file(inGame("exp.dat")).c_str());
    ASSERT_EQ(1, startGame());
    EXPECT_EQ(0, expSetAchievementText(1, "One", "", "english"));
    EXPECT_EQ(1, expSetAchievementText(2, "Two", "", "english"));
    // Two records of 128 bytes: the old text was kept, its repetition refused and the new one
    // added behind it.
    EXPECT_EQ(256u, card.read(inGame("exp.desc.english")).size());
}

// Has no SetUp of its own, because each test first writes a profile with the language it needs.
// registerGame must come after that, as its start reads the profile.
class FallbackTest : public StoreTest {
protected:
    // The game's texts in english (the default) and german.
    void registerGame() {
        ASSERT_NE(0, startGame());
        defineAll();
        for (const char* language : {"english", "german"}) {
            std::string title = std::string(language) + " title";
            // The language doubles as the description, so a reported event shows in both fields
            // which language was chosen.
            ASSERT_EQ(1, expSetAchievementText(5, title.c_str(), language, language));
        }
    }
};

TEST_F(FallbackTest, APlayerLanguageWithoutTextsFallsBackAtUnlock) {
    makeProfile("name=Ann\nlang=french\n");
    registerGame();
    expSetNotifyCallback(recordEvent);
    events.clear();
    // The first start found no texts to choose from, so the player's language still stands; it is
    // the unlock that looks for a french text and finds none.
    EXPECT_STREQ("french", expLanguage());

    expUnlock(5);

    EXPECT_EQ((std::vector<Event>{{5, 40, "english title", "english"}}), events);
    // The fallback is not just for the one event: the store's language is now the default.
    EXPECT_STREQ("english", expLanguage());
}

TEST_F(FallbackTest, APlayerLanguageWithTextsIsUsedAtUnlock) {
    makeProfile("name=Ann\nlang=german\n");
    registerGame();
    expSetNotifyCallback(recordEvent);
    events.clear();
    expUnlock(5);
    // German is not the default here, so this text can only have been chosen for the player's
    // language.
    EXPECT_EQ((std::vector<Event>{{5, 40, "german title", "german"}}), events);
    EXPECT_STREQ("german", expLanguage());
}

TEST_F(FallbackTest, ALaterStartFallsBackAtOnce) {
    makeProfile("name=Ann\nlang=french\n");
    registerGame();
    // The texts are on the card by now, so this start can see that french has none and switches
    // without waiting for an unlock.
    EXPECT_EQ(2, startGame());
    EXPECT_STREQ("english", expLanguage());
    EXPECT_STREQ("english title", expAchievementTitle(5));
}

TEST_F(FallbackTest, ALanguageLeadingOutOfTheGameDirectoryHasNoTexts) {
    makeProfile("name=Ann\nlang=../../../ann/quenlorix_brakkal2/exp.desc.german\n");
    registerGame();
    // With this directory the path would reach the german texts.
    card.makeDir(inGame("exp.desc..."));
    // Only a second start can choose among stored texts; during the first one inside registerGame
    // there were none.
    EXPECT_EQ(2, startGame());
    EXPECT_STREQ("english", expLanguage());
}
