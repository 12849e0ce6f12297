// Achievements unlocked by playing: each one reaches the store once, at the
// moment of its event, and queues its banner with its texts.
#include <cstdlib>
#include <vector>

#include "game/play.h"
#include "game/play_state.h"
#include "game/rocks.h"
#include "platform/buttons.h"
#include "platform/random.h"
#include "tests/headless/headless.h"
#include "tests/overlay/game_with_store.h"
#include "tests/support/fresh_game.h"

namespace {

class UnlockTest : public GameWithStore {
protected:
    void SetUp() override {
        GameWithStore::SetUp();
        writeProfile("german");
        registerAchievements();
        notificationQueue.clear();  // the login banner
        seedRandom(7);
        freshPlayState();
        startLevel();
        // A quiet field: 16-px rocks, none falling, no rays.
        rockWidth = 16;
        rockSize = 1;
        thunderOdds = 1 << 30;
        calmField();
        play.heroX = 160;
        play.heroY = FLOOR_Y;
    }
    void TearDown() override {
        headlessClearButtons();
        freshPlayState();
        GameWithStore::TearDown();
    }

    // Takes the rocks that came from the top since the last frame away.
    void calmField() {
        fallingRocks.clear();
        explosions.clear();
    }
    void playOneFrame(const ButtonFrame& buttons = ButtonFrame()) {
        headlessQueueButtons(buttons);
        platformReadButtons();
        playFrame();
        headlessAdvanceTicks(FRAME_MS);
    }

    void placeObjectAtHero(int32_t kind) {
        play.objectState = OBJECT_RESTING;
        play.objectKind = kind;
        play.objectX = play.heroX;
        play.objectY = play.heroY;
    }
    void givePower(int32_t kind) {
        play.powerActive = 1;
        play.objectKind = kind;
        play.powerStartTicks = platformTicks();
    }
    // A falling rock that reaches the hero in this frame's rock update.
    void dropRockOntoHero() {
        fallingRocks.push_back(Rock{play.heroX, play.heroY - 12, 1, 0});
    }
    void wall(int32_t x, int rocks) {
        for (int i = 0; i < rocks; i++) landedRocks.push_back(Rock{x, FLOOR_Y - 16 * i, 0, 0});
    }

    std::vector<int> bannerIds() const {
        std::vector<int> ids;
        for (const Notification& n : notificationQueue) ids.push_back(n.id);
        return ids;
    }

    // Unlocked in memory and on the card, and its banner carries the texts
    // of the player's language.
    void expectUnlocked(int id) {
        EXPECT_EQ(expIsUnlocked(id), 1) << id;
        EXPECT_EQ(storedUnlocked(id), 1) << id;
        for (const Notification& n : notificationQueue) {
            if (n.id != id) continue;
            EXPECT_EQ(n.points, achievementList[id - 1].points) << id;
            EXPECT_EQ(n.title, std::string(textTable.line(9 + 2 * id)).substr(0, 20)) << id;
            std::string description = textTable.line(10 + 2 * id);
            EXPECT_FALSE(n.line1.empty()) << id;
            EXPECT_EQ(description.compare(0, n.line1.size(), n.line1), 0) << id;
            return;
        }
        ADD_FAILURE() << "no banner for " << id;
    }
};

TEST_F(UnlockTest, LevelsFiveTenAndFifteen) {
    struct {
        int32_t levelBefore;
        int id;
    } cases[] = {{4, 1}, {9, 2}, {14, 3}};
    for (auto& c : cases) {
        level = c.levelBefore;
        playOneFrame();
        EXPECT_EQ(level, c.levelBefore) << "no exit, no new level";
        calmField();
        play.heroX = play.exitX;
        play.heroY = play.exitY - FALL_STEP;  // falls onto the exit's row
        playOneFrame();
        EXPECT_EQ(level, c.levelBefore + 1);
        ASSERT_EQ(bannerIds().back(), c.id);
        expectUnlocked(c.id);
        calmField();
    }
    EXPECT_EQ(bannerIds(), (std::vector<int>{1, 2, 3}));
    // The fifth level of another game: stored already, no second banner.
    level = 4;
    play.heroX = play.exitX;
    play.heroY = play.exitY - FALL_STEP;
    playOneFrame();
    EXPECT_EQ(level, 5);
    EXPECT_EQ(bannerIds().size(), 3u);
    EXPECT_EQ(storedUnlockCount(), 3);
}

TEST_F(UnlockTest, FirstObjectOfEachKindAndAllSevenKinds) {
    for (int32_t kind = HighJump; kind <= ExtraLife; kind++) {
        placeObjectAtHero(kind);
        playOneFrame();
        calmField();
        EXPECT_EQ(play.objectState, OBJECT_NONE) << "collected";
        expectUnlocked(5 + kind);
        EXPECT_EQ(expIsUnlocked(14), kind == ExtraLife ? 1 : 0) << "after kind " << kind;
        play.heroY = FLOOR_Y;
    }
    EXPECT_EQ(bannerIds(), (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 14}));
    expectUnlocked(14);
    // Kinds collected before: nothing new.
    placeObjectAtHero(HighJump);
    playOneFrame();
    EXPECT_EQ(bannerIds().size(), 8u);
    EXPECT_EQ(storedUnlockCount(), 8);
}

TEST_F(UnlockTest, SeventhLife) {
    lives = 5;
    placeObjectAtHero(ExtraLife);
    playOneFrame();
    calmField();
    EXPECT_EQ(lives, 6);
    EXPECT_EQ(bannerIds(), (std::vector<int>{12}));
    placeObjectAtHero(ExtraLife);
    playOneFrame();
    calmField();
    EXPECT_EQ(lives, 7);
    EXPECT_EQ(bannerIds(), (std::vector<int>{12, 16}));
    expectUnlocked(16);
    lives = 6;
    placeObjectAtHero(ExtraLife);
    playOneFrame();
    EXPECT_EQ(bannerIds().size(), 2u);
}

TEST_F(UnlockTest, TenthShatteredRock) {
    givePower(RockBreaker);
    for (int rock = 1; rock <= 11; rock++) {
        calmField();
        dropRockOntoHero();
        playOneFrame();
        EXPECT_EQ(play.rocksShattered, rock);
        EXPECT_EQ(expIsUnlocked(15), rock >= 10 ? 1 : 0) << "after rock " << rock;
    }
    EXPECT_EQ(lives, 3) << "shattered rocks take no life";
    EXPECT_EQ(bannerIds(), (std::vector<int>{15}));
    expectUnlocked(15);
}

TEST_F(UnlockTest, RockHitWhileFlyingOffTheHeap) {
    // Standing on a landed rock, a hit under Fly is an ordinary one.
    givePower(Fly);
    landedRocks.push_back(Rock{160, FLOOR_Y, 0, 0});
    play.heroX = 160;
    play.heroY = FLOOR_Y - 16;
    dropRockOntoHero();
    playOneFrame();
    EXPECT_EQ(lives, 2);
    EXPECT_TRUE(notificationQueue.empty());

    calmField();
    landedRocks.clear();
    givePower(Fly);
    play.heroState = Normal;
    play.heroX = 160;
    play.heroY = 100;  // in the air
    dropRockOntoHero();
    playOneFrame();
    EXPECT_EQ(lives, 1);
    EXPECT_EQ(bannerIds(), (std::vector<int>{17}));
    expectUnlocked(17);
}

// Climbing counts over the whole game: the 800th frame of it unlocks 13.
TEST_F(UnlockTest, ClimbingEightHundredFrames) {
    wall(176, 10);
    play.heroX = 160;
    play.heroY = FLOOR_Y;
    givePower(Climb);
    play.climbFrames = 798;
    ButtonFrame right = buttonsHeld({BUTTON_RIGHT});
    playOneFrame(right);
    calmField();
    EXPECT_EQ(play.climbFrames, 799);
    EXPECT_LT(play.heroY, FLOOR_Y) << "climbing up the wall";
    EXPECT_TRUE(notificationQueue.empty());
    playOneFrame(right);
    EXPECT_EQ(play.climbFrames, 800);
    EXPECT_EQ(bannerIds(), (std::vector<int>{13}));
    expectUnlocked(13);
}

// A fall of more than 71 px into a well five rocks deep unlocks 5 and then
// 4; flying out of that well later unlocks 18.
TEST_F(UnlockTest, DeepFallThenEscapeFromTheWell) {
    wall(144, 5);
    wall(176, 5);
    play.heroX = 160;
    play.heroY = FLOOR_Y - 80;
    for (int frame = 0; frame < 60 && notificationQueue.empty(); frame++) {
        playOneFrame();
        calmField();
    }
    EXPECT_EQ(play.heroY, FLOOR_Y);
    EXPECT_EQ(bannerIds(), (std::vector<int>{5, 4}));
    expectUnlocked(5);
    expectUnlocked(4);
    const int32_t wellTop = FLOOR_Y - 16 * 5;
    EXPECT_EQ(play.wellTop, wellTop);

    givePower(Fly);
    ButtonFrame jump = buttonsHeld({BUTTON_A});
    int32_t lastY = play.heroY;
    for (int frame = 0; frame < 200 && !expIsUnlocked(18); frame++) {
        lastY = play.heroY;
        playOneFrame(jump);
        calmField();
    }
    EXPECT_GT(lastY, wellTop) << "still inside the frame before";
    EXPECT_LE(play.heroY, wellTop);
    EXPECT_EQ(bannerIds(), (std::vector<int>{5, 4, 18}));
    expectUnlocked(18);
    playOneFrame(jump);
    EXPECT_EQ(bannerIds().size(), 3u) << "once only";
    EXPECT_EQ(storedUnlockCount(), 3);
}

TEST_F(UnlockTest, ShallowFallUnlocksFourAlone) {
    wall(144, 2);
    wall(176, 2);
    play.heroX = 160;
    play.heroY = FLOOR_Y - 30;
    for (int frame = 0; frame < 30; frame++) {
        playOneFrame();
        calmField();
    }
    EXPECT_EQ(play.heroY, FLOOR_Y);
    EXPECT_EQ(bannerIds(), (std::vector<int>{4}));
    expectUnlocked(4);
    EXPECT_EQ(expIsUnlocked(5), 0);
}

}  // namespace
