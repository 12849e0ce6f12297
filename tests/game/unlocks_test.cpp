// The achievements that play unlocks, observed through a store of our own.
#include <filesystem>
#include <memory>
#include <vector>

#include "game/achievements.h"
#include "game/objects.h"
#include "game/rocks.h"
#include "game_fixture.h"
#include "store/exp.h"

namespace {

// Ids in the order they were reported, so the tests check the sequence as well as the set. It is a
// global because the callback is a plain function with no object to write to.
std::vector<int> unlocked;

void recordUnlock(int id, int, const char*, const char*) {
    if (id != 0) unlocked.push_back(id);  // 0 is the login
}

// Gives each test its own copy of the prepared store, so an achievement unlocked in one test can
// still be unlocked in the next.
class Unlocks : public GameTest {
protected:
    // A store with the game's achievements defined and none unlocked, made
    // once and copied for every fresh start (defining them is slow).
    static ScratchDir* pristine;
    std::unique_ptr<ScratchDir> card;

    static void SetUpTestSuite() {
        pristine = new ScratchDir;
        expSetStoreRoot((pristine->path() + "/exp/").c_str());
        ASSERT_TRUE(expCreateProfile("tester", "Tester", "english"));
        ASSERT_NE(expInit(GAME_AUTHOR, GAME_TITLE), 0);
        for (const AchievementDefinition& a : achievementList) {
            expAddAchievement(a.id, a.points, a.flag);
            expSetAchievementText(a.id, "title", "description", "english");
        }
        expInit(nullptr, nullptr);
    }

    static void TearDownTestSuite() {
        delete pristine;
        pristine = nullptr;
    }

    void SetUp() override {
        GameTest::SetUp();
        freshStore();
    }

    void TearDown() override {
        // Detaches the callback and points the store back at its usual place while the scratch
        // folder still exists, since card is destroyed after TearDown.
        expSetNotifyCallback(nullptr);
        expSetStoreRoot("/mnt/sd/exp/");
        expInit(nullptr, nullptr);
        GameTest::TearDown();
    }

    void freshStore() {
        card.reset(new ScratchDir);
        std::filesystem::copy(pristine->path(), card->path(), std::filesystem::copy_options::recursive);
        expSetStoreRoot((card->path() + "/exp/").c_str());
        ASSERT_EQ(expInit(GAME_AUTHOR, GAME_TITLE), 2);
        expSetNotifyCallback(recordUnlock);
        // Cleared last, so that nothing reported while the store was being opened counts as
        // unlocked by play.
        unlocked.clear();
    }
};

ScratchDir* Unlocks::pristine = nullptr;

using Ids = std::vector<int>;

TEST_F(Unlocks, LevelsFiveTenAndFifteen) {
    const struct {
        int levelBefore;
        Ids ids;
    } cases[] = {{3, {}}, {4, {1}}, {5, {}}, {9, {2}}, {14, {3}}, {15, {}}, {29, {}}};
    // startLevel raises the level first, so 4 leads to level 5 and id 1. The store is fresh in
    // each case, so the empty results for 5 and 15 show that passing a mark is not enough: the
    // level must be hit exactly.
    for (const auto& c : cases) {
        freshStore();
        level = c.levelBefore;
        startLevel();
        EXPECT_EQ(unlocked, c.ids) << "level " << level;
    }
}

// The hero falls into a well between two columns and lands on the floor.
TEST_F(Unlocks, DeepFallsIntoDeepWells) {
    // The distances come from the floor at 208: from 138 it is 70 px plus the extra 2. The first
    // two rows place the limit for id 5 between 70 and 72 px, and the fourth and fifth place that
    // of id 4 between 22 and 24. Id 5 also needs walls of five rocks, id 4 walls of two.
    const struct {
        int fallFrom;  // hero y where the fall starts
        int walls;     // rocks in each column beside him
        Ids ids;
    } cases[] = {
        // The frame that stops him on the floor counts 2 px more.
        {138, 5, {5, 4}},  // counted 72 px
        {140, 5, {4}},     // 70 px
        {138, 4, {4}},     // the well is too shallow for the long fall
        {186, 2, {4}},     // 24 px
        {188, 5, {}},      // 22 px
        {186, 1, {}},      // one rock is no well
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.fallFrom << ", " << c.walls << " rocks");
        freshStore();
        landedRocks.clear();
        stackColumn(128, c.walls);
        stackColumn(192, c.walls);
        play.heroX = 160;
        play.heroY = c.fallFrom;
        play.fallDistance = 0;
        // 60 frames are enough for the longest of these falls, which the check on the hero's final
        // height confirms.
        for (int i = 0; i < 60; i++) frame();
        EXPECT_EQ(play.heroY, FLOOR_Y);
        EXPECT_EQ(unlocked, c.ids);
    }
}

TEST_F(Unlocks, EachKindOnItsFirstPickUpAndAllSevenTogether) {
    // Six lives, so that the extra life collected last also makes seven.
    lives = 6;
    for (int kind = HighJump; kind <= ExtraLife; kind++) {
        play.objectState = OBJECT_RESTING;
        play.objectKind = kind;
        play.objectX = play.heroX;
        play.objectY = play.heroY;
        play.powerActive = 0;
        // Empties the list but keeps the store: the achievement for all seven kinds needs the
        // earlier pick-ups to stay on record.
        unlocked.clear();
        frame();
        // Kinds run from 1 to 7, so their ids are 6 to 12.
        Ids expected = {5 + kind};
        if (kind == ExtraLife) expected = {12, 16, 14};  // the seventh life, then all seven kinds
        EXPECT_EQ(unlocked, expected) << "kind " << kind;
    }
}

TEST_F(Unlocks, AnExtraLifeUnlocksOnlyWhenItMakesExactlySeven) {
    for (int before : {5, 6, 7, 20}) {
        freshStore();
        lives = before;
        play.objectKind = ExtraLife;
        collectObject();
        EXPECT_EQ(lives, before + 1);
        EXPECT_EQ(unlocked, before == 6 ? Ids({12, 16}) : Ids({12})) << before << " lives";
    }
}

TEST_F(Unlocks, ClimbingFor800Frames) {
    stackColumn(192, 10);
    givePower(Climb);
    play.heroX = 176;
    // Starts three frames short of 800. At x 176 the hero's right edge touches the column at 192,
    // so holding right makes him climb, and each frame adds one.
    play.climbFrames = 797;
    frame({BUTTON_RIGHT});
    frame({BUTTON_RIGHT});
    EXPECT_EQ(play.climbFrames, 799);
    EXPECT_TRUE(unlocked.empty());
    frame({BUTTON_RIGHT});
    EXPECT_EQ(unlocked, Ids({13}));
}

TEST_F(Unlocks, TheTenthShatteredRockOfTheGame) {
    givePower(RockBreaker);
    for (int rock = 1; rock <= 10; rock++) {
        // Overwrites the replacement that came after the last shattered rock, so there is one rock
        // within reach in each round.
        fallingRocks = {rockAt(160, 190, 1)};
        frame();
        EXPECT_EQ(play.rocksShattered, rock);
        EXPECT_EQ(unlocked, rock < 10 ? Ids() : Ids({15})) << "rock " << rock;
        // Shows that the rock was broken before it could hit him.
        ASSERT_EQ(lives, 3);
    }
}

TEST_F(Unlocks, HitWhileFlyingAndNotStandingOnTheHeap) {
    const struct {
        const char* name;
        int power;
        int heroY;
        bool onHeap;
        Ids ids;
    } cases[] = {
        {"flying in the air", Fly, 100, false, {17}},
        {"Fly power on the floor", Fly, FLOOR_Y, false, {17}},
        {"Fly power standing on the heap", Fly, 192, true, {}},
        {"no Fly power", Climb, 100, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshStore();
        givePower(c.power);
        landedRocks.clear();
        // The rock's top at 208 is exactly under a hero at 192. The floor, by contrast, does not
        // count as standing on the heap, as the second case shows.
        if (c.onHeap) landedRocks = {rockAt(160, FLOOR_Y)};
        play.heroState = Normal;
        play.heroX = 160;
        play.heroY = c.heroY;
        // Starts 14 px above the hero, so the two already overlap by 2 px and the hit comes in the
        // very next frame.
        fallingRocks = {rockAt(160, c.heroY - 14, 1)};
        frame();
        EXPECT_EQ(lives, 2);
        EXPECT_EQ(unlocked, c.ids);
        // freshStore resets the store but not the game, so the lost life must be given back for
        // the next case.
        lives = 3;
    }
}

TEST_F(Unlocks, ClimbingOutOfTheRecordedWell) {
    // A smaller y is higher up: at 160 the hero is still 10 px below the recorded top, and at 150
    // he has reached it. Both times a rock lies exactly 16 px below his y, so he stands and does
    // not fall during the frame.
    play.wellTop = 150;
    play.heroY = 160;
    play.heroX = 100;
    landedRocks = {rockAt(96, 176)};
    frame();
    EXPECT_TRUE(unlocked.empty());
    play.heroY = 150;
    landedRocks = {rockAt(96, 166)};
    frame();
    EXPECT_EQ(unlocked, Ids({18}));
}

TEST_F(Unlocks, AClosedStoreUnlocksNothingAndPlayGoesOn) {
    // Points to a folder without a store, so expInit returns 0. The steps that follow are ones
    // that unlock ids 1, 12 and 16 in the tests above.
    expSetStoreRoot((card->path() + "/nowhere/").c_str());
    EXPECT_EQ(expInit(GAME_AUTHOR, GAME_TITLE), 0);
    level = 4;
    startLevel();
    play.objectKind = ExtraLife;
    lives = 6;
    collectObject();
    EXPECT_EQ(level, 5);
    EXPECT_EQ(lives, 7);
    EXPECT_TRUE(unlocked.empty());
}

}  // namespace
