// Icons: the size rule and byte-for-byte copies.
#include <cstdio>

#include "store/exp.h"
#include "tests/support/failing_files.h"
#include "tests/store/store_fixture.h"

using namespace expstore;

// Checks which BMP files the store takes as icons and what it then leaves on the card. The fixture
// makes a profile and starts the game before each test, since icons are stored in the running
// game's directory. Tests write a source file under data/, hand its path to the store and compare
// the stored copy with the source byte by byte.
class IconsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        makeProfile();
        ASSERT_EQ(1, startGame());
    }
    std::string icon(const std::string& name, int32_t width, int32_t height, const std::string& payload = "p") {
        card.write("data/" + name, bmpBytes(width, height, payload));
        return card.file("data/" + name);
    }
};

TEST_F(IconsTest, AchievementIconsAreCopiedUnderTheirId) {
    struct Case {
        int id;
        const char* name;
    } cases[] = {{7, "007"}, {12, "012"}, {50, "050"}};
    for (const Case& c : cases) {
        // Filling each payload with its own id makes the files differ, so a copy stored under the
        // wrong name is noticed.
        std::string source = icon("exp" + std::to_string(c.id) + ".bmp", 24, 24, std::string(1700, char(c.id)));
        EXPECT_EQ(1, expSetAchievementIcon(c.id, source.c_str()));
        EXPECT_EQ(card.read("data/exp" + std::to_string(c.id) + ".bmp"), card.read(inGame(c.name)));
    }
}

TEST_F(IconsTest, EitherSideOfTwentyFourWillDo) {
    struct Case {
        int32_t width, height;
        // Serves both as the expected return value and, as a bool, as whether the file exists. The
        // sign matters: 24 x -24 passes by its width, while 32 x -24 is refused because -24 is not
        // 24.
        int accepted;
    } cases[] = {{24, 24, 1}, {24, 48, 1}, {48, 24, 1}, {32, 32, 0}, {24, -24, 1}, {32, -24, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Both copies go first, or those from 48 x 24 would still be there when 32 x 32 is
        // refused.
        std::remove(card.file(inGame("009")).c_str());
        std::remove(card.file(inGame("exp.icon")).c_str());
        std::string source = icon("sized.bmp", c.width, c.height);
        EXPECT_EQ(c.accepted, expSetAchievementIcon(9, source.c_str()));
        EXPECT_EQ(c.accepted, expSetGameIcon(source.c_str()));
        EXPECT_EQ(bool(c.accepted), card.exists(inGame("009")));
        EXPECT_EQ(bool(c.accepted), card.exists(inGame("exp.icon")));
    }
}

TEST_F(IconsTest, RefusedIconsWriteNothing) {
    std::string missing = card.file("data/none.bmp");
    // Twenty bytes end in the middle of the width field, so the size cannot be read although the
    // full file would fit.
    card.write("data/short.bmp", bmpBytes(24, 24).substr(0, 20));
    std::string shortFile = card.file("data/short.bmp");
    std::string fitting = icon("ok.bmp", 24, 24);
    // Taken after the sources are written, because they lie on the same card.
    auto before = snapshot();

    EXPECT_EQ(0, expSetAchievementIcon(1, missing.c_str()));
    EXPECT_EQ(0, expSetGameIcon(missing.c_str()));
    EXPECT_EQ(0, expSetAchievementIcon(1, shortFile.c_str()));
    EXPECT_EQ(0, expSetAchievementIcon(1, card.file("data").c_str()));
    EXPECT_EQ(0, expSetAchievementIcon(1, nullptr));
    // Ids run from 1 to 50. The source is a fitting one, so only the id can be the cause here and
    // in the next call.
    EXPECT_EQ(0, expSetAchievementIcon(0, fitting.c_str()));
    EXPECT_EQ(0, expSetAchievementIcon(51, fitting.c_str()));
    // Unlike an achievement's icon, a null game icon counts as success, yet it changes nothing on
    // the card.
    EXPECT_EQ(1, expSetGameIcon(nullptr));

    EXPECT_EQ(before, snapshot());
}

TEST_F(IconsTest, ASecondIconReplacesTheFirst) {
    ASSERT_EQ(1, expSetGameIcon(icon("a.bmp", 24, 24, "first").c_str()));
    ASSERT_EQ(1, expSetGameIcon(icon("b.bmp", 24, 24, "second").c_str()));
    EXPECT_EQ(card.read("data/b.bmp"), card.read(inGame("exp.icon")));
    // "secone" has the length of "second" and differs only in its last byte, so comparing sizes or
    // beginnings would miss the change.
    ASSERT_EQ(1, expSetGameIcon(icon("c.bmp", 24, 24, "secone").c_str()));
    EXPECT_EQ(card.read("data/c.bmp"), card.read(inGame("exp.icon")));
}

TEST_F(IconsTest, AnUnchangedIconIsNotWrittenAgain) {
    std::string source = icon("exp01.bmp", 24, 24, std::string(3000, 'x'));
    ASSERT_EQ(1, expSetAchievementIcon(1, source.c_str()));
    // Also sets the operation count back to zero, so only the second call is counted.
    fileClearFault();
    EXPECT_EQ(1, expSetAchievementIcon(1, source.c_str()));
    EXPECT_EQ(0, fileOperationCount(FILE_ANY_CHANGE));
    EXPECT_EQ(card.read("data/exp01.bmp"), card.read(inGame("001")));
}
