/*
 * Checks the falling objects, the powers they give and the ray. The tests set the shared play
 * state directly, call one update function and read the state back. Random choices are checked in
 * two ways: by running many rolls and looking at the range, or by reseeding and repeating the
 * draws in the same order. The second way depends on the order and number of draws in the game
 * code.
 */
#include <set>

#include "game/objects.h"
#include "game/rocks.h"
#include "game_fixture.h"
#include "platform/random.h"
#include "tests/headless/headless.h"

namespace {

using Objects = GameTest;

TEST_F(Objects, AnObjectStartsAtRandomOnlyWithoutAPower) {
    givePower(Fly);
    for (int i = 0; i < 20000; i++) updateObject();
    EXPECT_EQ(play.objectState, OBJECT_NONE);

    play.powerActive = 0;
    std::set<int> kinds;
    for (int start = 0; start < 200; start++) {
        int frames = 0;
        play.objectState = OBJECT_NONE;
        // A start is a rare roll, so the loop waits for it. The limit on frames turns an object
        // that does not start into a failed check instead of an endless loop.
        while (play.objectState == OBJECT_NONE && frames < 100000) {
            updateObject();
            frames++;
        }
        ASSERT_EQ(play.objectState, OBJECT_FALLING);
        ASSERT_EQ(play.objectY, -16);
        // Columns are 16 pixels wide, from 0 to 19 * 16 = 304.
        ASSERT_EQ(play.objectX % 16, 0);
        ASSERT_GE(play.objectX, 0);
        ASSERT_LE(play.objectX, 304);
        kinds.insert(play.objectKind);
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(Objects, AStartDrawsOddsThenColumnThenKind) {
    unsigned seed = 0;
    // A seed whose first number starts an object.
    for (seed = 1; seed < 1000000; seed++) {
        seedRandom(seed);
        if (nextRandom() % 1000 == 0) break;
    }
    // Dropping the first number stands for the odds roll, so the next two give the column and the
    // kind. Seeding again lets updateObject draw the same three numbers.
    seedRandom(seed);
    nextRandom();
    int x = 16 * (nextRandom() % 20);
    int kind = nextRandom() % 7 + 1;
    seedRandom(seed);
    updateObject();
    EXPECT_EQ(play.objectState, OBJECT_FALLING);
    EXPECT_EQ(play.objectX, x);
    EXPECT_EQ(play.objectKind, kind);
}

TEST_F(Objects, AFallingObjectComesToRestOnTheFloorOrTheHeap) {
    play.objectState = OBJECT_FALLING;
    play.objectX = 32;
    play.objectY = -16;
    // One pixel a frame takes the object from -16 to 207 in 223 updates. The next one reaches the
    // floor at 208 and brings it to rest.
    for (int i = 0; i < 223; i++) updateObject();
    EXPECT_EQ(play.objectY, 207);
    EXPECT_EQ(play.objectState, OBJECT_FALLING);
    updateObject();
    EXPECT_EQ(play.objectY, 208);
    EXPECT_EQ(play.objectState, OBJECT_RESTING);
    updateObject();
    EXPECT_EQ(play.objectY, 208) << "a resting object stays put";

    // On the heap: every rock it reaches into lifts it, in list order.
    useRockWidth(16);
    landedRocks = {rockAt(40, 208), rockAt(40, 192), rockAt(24, 208)};
    play.objectState = OBJECT_FALLING;
    play.objectY = 176;
    updateObject();  // 177 reaches into the rock at 192
    EXPECT_EQ(play.objectY, 176);
    EXPECT_EQ(play.objectState, OBJECT_RESTING);
}

struct TouchCase {
    int heroX, heroY;
    int touches;
};

// Both boxes are 16 pixels wide and high, so a distance of 15 touches and 16 does not. With the
// object at 100, the hero touches from 85 to 115.
TEST_F(Objects, HeroTouchesObjectOnlyWhenTheBoxesOverlap) {
    const TouchCase cases[] = {{100, 100, 1}, {84, 100, 0}, {85, 100, 1}, {115, 100, 1},
                               {116, 100, 0}, {100, 84, 0}, {100, 85, 1}, {100, 116, 0}};
    play.objectX = 100;
    play.objectY = 100;
    for (int state : {OBJECT_FALLING, OBJECT_RESTING, OBJECT_NONE}) {
        play.objectState = state;
        for (const TouchCase& c : cases) {
            play.heroX = c.heroX;
            play.heroY = c.heroY;
            EXPECT_EQ(heroTouchesObject(), state == OBJECT_NONE ? 0 : c.touches)
                << "state " << state << " hero " << c.heroX << "," << c.heroY;
        }
    }
}

TEST_F(Objects, CollectingStartsThePowerAndRemembersTheKind) {
    for (int kind = HighJump; kind <= Climb; kind++) {
        play.objectKind = kind;
        play.objectState = OBJECT_RESTING;
        // A different time for each kind shows that the start time is set anew at each pickup.
        headlessSetTicks(5000 + kind);
        collectObject();
        EXPECT_EQ(play.powerActive, 1);
        EXPECT_EQ(play.objectState, OBJECT_NONE);
        EXPECT_EQ(play.powerStartTicks, 5000u + kind);
        EXPECT_EQ(play.collected[kind - 1], 1);
        EXPECT_EQ(lives, 3);
        EXPECT_EQ(allCollected(), 0);
    }
    play.objectKind = ExtraLife;
    collectObject();
    EXPECT_EQ(play.powerActive, 0) << "an extra life is no power";
    EXPECT_EQ(lives, 4);
    EXPECT_EQ(allCollected(), 1);
    resetCollected();
    EXPECT_EQ(allCollected(), 0);
}

TEST_F(Objects, TheRayShowsForTwelveFramesAndDropsOneOrTwoRocks) {
    thunderOdds = 1;  // strikes in every roll
    int twice = 0;
    for (unsigned seed = 1; seed <= 40; seed++) {
        // Repeats the draws of rollRay: the odds, the column from 50 to 249, two numbers not used
        // here, and the one that adds a second rock in one case out of four.
        seedRandom(seed);
        nextRandom();
        int x = nextRandom() % 200 + 50;
        nextRandom();
        nextRandom();
        bool second = (nextRandom() & 3) == 0;
        fallingRocks.clear();
        seedRandom(seed);
        rollRay();
        EXPECT_EQ(rayFrames, 12);
        EXPECT_EQ(rayX, x);
        EXPECT_EQ(fallingRocks.size(), second ? 2u : 1u) << "seed " << seed;
        twice += second;
    }
    EXPECT_GT(twice, 0);
    EXPECT_LT(twice, 40);

    thunderOdds = 200;
    int strikes = 0;
    for (int i = 0; i < 20000; i++) {
        // A 12 left from an earlier strike would be counted again. At odds of 200, about 100
        // strikes are expected in 20000 rolls, so the limits leave wide room.
        rayFrames = 0;
        rollRay();
        strikes += rayFrames == 12;
    }
    EXPECT_GT(strikes, 50);
    EXPECT_LT(strikes, 200);
}

}  // namespace
