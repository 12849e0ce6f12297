/*
 * Runs the play screen frame by frame and checks movement, powers, lost lives, the exit and
 * pausing. A test places the hero, rocks and objects in the shared play state, feeds held buttons
 * to a frame and compares exact positions afterwards. Many expected numbers therefore depend on
 * the order of steps within a frame, such as rocks moving before the hero. The last test plays
 * thousands of frames twice to show that the seed and the buttons decide the game.
 */
#include <algorithm>

#include "game/game_flow.h"
#include "game/objects.h"
#include "game/rocks.h"
#include "game_fixture.h"
#include "game/highscores.h"
#include "platform/random.h"
#include "tests/headless/headless.h"
#include "tests/support/fresh_game.h"

namespace {

using Play = GameTest;

struct JumpCase {
    int power;  // 0: none
    int peakY;
    int framesToLand;
};

// A normal jump climbs 2 pixels a frame for nine frames, from 208 to 190, and falls back at 2 a
// frame in another nine, 18 in all. HighJump climbs 4 a frame to 172, so the fall takes 18 frames
// and the whole jump 27.
TEST_F(Play, AJumpRisesNineFramesAndFallsBack) {
    const JumpCase cases[] = {{0, 190, 18}, {HighJump, 172, 27}, {RunSpeed, 190, 18}};
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "power " << c.power);
        play.powerActive = 0;
        if (c.power) givePower(c.power);
        play.heroY = FLOOR_Y;
        play.jumpFrames = 0;
        frame({BUTTON_A});
        // The count starts at 1 because the frame that takes off already moves him.
        int peak = play.heroY, frames = 1;
        while (play.heroY != FLOOR_Y && frames < 100) {
            frame();
            peak = std::min(peak, play.heroY);
            frames++;
        }
        EXPECT_EQ(peak, c.peakY);
        EXPECT_EQ(frames, c.framesToLand);
        EXPECT_EQ(play.fallDistance, FLOOR_Y - c.peakY) << "counted while falling";
        // He reaches the floor height exactly at the end of the frame before, which does not yet
        // count as landing. This frame takes him below it, puts him back and clears the distance.
        frame();  // below the floor, so he lands
        EXPECT_EQ(play.heroY, FLOOR_Y);
        EXPECT_EQ(play.fallDistance, 0) << "a landing clears the fall";
    }
}

TEST_F(Play, AJumpStartsOnlyFromFirmGroundAndNotWhileRising) {
    // In the air: no jump.
    play.heroY = 100;
    frame({BUTTON_B});
    EXPECT_EQ(play.heroY, 102);
    EXPECT_EQ(play.jumpFrames, 0);

    // On a landed rock.
    play.heroY = 100;
    // The hero is 16 pixels high, so at 100 he stands exactly on a rock whose top is 116. The
    // take-off frame uses the first of the nine rising frames, which leaves 98 and 8.
    landedRocks = {rockAt(160, 116)};
    frame({BUTTON_X});
    EXPECT_EQ(play.heroY, 98);
    EXPECT_EQ(play.jumpFrames, 8);

    // Holding the button while rising does not restart the jump.
    frame({BUTTON_Y});
    EXPECT_EQ(play.jumpFrames, 7);

    // Exactly on top of a rock that is still falling, slowly at the top.
    landedRocks.clear();
    play.jumpFrames = 0;
    play.heroY = -17;
    // The hero's feet are at -17 + 16 = -1, and the rock gets there only after its own move. The
    // jump is possible because rocks move before the hero's ground is checked.
    fallingRocks = {rockAt(160, -2, 1)};  // moves to -1 first
    frame({BUTTON_A});
    EXPECT_EQ(play.jumpFrames, 8);
}

// The rock falls 4 pixels a frame and the hero 2, so the gap grows by 2 each frame. After five
// frames he is at 94 and the rock at 120, and he is neither carried along nor hurt.
TEST_F(Play, AHeroOnAFallingRockDropsFree) {
    fallingRocks = {rockAt(160, 100, 1)};
    play.heroY = 84;
    for (int i = 1; i <= 5; i++) {
        frame();
        EXPECT_EQ(play.heroY, 84 + 2 * i);
        EXPECT_EQ(fallingRocks[0].y, 100 + 4 * i);
    }
}

TEST_F(Play, FallingHeroLandsOnTheFloorAndOnRocks) {
    landedRocks = {rockAt(128, 150)};
    // At 140 he is above the rock, which reaches from 128 to 160, and he stops at 150 - 16 = 134.
    // Moved to 60 he has nothing below him and falls the remaining 74 pixels in 37 frames, well
    // within the 60.
    play.heroX = 140;
    play.heroY = 120;
    for (int i = 0; i < 20; i++) frame();
    EXPECT_EQ(play.heroY, 134) << "on the landed rock";
    play.heroX = 60;
    for (int i = 0; i < 60; i++) frame();
    EXPECT_EQ(play.heroY, FLOOR_Y);
}

// The climb of one pixel is what remains after the fall of the same frame. Ten frames take him
// from 150 to 140, and the first frame without the button drops him 2, to 142. At 0 there is no
// lift, so the fall alone moves him.
TEST_F(Play, FlyingClimbsOnePixelAFrameWhileTheButtonIsHeld) {
    givePower(Fly);
    play.heroY = 150;
    for (int i = 1; i <= 10; i++) {
        frame({BUTTON_A});
        EXPECT_EQ(play.heroY, 150 - i);
        EXPECT_EQ(play.jumpFrames, 0) << "no normal jump while flying";
    }
    frame();
    EXPECT_EQ(play.heroY, 142) << "falls when the button is let go";

    play.heroY = 1;
    frame({BUTTON_A});
    EXPECT_EQ(play.heroY, 0);
    frame({BUTTON_A});
    EXPECT_EQ(play.heroY, 2) << "no lift at the top of the screen";
}

// At 176 the hero's right side touches the column at 192, so a step to the right runs into it and
// is undone. With Climb he gains one pixel a frame, from 208 to 198 in ten frames.
TEST_F(Play, ClimbLiftsTheHeroWalkingIntoARock) {
    for (bool climb : {false, true}) {
        SCOPED_TRACE(climb ? "Climb" : "no power");
        landedRocks.clear();
        stackColumn(192, 3);  // top at 176
        play.powerActive = 0;
        if (climb) givePower(Climb);
        play.climbFrames = 0;
        play.heroX = 176;
        play.heroY = FLOOR_Y;
        for (int i = 0; i < 10; i++) frame({BUTTON_RIGHT});
        EXPECT_EQ(play.heroX, 176) << "pushed back to the rock's side";
        EXPECT_EQ(play.heroY, climb ? 198 : FLOOR_Y) << "3 up, 2 down each frame";
        EXPECT_EQ(play.climbFrames, climb ? 10 : 0);
        if (!climb) continue;
        // Going from 198 to 160, where he stands on the top at 176, takes about 38 of these
        // frames. The rest are steps across the rock.
        for (int i = 0; i < 60; i++) frame({BUTTON_UP_RIGHT});
        EXPECT_GT(play.heroX, 192) << "over the top and walking on it";
        EXPECT_EQ(play.heroY, 160);
    }
}

// The rock is 32 pixels wide, so its right side is at 96 + 32 = 128. One step of 2 brings him
// there, and the later steps are pushed back.
TEST_F(Play, WalkingLeftIntoARockStopsAtItsRightSide) {
    landedRocks = {rockAt(96, FLOOR_Y)};
    play.heroX = 130;
    for (int i = 0; i < 10; i++) frame({BUTTON_LEFT});
    EXPECT_EQ(play.heroX, 128);
    EXPECT_EQ(play.heroY, FLOOR_Y);
}

TEST_F(Play, WalkingPicturesCycleAndStandingFacesTheLastDirection) {
    // Pictures 1 to 8 are the walk to the right and 10 to 17 the walk to the left, and both wrap
    // to their first one. Standing shows 0 or 9, depending on the last direction. A diagonal
    // button counts as its sideways direction.
    const int right[] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2};
    for (int expected : right) {
        frame({BUTTON_RIGHT});
        EXPECT_EQ(play.heroFrame, expected);
    }
    EXPECT_EQ(facingRight, 1);
    frame();
    EXPECT_EQ(play.heroFrame, 0);
    const int left[] = {10, 11, 12, 13, 14, 15, 16, 17, 10};
    for (int expected : left) {
        frame({BUTTON_DOWN_LEFT});
        EXPECT_EQ(play.heroFrame, expected);
    }
    frame();
    EXPECT_EQ(play.heroFrame, 9);
    EXPECT_EQ(facingRight, 0);
}

// The two steps cancel out, so his place does not change. The picture stays at the first one of
// the walk to the right, as the cycle starts over in each frame.
TEST_F(Play, LeftAndRightTogetherStayInPlaceAndRestartTheRightCycle) {
    for (int i = 0; i < 5; i++) {
        frame({BUTTON_LEFT, BUTTON_RIGHT});
        EXPECT_EQ(play.heroX, 160);
        EXPECT_EQ(play.heroFrame, 1);
        EXPECT_EQ(facingRight, 1);
    }
}

struct WalkCase {
    const char* name;
    int power;
    int startX, startY;
    int button;
    int frames;
    int endX;
};

// The edge is tested before a step and not after it. From 9 he goes 7, 5, 3, 1 and then -1, where
// he stops, while from 0 he does not step at all. A double step of 4 can therefore end at -2 from
// 2, or at 306 from 302. RunSpeed doubles the step on the ground, and in the air he keeps the
// normal 2.
TEST_F(Play, WalkingSpeedsAndScreenEdges) {
    const WalkCase cases[] = {
        {"normal step", 0, 100, FLOOR_Y, BUTTON_RIGHT, 5, 110},
        {"RunSpeed on the floor", RunSpeed, 100, FLOOR_Y, BUTTON_RIGHT, 5, 120},
        {"RunSpeed in the air", RunSpeed, 100, 100, BUTTON_RIGHT, 5, 110},
        {"JumpSpeed on the floor", JumpSpeed, 100, FLOOR_Y, BUTTON_LEFT, 5, 90},
        {"stops at the left edge", 0, 9, FLOOR_Y, BUTTON_LEFT, 10, -1},
        {"stops at the right edge", 0, 299, FLOOR_Y, BUTTON_RIGHT, 10, 305},
        {"double step can pass the left edge", RunSpeed, 2, FLOOR_Y, BUTTON_LEFT, 5, -2},
        {"double step can pass the right edge", RunSpeed, 302, FLOOR_Y, BUTTON_RIGHT, 5, 306},
        {"no step at 0", 0, 0, FLOOR_Y, BUTTON_LEFT, 3, 0},
        {"no step at 304", 0, 304, FLOOR_Y, BUTTON_RIGHT, 3, 304},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        play.powerActive = 0;
        if (c.power) givePower(c.power);
        play.heroX = c.startX;
        play.heroY = c.startY;
        for (int i = 0; i < c.frames; i++) frame({c.button});
        EXPECT_EQ(play.heroX, c.endX);
    }
}

TEST_F(Play, JumpSpeedDoublesTheStepWhileRising) {
    givePower(JumpSpeed);
    play.heroX = 100;
    // The sideways step comes before the take-off in a frame. This step is still a normal 2, and
    // the next one, made while rising, is 4.
    frame({BUTTON_A, BUTTON_RIGHT});  // takes off after the step
    EXPECT_EQ(play.heroX, 102);
    frame({BUTTON_RIGHT});
    EXPECT_EQ(play.heroX, 106);
}

struct VolumeCase {
    int start;
    std::initializer_list<int> held;
    int frames;
    int end;
};

// Steps are 5. Up works from 110 but not from 111, since it may not pass 115, and down works from
// 10 but not from 9, since it may not go below 5. A start of 120 is left alone by up. With both
// held, up is handled first: 115 cannot rise and then drops to 110, while the other order would
// end at 115.
TEST_F(Play, VolumeButtonsStayWithinTheirLimits) {
    const VolumeCase cases[] = {
        {120, {BUTTON_VOLUME_UP}, 1, 120},   {120, {BUTTON_VOLUME_DOWN}, 1, 115},
        {120, {BUTTON_VOLUME_DOWN}, 50, 5},  {110, {BUTTON_VOLUME_UP}, 1, 115},
        {111, {BUTTON_VOLUME_UP}, 1, 111},   {5, {BUTTON_VOLUME_UP}, 50, 115},
        {10, {BUTTON_VOLUME_DOWN}, 1, 5},    {9, {BUTTON_VOLUME_DOWN}, 1, 9},
        {110, {BUTTON_VOLUME_UP, BUTTON_VOLUME_DOWN}, 1, 110},
        {115, {BUTTON_VOLUME_UP, BUTTON_VOLUME_DOWN}, 1, 110},
    };
    for (const VolumeCase& c : cases) {
        masterVolume = c.start;
        for (int i = 0; i < c.frames; i++) {
            // The queued buttons take effect when they are read, so the read has to come before
            // the frame.
            headlessQueueButtons(buttonsHeld(c.held));
            platformReadButtons();
            playFrame();
        }
        EXPECT_EQ(masterVolume, c.end) << "from " << c.start;
    }
}

TEST_F(Play, APowerEndsOnceMoreThan30000MsHavePassed) {
    headlessSetTicks(20000);
    givePower(Climb);
    play.objectState = OBJECT_RESTING;
    play.objectX = 0;
    play.objectY = 100;
    // Exactly 30000 ms after the start the power still runs, and one more ms ends it. The object
    // was placed away from the hero, so its disappearance comes from the end of the power and not
    // from a pickup.
    headlessSetTicks(50000);
    frame();
    EXPECT_EQ(play.powerActive, 1);
    EXPECT_EQ(play.lastPlayTicks, 50000u);
    headlessSetTicks(50001);
    frame();
    EXPECT_EQ(play.powerActive, 0);
    EXPECT_EQ(play.objectState, OBJECT_NONE);
}

TEST_F(Play, PickingUpTheObjectScoresAndStartsThePowerAlsoWhileRespawning) {
    for (int heroState : {int(Normal), int(Respawning)}) {
        play.heroState = heroState;
        play.powerActive = 0;
        score = 7;
        play.objectState = OBJECT_RESTING;
        play.objectKind = HighJump;
        // The object is 8 pixels to the right of the hero, so the boxes overlap without lining up.
        // The score rises by 10, from 7 to 17, in both states.
        play.objectX = 168;
        play.objectY = FLOOR_Y;
        respawnTimer = heroState == Respawning ? 30 : 0;
        frame();
        EXPECT_EQ(score, 17);
        EXPECT_EQ(play.powerActive, 1);
        EXPECT_EQ(play.objectState, OBJECT_NONE);
        EXPECT_EQ(play.collected[HighJump - 1], 1);
    }
}

// The exit is tried at the left, in the middle and at the right, because the new column has to
// keep clear of it wherever it is. The power and wellTop are set beforehand so that their clearing
// can be seen.
TEST_F(Play, AFallingRockTakesALifeAndTheHeroRespawnsAwayFromTheExit) {
    for (int exitX : {0, 160, 304}) {
        SCOPED_TRACE(::testing::Message() << "exit at " << exitX);
        play.exitX = exitX;
        play.heroX = 160;
        play.heroY = FLOOR_Y;
        play.heroState = Normal;
        respawnTimer = 0;
        lives = 3;
        givePower(Climb);
        play.wellTop = 100;
        // The rock ends at 190 + 16 = 206, just above the hero's head at 208. Its move of 4 pixels
        // in this frame makes it reach him.
        fallingRocks = {rockAt(160, 190, 1)};
        frame();
        EXPECT_EQ(lives, 2);
        EXPECT_EQ(play.heroY, 48);
        EXPECT_EQ(play.heroX % 16, 0);
        EXPECT_EQ(heroNearExit(), 0);
        EXPECT_EQ(play.heroState, Respawning);
        EXPECT_EQ(respawnTimer, 59) << "60, less the frame just drawn";
        EXPECT_EQ(play.powerActive, 0);
        EXPECT_EQ(play.wellTop, 0);
        EXPECT_EQ(screenState, SCREEN_PLAY);
    }
}

TEST_F(Play, RespawningHeroIsFrozenUnhurtAndNormalAfter61DrawnFrames) {
    fallingRocks = {rockAt(160, 190, 1)};
    frame();
    ASSERT_EQ(play.heroState, Respawning);
    int x = play.heroX, y = play.heroY;
    // The column is rounded down to a multiple of 32, so the rock is over him wherever he came
    // back.
    fallingRocks = {rockAt(x - x % 32, y - 10, 1)};  // right on top of him
    // The first frame left the timer at 59, and these frames bring it to 0 while he is still
    // Respawning. The frame after that makes him Normal, the 61st in all.
    for (int i = 0; i < 59; i++) frame({BUTTON_RIGHT, BUTTON_A});
    EXPECT_EQ(lives, 2) << "not hit while respawning";
    EXPECT_EQ(play.heroX, x);
    EXPECT_EQ(play.heroY, y) << "does not fall";
    EXPECT_EQ(play.heroState, Respawning);
    // Without rocks nothing can hit him in the frame in which he can be hurt again.
    fallingRocks.clear();
    frame();
    EXPECT_EQ(play.heroState, Normal);
}

TEST_F(Play, LosingTheLastLifeOffersTheScoreAndGoesToTheMenuAfterAFullFrame) {
    highScores.clear();
    appendDefaultHighScores();  // 600, 400, 300, 200, 100
    // The path has to be set before the frame, because a score that enters the table is saved at
    // once.
    recordsPath = dir.file("records.dat");
    lives = 1;
    score = 420;
    fallingRocks = {rockAt(160, 190, 1)};
    frame();
    EXPECT_EQ(lives, 0);
    EXPECT_EQ(screenState, SCREEN_MENU);
    ASSERT_EQ(highScores.size(), 5u);
    // 420 belongs between 600 and 400. A second offer would put another 420 in row 2, so the 400
    // there shows that it was made once.
    EXPECT_EQ(highScores[1].score, 420) << "offered to the table once";
    EXPECT_EQ(highScores[2].score, 400);
    EXPECT_EQ(highScores[3].score, 300);
    EXPECT_EQ(play.heroState, Respawning);
    EXPECT_EQ(respawnTimer, 59) << "the scene was still drawn";
    highScores.clear();
    highlightedRow = -1;
    recordsPath = RECORDS_FILE;
}

// The hero and the new rock are still at their starting places after the frame, which shows that
// the new level begins without moving anything further. The old rocks are gone and one new rock
// waits just above the screen.
TEST_F(Play, ReachingTheExitAdds100AndStartsTheNextLevelInTheSameFrame) {
    level = 3;
    score = 5;
    play.exitX = 64;
    landedRocks = {rockAt(64, 64), rockAt(64, 80)};
    play.heroX = 70;
    play.heroY = 48;  // standing on the rock at 64, at the exit
    frame();
    EXPECT_EQ(score, 105);
    EXPECT_EQ(level, 4);
    EXPECT_EQ(play.heroX, 160);
    EXPECT_EQ(play.heroY, 176);
    EXPECT_TRUE(landedRocks.empty());
    ASSERT_EQ(fallingRocks.size(), 1u);
    EXPECT_EQ(fallingRocks[0].y, -16);
}

struct ExitCase {
    int heroX, heroY;
    int near, at;
};

// At the exit means less than 16 pixels to either side and from 15 above its height down to
// exactly that height, so 33 to 48 count and 49 does not. Near is wider and not symmetric
// sideways: with the exit at 100 it holds from 80 to 119, and in height from 29 to 67.
TEST_F(Play, ExitReachAndClearance) {
    const ExitCase cases[] = {
        {100, 48, 1, 1}, {85, 48, 1, 1},  {84, 48, 1, 0},  {115, 48, 1, 1}, {116, 48, 1, 0},
        {80, 48, 1, 0},  {79, 48, 0, 0},  {119, 48, 1, 0}, {120, 48, 0, 0}, {100, 33, 1, 1},
        {100, 32, 1, 0}, {100, 47, 1, 1}, {100, 49, 1, 0}, {100, 28, 0, 0}, {100, 29, 1, 0},
        {100, 67, 1, 0}, {100, 68, 0, 0},
    };
    play.exitX = 100;
    play.exitY = 48;
    for (const ExitCase& c : cases) {
        play.heroX = c.heroX;
        play.heroY = c.heroY;
        EXPECT_EQ(heroNearExit(), c.near) << c.heroX << "," << c.heroY;
        EXPECT_EQ(heroAtExit(), c.at) << c.heroX << "," << c.heroY;
    }
}

// A pause needs Start to be up in one frame and down in a later one. Otherwise the press that
// leaves the pause screen would pause the game again at once.
TEST_F(Play, StartPausesOnlyAfterItWasReleased) {
    fallingRocks = {rockAt(0, 100, 1)};
    respawnTimer = 10;
    frame({BUTTON_START});
    EXPECT_EQ(screenState, SCREEN_PAUSE);
    EXPECT_EQ(fallingRocks[0].y, 100) << "nothing moves in the pausing frame";
    EXPECT_EQ(respawnTimer, 9) << "but the scene is drawn";

    screenState = SCREEN_PLAY;  // the pause screen resumes
    frame({BUTTON_START});
    EXPECT_EQ(screenState, SCREEN_PLAY) << "still held from before";
    EXPECT_EQ(fallingRocks[0].y, 104);
    frame();
    frame({BUTTON_START});
    EXPECT_EQ(screenState, SCREEN_PAUSE);
}

// Under RockBreaker, a falling rock that reaches the hero shatters, whether
// it falls on him, he walks into it, or he lands on it.
TEST_F(Play, RockBreakerShattersInsteadOfTakingALife) {
    struct Case {
        const char* name;
        int heroX, heroY;
        Rock rock;
        int button;
    };
    // In the second case one step takes his right side from 191 to 193, into the rock at 192. In
    // the third the rock moves from -2 to -1, and his feet fall from -2 to 0, past its top. A
    // button of -1 means none is held.
    const Case cases[] = {
        {"falls on him", 160, FLOOR_Y, rockAt(160, 190, 1), -1},
        {"walks into it", 175, FLOOR_Y, rockAt(192, 200, 1), BUTTON_RIGHT},
        {"lands on it", 160, -18, rockAt(160, -2, 1), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        givePower(RockBreaker);
        // Explosions and the count of shattered rocks would add up over the cases, so both start
        // again at zero.
        explosions.clear();
        play.rocksShattered = 0;
        play.heroX = c.heroX;
        play.heroY = c.heroY;
        fallingRocks = {c.rock};
        if (c.button >= 0)
            frame({c.button});
        else
            frame();
        EXPECT_EQ(lives, 3);
        EXPECT_EQ(play.rocksShattered, 1);
        ASSERT_EQ(explosions.size(), 1u);
        EXPECT_EQ(explosions[0].x, c.rock.x);
        ASSERT_EQ(fallingRocks.size(), 1u);
        EXPECT_EQ(fallingRocks[0].y, -16) << "a new rock replaces it";
    }
}

}  // namespace

namespace {

// Gathers the values in which two runs would drift apart, with counts in place of the rock lists.
// The comparison has to name each field, so a new one must be added there too.
struct GameDigest {
    int score, level, lives, heroX, heroY, landed, falling, exitX, objectState, objectKind;
    bool operator==(const GameDigest& o) const {
        return score == o.score && level == o.level && lives == o.lives && heroX == o.heroX &&
               heroY == o.heroY && landed == o.landed && falling == o.falling && exitX == o.exitX &&
               objectState == o.objectState && objectKind == o.objectKind;
    }
};

// Plays a few thousand frames from a seed with a fixed pattern of buttons.
GameDigest playFromSeed(unsigned seed) {
    // The state is cleared and the generator seeded before startLevel, so that whatever the level
    // start draws comes from this seed.
    freshPlayState();
    seedRandom(seed);
    lives = 3;
    level = 0;
    startLevel();
    thunderOdds = 200;
    for (int i = 0; i < 4000; i++) {
        // He changes direction after 90 frames and holds jump for 3 frames out of 25. The pattern
        // depends on the frame number alone, which makes it the same in each run.
        int walk = (i / 90) % 2 ? BUTTON_LEFT : BUTTON_RIGHT;
        headlessQueueButtons(i % 25 < 3 ? buttonsHeld({walk, BUTTON_A}) : buttonsHeld({walk}));
        platformReadButtons();
        playFrame();
        // Powers end by the clock, so it moves by a fixed 16 ms a frame and not by real time.
        headlessAdvanceTicks(16);
        // A lost game would leave the play screen. Refilling the lives and setting the screen back
        // keeps all 4000 frames in play.
        if (lives == 0) lives = 3;
        screenState = SCREEN_PLAY;
    }
    return {score, level, lives, play.heroX, play.heroY, int(landedRocks.size()),
            int(fallingRocks.size()), play.exitX, play.objectState, play.objectKind};
}

}  // namespace

TEST_F(Play, TheSameSeedAndButtonsPlayTheSameGame) {
    GameDigest first = playFromSeed(9);
    // The second run starts at another time, so an equal result shows that the game uses time
    // differences and not the clock value itself.
    headlessSetTicks(77777);  // the clock's start does not matter either
    GameDigest second = playFromSeed(9);
    EXPECT_TRUE(first == second);
    EXPECT_GT(first.landed, 20) << "the game really ran";
    // Another seed must end differently, or the digest would be too coarse to prove anything.
    GameDigest other = playFromSeed(10);
    EXPECT_FALSE(first == other);
}
