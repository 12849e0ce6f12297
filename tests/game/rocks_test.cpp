/*
 * Drives the rock rules one frame at a time through updateRocks and checks the shared game state
 * afterwards: the lists of falling and landed rocks, the explosions, the score and the hero's
 * fields in play. A test first fills these globals with a small scene, since the rules read
 * nothing else but the random numbers. A rock passes from fallingRocks to landedRocks, or to
 * explosions, and an emptied falling list gets a new rock at y -16. The later tests call the
 * collision helpers and wellDepth directly, which search the same lists around the hero's
 * position.
 */
#include <cstdlib>
#include <set>

#include "game/rocks.h"
#include "game_fixture.h"
#include "platform/random.h"

namespace {

using Rocks = GameTest;

// Traces one fall: 17 frames at 1 px take y from -16 to 1, because a rock at y 0 still moves
// slowly, then 51 frames at 4 px give 1 + 204 = 205. The next step would reach 209, so the rock is
// set to the floor's height instead of keeping the overshoot.
TEST_F(Rocks, NewRockSlidesInThenFallsAndLandsOnTheFloorAt208) {
    fallingRocks = {rockAt(64, -16, 1)};
    for (int i = 0; i < 17; i++) updateRocks();
    ASSERT_EQ(fallingRocks[0].y, 1) << "1 px per frame while at or above the top";
    for (int i = 0; i < 51; i++) updateRocks();
    ASSERT_EQ(fallingRocks.size(), 1u);
    EXPECT_EQ(fallingRocks[0].y, 205) << "4 px per frame after that";
    EXPECT_TRUE(landedRocks.empty());

    updateRocks();  // frame 69: 209 would be below the floor
    ASSERT_EQ(landedRocks.size(), 1u);
    EXPECT_EQ(landedRocks[0].x, 64);
    EXPECT_EQ(landedRocks[0].y, FLOOR_Y);
    EXPECT_EQ(landedRocks[0].falling, 0);
    ASSERT_EQ(fallingRocks.size(), 1u) << "a replacement starts when none is left falling";
    EXPECT_EQ(fallingRocks[0].y, -16);
    EXPECT_EQ(fallingRocks[0].falling, 1);
}

// The column count follows from the width: 10 columns of 32 px, 20 of 16 px or 40 of 8 px. The
// last column of 8-px rocks starts at 39 * 8 = 312, so a rock there ends exactly at the screen's
// edge of 320.
TEST_F(Rocks, SpawnedRocksUseEveryColumnOfTheLevelsWidth) {
    for (int width : {32, 16, 8}) {
        useRockWidth(width);
        std::set<int> columns;
        // With 40 columns, 2000 draws make a missed column extremely unlikely. The list is emptied
        // before each spawn so that index 0 is the new rock.
        for (int i = 0; i < 2000; i++) {
            fallingRocks.clear();
            spawnRock();
            const Rock& rock = fallingRocks[0];
            ASSERT_EQ(rock.x % width, 0);
            ASSERT_GE(rock.variant, 0);
            ASSERT_LT(rock.variant, 5);
            columns.insert(rock.x / width);
        }
        EXPECT_EQ(columns.size(), size_t(320 / width)) << "width " << width;
        EXPECT_EQ(*columns.rbegin(), 320 / width - 1);
    }
}

TEST_F(Rocks, StartLevelDrawsItsRandomNumbersInOrder) {
    // Leaves a level in full swing, with rocks, an explosion, a running power, an object and a
    // respawning hero, so that the checks at the end show startLevel resetting these and not
    // merely finding them empty.
    level = 4;
    fallingRocks = {rockAt(0, 0, 1)};
    landedRocks = {rockAt(0, 208)};
    explosions = {Explosion{0, 0, 3}};
    givePower(Fly);
    play.objectState = OBJECT_RESTING;
    play.heroState = Respawning;
    respawnTimer = 30;

    // Works out the expected level by making the same draws by hand, then reseeds so that
    // startLevel sees the identical sequence. The order is part of the contract: an added, dropped
    // or swapped draw shifts the values that follow it. The column must come after the size,
    // because its range of 320 / width depends on it.
    seedRandom(77);
    nextRandom();  // the background
    int size = nextRandom() % 3;
    int width = size == 0 ? 32 : size == 1 ? 16 : 8;
    int exitX = 16 * (nextRandom() % 20);
    int odds = nextRandom() % 600 + 200;
    int variant = nextRandom() % 5;
    int x = width * (nextRandom() % (320 / width));

    seedRandom(77);
    startLevel();
    EXPECT_EQ(level, 5);
    EXPECT_EQ(rockSize, size);
    EXPECT_EQ(rockWidth, width);
    EXPECT_EQ(play.exitX, exitX);
    EXPECT_EQ(play.exitY, 48);
    EXPECT_EQ(thunderOdds, odds);
    EXPECT_EQ(play.heroX, 160);
    EXPECT_EQ(play.heroY, 176);
    EXPECT_EQ(play.heroState, Normal);
    EXPECT_EQ(respawnTimer, 0);
    EXPECT_EQ(play.powerActive, 0);
    EXPECT_EQ(play.objectState, OBJECT_NONE);
    EXPECT_TRUE(landedRocks.empty());
    EXPECT_TRUE(explosions.empty());
    ASSERT_EQ(fallingRocks.size(), 1u);
    EXPECT_EQ(fallingRocks[0].variant, variant);
    EXPECT_EQ(fallingRocks[0].x, x);
    EXPECT_EQ(fallingRocks[0].y, -16);
}

// Checks ranges, not exact draws: exits lie on a 16-px grid from 0 to 19 * 16 = 304, which keeps a
// 16-px exit on the screen, and the odds run from 200 to 599 + 200 = 799. The shift ties size to
// width: 0, 1 and 2 give 32, 16 and 8.
TEST_F(Rocks, SizesAndExitsStayWithinTheirRangesOverManyLevels) {
    std::set<int> sizes;
    for (int i = 0; i < 300; i++) {
        startLevel();
        sizes.insert(rockSize);
        ASSERT_EQ(rockWidth, 32 >> rockSize);
        ASSERT_EQ(play.exitX % 16, 0);
        ASSERT_GE(play.exitX, 0);
        ASSERT_LE(play.exitX, 304);
        ASSERT_GE(thunderOdds, 200);
        ASSERT_LE(thunderOdds, 799);
    }
    EXPECT_EQ(sizes.size(), 3u);
}

// Two rocks in one column, as when a ray drops a second rock into the column
// of a new one: the rock behind waits on the one ahead while both fall, and
// lands on it afterwards.
TEST_F(Rocks, RocksInOneColumnQueueAndLandOnEachOther) {
    // The pairs start 0 or 6 px apart, yet the gap must be 16 after the first call. Holding the
    // rear rock still would not do: from -16 and -10 the front one moves to -9, a gap of 7. The
    // third pair swaps the list order, so the rock ahead must be found by height and not by index.
    const int starts[][2] = {{-16, -16}, {-16, -10}, {-10, -16}};
    for (const auto& start : starts) {
        SCOPED_TRACE(::testing::Message() << "rocks at " << start[0] << " and " << start[1]);
        landedRocks.clear();
        fallingRocks = {rockAt(96, start[0], 1), rockAt(96, start[1], 1)};
        int frames = 0;
        // The frame limit turns a rock that never lands into a failed assertion instead of an
        // endless loop. The second loop keeps counting from the same number, hence its higher
        // limit.
        while (landedRocks.empty() && frames++ < 200) {
            updateRocks();
            // The landing frame takes one rock out of the falling list, so the check for two rocks
            // and their gap must be skipped then.
            if (!landedRocks.empty()) break;
            ASSERT_EQ(fallingRocks.size(), 2u);
            ASSERT_GE(std::abs(fallingRocks[0].y - fallingRocks[1].y), 16) << "frame " << frames;
        }
        ASSERT_EQ(fallingRocks.size(), 1u) << "no replacement while the other rock falls";
        while (landedRocks.size() < 2 && frames++ < 400) updateRocks();
        ASSERT_EQ(landedRocks.size(), 2u);
        EXPECT_EQ(landedRocks[0].y, 208);
        EXPECT_EQ(landedRocks[1].y, 192);
        EXPECT_EQ(landedRocks[1].x, 96);
    }
}

// The two are just 10 px apart in height, less than the 16 px that rocks sharing a column must
// keep, and still both move their full 4 px.
TEST_F(Rocks, RocksInOtherColumnsDoNotQueue) {
    fallingRocks = {rockAt(96, 100, 1), rockAt(128, 90, 1)};
    updateRocks();
    EXPECT_EQ(fallingRocks[0].y, 104);
    EXPECT_EQ(fallingRocks[1].y, 94);
}

// A landing ends the movement for that frame. Both rocks at 206 would pass the floor with their
// next step, but the first in the list lands and the other stays at 206 until the next call. The
// rock at 100 loses two frames of falling this way, although it is nowhere near the floor.
TEST_F(Rocks, OnlyOneRockLandsInAFrameAndTheRestWait) {
    fallingRocks = {rockAt(0, 206, 1), rockAt(64, 206, 1), rockAt(128, 100, 1)};
    updateRocks();
    ASSERT_EQ(landedRocks.size(), 1u);
    EXPECT_EQ(landedRocks[0].x, 0);
    ASSERT_EQ(fallingRocks.size(), 2u);
    EXPECT_EQ(fallingRocks[0].y, 206) << "not moved in the landing frame";
    EXPECT_EQ(fallingRocks[1].y, 100);
    updateRocks();
    ASSERT_EQ(landedRocks.size(), 2u);
    EXPECT_EQ(landedRocks[1].x, 64);
    EXPECT_EQ(fallingRocks[0].y, 100);
}

TEST_F(Rocks, RockLandsOnTheHeapOnTopOfTheFirstMatchingRock) {
    useRockWidth(16);
    stackColumn(48, 3);  // tops at 208, 192, 176
    fallingRocks = {rockAt(48, 150, 1)};
    updateRocks();  // 154 reaches into the rock at 176? no: 176 - 16 = 160 > 154
    EXPECT_TRUE(fallingRocks[0].falling);
    updateRocks();  // 158
    updateRocks();  // 162: rests on the rock at 176
    // The fourth entry is the new rock: landings are appended, so the existing stack keeps its
    // order. Its y is 176 - 16 = 160, not the 162 its last step would have reached.
    ASSERT_EQ(landedRocks.size(), 4u);
    EXPECT_EQ(landedRocks[3].y, 160);
    EXPECT_EQ(landedRocks[3].falling, 0);
}

// One landing: where the hero stands and the score around it. The row at 48 is the dividing line:
// at y 49 or lower on the screen a landing adds a point, at 48 or higher up it takes one away, and
// a score of 0 stays 0.
struct LandingScoreCase {
    int heroY;
    int scoreBefore;
    int scoreAfter;
};

// A rock that would rest at the exit's height explodes instead; the landing
// score still counts, and depends on where the hero stands.
TEST_F(Rocks, ExitRowExplosionAndLandingScore) {
    const LandingScoreCase cases[] = {
        {208, 5, 6}, {49, 5, 6}, {48, 5, 4}, {10, 5, 4}, {48, 0, 0},
    };
    for (const LandingScoreCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hero y " << c.heroY << ", score " << c.scoreBefore);
        landedRocks.clear();
        explosions.clear();
        stackColumn(160, 10);  // the highest rock's top is at 64
        // One step takes the rock from 44 to 48, where its bottom edge meets the heap's top at 48
        // + 16 = 64. Meeting it exactly is enough to end the fall.
        fallingRocks = {rockAt(160, 44, 1)};
        play.heroX = 0;
        play.heroY = c.heroY;
        score = c.scoreBefore;
        updateRocks();
        EXPECT_EQ(landedRocks.size(), 10u) << "no landing at the exit row";
        ASSERT_EQ(explosions.size(), 1u);
        EXPECT_EQ(explosions[0].x, 160);
        EXPECT_EQ(explosions[0].y, 48);
        EXPECT_EQ(explosions[0].frame, 0);
        EXPECT_EQ(score, c.scoreAfter);
        ASSERT_EQ(fallingRocks.size(), 1u) << "a replacement falls";
        EXPECT_EQ(fallingRocks[0].y, -16);

        // The same score for a landing on the floor.
        fallingRocks = {rockAt(0, 205, 1)};
        score = c.scoreBefore;
        updateRocks();
        EXPECT_EQ(score, c.scoreAfter);
    }
}

// An explosion is finished once its frame reaches 6. updateRocks does not advance the frames
// itself, so the one at frame 3 survives all three calls. The first call removes nothing because
// of the landing, then the finished ones go in list order, first x 32 and then x 64.
TEST_F(Rocks, FinishedExplosionsAreRetiredOneAFrameButNotWhenARockLands) {
    explosions = {Explosion{0, 0, 3}, Explosion{32, 0, 6}, Explosion{64, 0, 7}};
    fallingRocks = {rockAt(0, 206, 1)};
    updateRocks();
    EXPECT_EQ(explosions.size(), 3u) << "a rock landed";
    updateRocks();
    ASSERT_EQ(explosions.size(), 2u);
    EXPECT_EQ(explosions[0].x, 0);
    EXPECT_EQ(explosions[1].x, 64);
    updateRocks();
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(explosions[0].x, 0);
}

TEST_F(Rocks, AFallingRockBreaksTheObjectUnlessAPowerIsActive) {
    for (bool power : {false, true}) {
        play.objectState = OBJECT_RESTING;
        play.objectKind = Climb;
        play.objectX = 80;  // the rock's column 64..95 covers part of it
        play.objectY = 208;
        play.powerActive = power;
        // From 188 the first step gives 192, whose bottom edge 208 just meets the object's top.
        // The second gives 196 and a bottom edge of 212, which is 4 px inside the object.
        fallingRocks = {rockAt(64, 188, 1)};
        updateRocks();  // 192: touches the object, no more
        EXPECT_EQ(play.objectState, OBJECT_RESTING);
        updateRocks();  // 196: reaches into it
        EXPECT_EQ(play.objectState, power ? OBJECT_RESTING : OBJECT_NONE);
        EXPECT_EQ(fallingRocks[0].y, 196) << "the rock falls on";
    }
}

// The boxes: the hero is 16 × 16, a rock rockWidth × 16. Touching is not
// overlapping; standing means exactly on top.
struct EdgeCase {
    int width;
    int heroX, heroY;
    bool overlaps, standsOn;
};

TEST_F(Rocks, CollisionEdges) {
    const int rockX = 64, rockY = 100;
    // The rows step over each edge by one pixel. At width 32 a hero at x 48 ends where the rock
    // begins and misses, at 49 he overlaps by one pixel, at 95 he still does, and at 96 he is past
    // it. Standing obeys the same horizontal limits. The narrower widths move just the right-hand
    // limit, to 80 and 72.
    const EdgeCase cases[] = {
        {32, 48, 100, false, false},  {32, 49, 100, true, false},  {32, 95, 100, true, false},
        {32, 96, 100, false, false},  {32, 70, 84, false, true},   {32, 70, 85, true, false},
        {32, 70, 115, true, false},   {32, 70, 116, false, false}, {32, 48, 84, false, false},
        {32, 49, 84, false, true},    {32, 95, 84, false, true},   {32, 96, 84, false, false},
        {16, 79, 100, true, false},   {16, 80, 100, false, false}, {16, 79, 84, false, true},
        {8, 71, 100, true, false},    {8, 72, 100, false, false},  {8, 49, 100, true, false},
        {8, 71, 84, false, true},     {8, 72, 84, false, false},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.width << " hero at " << c.heroX << ","
                                          << c.heroY);
        useRockWidth(c.width);
        // A rock far from the hero goes first in each list, so a hit must return 2. The helpers
        // give a position counted from 1, which leaves 0 free to mean that no rock was found.
        landedRocks = {rockAt(0, 208), rockAt(rockX, rockY)};
        fallingRocks = {rockAt(200, 0, 1), rockAt(rockX, rockY, 1)};
        play.heroX = c.heroX;
        play.heroY = c.heroY;
        EXPECT_EQ(landedRockAtHero(), c.overlaps ? 2 : 0);
        EXPECT_EQ(fallingRockAtHero(), c.overlaps ? 2 : 0);
        EXPECT_EQ(landedRockUnderHero(), c.standsOn ? 2 : 0);
        EXPECT_EQ(fallingRockUnderHero(), c.standsOn ? 2 : 0);
    }
}

// Both later rocks match the hero in each list, and the earlier one wins. The second list puts the
// rock at 150 before the one exactly under him at 160, so closeness plays no part.
TEST_F(Rocks, CollisionHelpersReturnTheFirstMatchInListOrder) {
    landedRocks = {rockAt(0, 208), rockAt(160, 200), rockAt(150, 200)};
    play.heroX = 160;
    play.heroY = 200;
    EXPECT_EQ(landedRockAtHero(), 2);
    landedRocks = {rockAt(0, 208), rockAt(150, 216), rockAt(160, 216)};
    EXPECT_EQ(landedRockUnderHero(), 2);
}

// One layout of rocks with the expected return value of wellDepth and the value it leaves in
// play.wellTop. The recorded top is the hero's y less 16 per rock of depth, that is, where he
// would stand on the lower wall: depth 3 from the floor gives 208 - 48 = 160.
struct WellCase {
    const char* name;
    int width;
    int heroX, heroY;
    std::vector<Rock> rocks;
    int powerActive;
    int depth;
    int wellTop;  // 0: not recorded
};

// Builds a stack from the bottom up without touching the game's lists: column(128, 3) has tops at
// 208, 192 and 176.
static std::vector<Rock> column(int x, int count, int topOfLowest = 208) {
    std::vector<Rock> rocks;
    for (int i = 0; i < count; i++) rocks.push_back(Rock{x, topOfLowest - 16 * i, 0, 0});
    return rocks;
}

// Takes the left list by value, so the appending changes a copy and columns can be chained in the
// table below.
static std::vector<Rock> operator+(std::vector<Rock> a, const std::vector<Rock>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Rocks, WellDepth) {
    // The depth is the lower of the two walls, and a screen edge counts as a wall of any height.
    // Walls are looked for beside the columns the hero covers: with 8-px rocks at x 80 those are
    // 80 and 88, so the right wall is at 96. On the heap at y 192 a column of four counts 3,
    // because its rock at 208 lies below him. A top is recorded from depth 2 upwards, and not
    // during a power.
    const WellCase cases[] = {
        {"in the air", 32, 160, 150, column(128, 5) + column(192, 5), 0, 0, 0},
        {"no rocks beside", 32, 160, 208, {}, 0, 0, 0},
        {"two walls, the lower counts", 32, 160, 208, column(128, 5) + column(192, 3), 0, 3, 160},
        {"one rock deep records nothing", 32, 160, 208, column(128, 1) + column(192, 4), 0, 1, 0},
        {"left screen edge", 32, 0, 208, column(32, 4), 0, 4, 144},
        {"left edge, nothing on the right", 32, 0, 208, {}, 0, 0, 0},
        {"right screen edge", 16, 304, 208, column(288, 6), 0, 6, 112},
        {"not at the edge: 303", 16, 303, 208, column(288, 6), 0, 0, 0},
        {"hero between columns uses his own column", 32, 170, 208, column(128, 3) + column(192, 3), 0, 3,
         160},
        {"8-px columns: the hero covers two", 8, 80, 208,
         column(72, 3) + column(88, 9) + column(96, 2), 0, 2, 176},
        {"8-px columns: rock right beside the hero's first column is not the wall", 8, 80, 208,
         column(72, 3) + column(88, 3), 0, 0, 0},
        {"on the heap: only rocks level or higher count", 32, 160, 192,
         column(160, 1) + column(128, 4) + column(192, 4), 0, 3, 144},
        {"counters stop at 20", 32, 160, 208, column(128, 25) + column(192, 30), 0, 20, 208 - 320},
        {"a power records no well", 32, 160, 208, column(128, 5) + column(192, 5), 1, 5, 0},
    };
    for (const WellCase& c : cases) {
        SCOPED_TRACE(c.name);
        useRockWidth(c.width);
        landedRocks = c.rocks;
        play.heroX = c.heroX;
        play.heroY = c.heroY;
        play.powerActive = c.powerActive;
        // wellDepth leaves the field alone when it records nothing, so a value from the previous
        // case would otherwise show up in this one.
        play.wellTop = 0;
        EXPECT_EQ(wellDepth(), c.depth);
        EXPECT_EQ(play.wellTop, c.wellTop);
    }
}

// Under RockBreaker, whatever looks for a falling rock at the hero shatters
// it instead of finding it.
TEST_F(Rocks, RockBreakerShattersTheFirstOverlappingRock) {
    givePower(RockBreaker);
    play.heroX = 100;
    play.heroY = 150;
    // Both rocks at x 96 overlap the hero. The one at 140 comes first in the list and is
    // shattered, though the one at 150 is level with him.
    fallingRocks = {rockAt(0, 0, 1), rockAt(96, 140, 1), rockAt(96, 150, 1)};
    EXPECT_EQ(fallingRockAtHero(), 0);
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(explosions[0].x, 96);
    EXPECT_EQ(explosions[0].y, 140);
    EXPECT_EQ(explosions[0].frame, 0);
    ASSERT_EQ(fallingRocks.size(), 2u) << "one rock per call";
    EXPECT_EQ(fallingRocks[1].y, 150);
    EXPECT_EQ(play.rocksShattered, 1);

    fallingRockAtHero();
    ASSERT_EQ(fallingRocks.size(), 1u);
    EXPECT_EQ(fallingRocks[0].x, 0) << "no replacement while a rock still falls";
    // Moves the last rock onto the hero, so that shattering it empties the list and the
    // replacement must appear within the same call.
    fallingRocks[0] = rockAt(96, 150, 1);
    fallingRockAtHero();
    ASSERT_EQ(fallingRocks.size(), 1u) << "a replacement once none falls";
    EXPECT_EQ(fallingRocks[0].y, -16);
    EXPECT_EQ(play.rocksShattered, 3);
    EXPECT_EQ(score, 0) << "shattering scores nothing";
}

}  // namespace
