// Achievements unlocked by playing, one row per event: what the store
// reports through its callback and in what order, the record it keeps in
// memory and on the card, and the banner that the overlay queues with the
// texts of the player's language.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/achievements.h"
#include "game/objects.h"
#include "game/play.h"
#include "game/play_state.h"
#include "game/rocks.h"
#include "platform/buttons.h"
#include "platform/random.h"
#include "tests/headless/headless.h"
#include "tests/overlay/game_with_store.h"
#include "tests/support/fresh_game.h"

namespace {

using Ids = std::vector<int>;

class UnlockTable;

struct UnlockCase {
    const char* event;
    // Unlocked by an earlier game: stored already, so never reported again.
    Ids before;
    // Sets the field up and plays the event.
    void (*play)(UnlockTable&);
    // What the store reports, in this order.
    Ids ids;
};

// A game on a fresh card in German, the login banner gone, a quiet field:
// no rock falling, no rays, the exit far from the hero.
class UnlockTable : public GameWithStore, public ::testing::WithParamInterface<UnlockCase> {
public:
    void SetUp() override {
        GameWithStore::SetUp();
        writeProfile("german");
        registerAchievements();
        seedRandom(7);
        freshPlayState();
        startLevel();
        for (int id : GetParam().before) {
            expUnlock(id);
            ASSERT_EQ(expIsUnlocked(id), 1) << id;
        }
        notificationQueue.clear();
        useRockWidth(16);
        thunderOdds = 1 << 30;
        fallingRocks.clear();
        explosions.clear();
        play.exitX = 0;
        play.exitY = 48;
        play.heroX = 160;
        play.heroY = FLOOR_Y;
    }
    void TearDown() override {
        headlessClearButtons();
        freshPlayState();
        GameWithStore::TearDown();
    }

    void useRockWidth(int width) {
        rockWidth = width;
        rockSize = width == 32 ? 0 : width == 16 ? 1 : 2;
    }
    // One play frame as the main loop runs it; the rocks that came from the
    // top are taken away again.
    void playFrames(int frames, const ButtonFrame& buttons = ButtonFrame()) {
        for (int i = 0; i < frames; i++) {
            headlessQueueButtons(buttons);
            platformReadButtons();
            playFrame();
            headlessAdvanceTicks(FRAME_MS);
            for (size_t r = 0; r < fallingRocks.size();)
                fallingRocks[r].y < 0 ? void(fallingRocks.erase(fallingRocks.begin() + long(r))) : void(r++);
        }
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
    void dropRockOntoHero() { fallingRocks.push_back(Rock{play.heroX, play.heroY - 12, 1, 0}); }
    // A column of landed rocks from the floor up.
    void wall(int32_t x, int rocks) {
        for (int i = 0; i < rocks; i++) landedRocks.push_back(Rock{x, FLOOR_Y - 16 * i, 0, 0});
    }
    void walkIntoExit(int32_t levelBefore) {
        level = levelBefore;
        play.heroX = play.exitX;
        play.heroY = play.exitY - FALL_STEP;  // falls onto the exit's row
        playFrames(1);
        EXPECT_EQ(level, levelBefore + 1);
    }
    // The hero falls from `fromY` into a well between two walls and lands.
    void fallIntoWell(int width, int32_t leftWall, int32_t rightWall, int rocks, int32_t fromY) {
        useRockWidth(width);
        wall(leftWall, rocks);
        wall(rightWall, rocks);
        play.heroX = 160;
        play.heroY = fromY;
        play.fallDistance = 0;
        playFrames(60);
        EXPECT_EQ(play.heroY, FLOOR_Y);
    }
    void collectWithOthersCollected(int32_t kind, int32_t livesBefore) {
        for (int32_t other = 1; other <= OBJECT_KINDS; other++) play.collected[other - 1] = other != kind;
        lives = livesBefore;
        placeObjectAtHero(kind);
        playFrames(1);
        EXPECT_EQ(play.objectState, OBJECT_NONE) << "collected";
    }
    void collectExtraLifeAt(int32_t livesBefore) {
        lives = livesBefore;
        play.objectKind = ExtraLife;
        collectObject();
        EXPECT_EQ(lives, livesBefore + 1);
    }
    void shatterOneMore(int width, int32_t shatteredBefore) {
        useRockWidth(width);
        givePower(RockBreaker);
        play.rocksShattered = shatteredBefore;
        dropRockOntoHero();
        playFrames(1);
        EXPECT_EQ(play.rocksShattered, shatteredBefore + 1);
        EXPECT_EQ(lives, 3) << "a shattered rock takes no life";
    }
    void hitUnder(int width, int32_t power, int32_t heroY, bool onHeap) {
        useRockWidth(width);
        givePower(power);
        if (onHeap) landedRocks = {Rock{160, FLOOR_Y, 0, 0}};
        play.heroY = heroY;
        dropRockOntoHero();
        playFrames(1);
        EXPECT_EQ(lives, 2);
    }
    void climb(int width, int32_t wallX, int32_t heroX, int32_t climbedBefore, int frames) {
        useRockWidth(width);
        wall(wallX, 10);
        play.heroX = heroX;
        givePower(Climb);
        play.climbFrames = climbedBefore;
        playFrames(frames, buttonsHeld({BUTTON_RIGHT}));
        EXPECT_EQ(play.climbFrames, climbedBefore + frames);
        EXPECT_LT(play.heroY, FLOOR_Y) << "up the wall";
    }

    Ids bannerIds() const {
        Ids ids;
        for (const Notification& n : notificationQueue) ids.push_back(n.id);
        return ids;
    }

    // Unlocked in memory and on the card, and its banner carries its points
    // and the texts of the player's language.
    void expectUnlocked(int id) {
        EXPECT_EQ(expIsUnlocked(id), 1);
        EXPECT_EQ(storedUnlocked(id), 1);
        for (const Notification& n : notificationQueue) {
            if (n.id != id) continue;
            const AchievementDefinition& row = achievementRow(id);
            EXPECT_EQ(n.points, row.points);
            EXPECT_EQ(n.title, std::string(textTable.line(row.titleLine())).substr(0, 20));
            std::string description = textTable.line(row.descriptionLine());
            EXPECT_FALSE(n.line1.empty());
            EXPECT_EQ(description.compare(0, n.line1.size(), n.line1), 0);
            return;
        }
        ADD_FAILURE() << "no banner";
    }
};

const UnlockCase UNLOCKS[] = {
    // Levels: the exit leads to the next one; only 5, 10 and 15 count.
    {"a frame away from the exit", {}, [](UnlockTable& t) {
         level = 4;
         t.playFrames(1);
         EXPECT_EQ(level, 4);
     }, {}},
    {"the exit to level 5", {}, [](UnlockTable& t) { t.walkIntoExit(4); }, {ACHIEVEMENT_LEVEL_5}},
    {"the exit to level 10", {}, [](UnlockTable& t) { t.walkIntoExit(9); }, {ACHIEVEMENT_LEVEL_10}},
    {"the exit to level 15", {}, [](UnlockTable& t) { t.walkIntoExit(14); }, {ACHIEVEMENT_LEVEL_15}},
    {"level 5 in another game", {ACHIEVEMENT_LEVEL_5}, [](UnlockTable& t) { t.walkIntoExit(4); }, {}},
    {"level 4", {}, [](UnlockTable&) { level = 3, startLevel(); }, {}},
    {"level 6", {}, [](UnlockTable&) { level = 5, startLevel(); }, {}},
    {"level 16", {}, [](UnlockTable&) { level = 15, startLevel(); }, {}},
    {"level 30", {}, [](UnlockTable&) { level = 29, startLevel(); }, {}},

    // Falls into a well between two columns, counted to the floor; the frame
    // that stops the hero there counts 2 px more.
    {"72 px into a well 5 rocks deep", {}, [](UnlockTable& t) { t.fallIntoWell(32, 128, 192, 5, 138); },
     {ACHIEVEMENT_DEEP_FALL, ACHIEVEMENT_FALL}},
    {"70 px into a well 5 rocks deep", {}, [](UnlockTable& t) { t.fallIntoWell(32, 128, 192, 5, 140); },
     {ACHIEVEMENT_FALL}},
    {"72 px into a well too shallow for the long fall", {},
     [](UnlockTable& t) { t.fallIntoWell(32, 128, 192, 4, 138); }, {ACHIEVEMENT_FALL}},
    {"24 px into a well 2 rocks deep", {}, [](UnlockTable& t) { t.fallIntoWell(32, 128, 192, 2, 186); },
     {ACHIEVEMENT_FALL}},
    {"22 px into a deep well", {}, [](UnlockTable& t) { t.fallIntoWell(32, 128, 192, 5, 188); }, {}},
    {"into a well one rock deep, which is none", {}, [](UnlockTable& t) { t.fallIntoWell(32, 128, 192, 1, 186); },
     {}},
    {"a deep fall between 16-px rocks", {},
     [](UnlockTable& t) { t.fallIntoWell(16, 144, 176, 5, FLOOR_Y - 80); },
     {ACHIEVEMENT_DEEP_FALL, ACHIEVEMENT_FALL}},
    {"a short fall between 16-px rocks", {},
     [](UnlockTable& t) { t.fallIntoWell(16, 144, 176, 2, FLOOR_Y - 30); }, {ACHIEVEMENT_FALL}},

    // Out of the well recorded at the last deep landing, once.
    {"flying out of the well of a deep fall", {}, [](UnlockTable& t) {
         t.fallIntoWell(16, 144, 176, 5, FLOOR_Y - 80);
         const int32_t wellTop = FLOOR_Y - 16 * 5;
         EXPECT_EQ(play.wellTop, wellTop);
         t.givePower(Fly);
         int32_t lastY = play.heroY;
         for (int frame = 0; frame < 200 && !expIsUnlocked(ACHIEVEMENT_OUT_OF_THE_WELL); frame++) {
             lastY = play.heroY;
             t.playFrames(1, buttonsHeld({BUTTON_A}));
         }
         EXPECT_GT(lastY, wellTop) << "still inside the frame before";
         EXPECT_LE(play.heroY, wellTop);
         t.playFrames(1, buttonsHeld({BUTTON_A}));
     }, {ACHIEVEMENT_DEEP_FALL, ACHIEVEMENT_FALL, ACHIEVEMENT_OUT_OF_THE_WELL}},
    {"standing below the recorded well's top", {}, [](UnlockTable& t) {
         t.useRockWidth(32);
         play.wellTop = 150;
         play.heroX = 100;
         play.heroY = 160;
         landedRocks = {Rock{96, 176, 0, 0}};
         t.playFrames(1);
     }, {}},
    {"standing at the recorded well's top", {}, [](UnlockTable& t) {
         t.useRockWidth(32);
         play.wellTop = 150;
         play.heroX = 100;
         play.heroY = 150;
         landedRocks = {Rock{96, 166, 0, 0}};
         t.playFrames(1);
     }, {ACHIEVEMENT_OUT_OF_THE_WELL}},

    // Each kind of object on its first pick-up; every kind in one game.
    {"the first HighJump", {}, [](UnlockTable& t) { t.placeObjectAtHero(HighJump), t.playFrames(1); },
     {ACHIEVEMENT_HIGH_JUMP_OBJECT}},
    {"the first JumpSpeed", {}, [](UnlockTable& t) { t.placeObjectAtHero(JumpSpeed), t.playFrames(1); },
     {ACHIEVEMENT_JUMP_SPEED_OBJECT}},
    {"the first RockBreaker", {}, [](UnlockTable& t) { t.placeObjectAtHero(RockBreaker), t.playFrames(1); },
     {ACHIEVEMENT_ROCK_BREAKER_OBJECT}},
    {"the first RunSpeed", {}, [](UnlockTable& t) { t.placeObjectAtHero(RunSpeed), t.playFrames(1); },
     {ACHIEVEMENT_RUN_SPEED_OBJECT}},
    {"the first Fly", {}, [](UnlockTable& t) { t.placeObjectAtHero(Fly), t.playFrames(1); },
     {ACHIEVEMENT_FLY_OBJECT}},
    {"the first Climb", {}, [](UnlockTable& t) { t.placeObjectAtHero(Climb), t.playFrames(1); },
     {ACHIEVEMENT_CLIMB_OBJECT}},
    {"the first ExtraLife", {}, [](UnlockTable& t) { t.placeObjectAtHero(ExtraLife), t.playFrames(1); },
     {ACHIEVEMENT_EXTRA_LIFE_OBJECT}},
    {"a HighJump after one in another game", {ACHIEVEMENT_HIGH_JUMP_OBJECT},
     [](UnlockTable& t) { t.placeObjectAtHero(HighJump), t.playFrames(1); }, {}},
    {"the last kind missing, a Climb", {}, [](UnlockTable& t) { t.collectWithOthersCollected(Climb, 3); },
     {ACHIEVEMENT_CLIMB_OBJECT, ACHIEVEMENT_ALL_OBJECTS}},
    {"the last kind missing, an ExtraLife at three lives", {},
     [](UnlockTable& t) { t.collectWithOthersCollected(ExtraLife, 3); },
     {ACHIEVEMENT_EXTRA_LIFE_OBJECT, ACHIEVEMENT_ALL_OBJECTS}},
    {"the last kind missing, an ExtraLife that makes seven lives", {},
     [](UnlockTable& t) { t.collectWithOthersCollected(ExtraLife, 6); },
     {ACHIEVEMENT_EXTRA_LIFE_OBJECT, ACHIEVEMENT_SEVEN_LIVES, ACHIEVEMENT_ALL_OBJECTS}},

    // Seven lives, reached exactly by an extra life.
    {"an extra life to 6", {}, [](UnlockTable& t) { t.collectExtraLifeAt(5); }, {ACHIEVEMENT_EXTRA_LIFE_OBJECT}},
    {"an extra life to 7", {}, [](UnlockTable& t) { t.collectExtraLifeAt(6); },
     {ACHIEVEMENT_EXTRA_LIFE_OBJECT, ACHIEVEMENT_SEVEN_LIVES}},
    {"an extra life to 8", {}, [](UnlockTable& t) { t.collectExtraLifeAt(7); }, {ACHIEVEMENT_EXTRA_LIFE_OBJECT}},
    {"an extra life to 21", {}, [](UnlockTable& t) { t.collectExtraLifeAt(20); }, {ACHIEVEMENT_EXTRA_LIFE_OBJECT}},
    {"an extra life to 7 picked up in play", {}, [](UnlockTable& t) {
         lives = 6;
         t.placeObjectAtHero(ExtraLife);
         t.playFrames(1);
         EXPECT_EQ(lives, 7);
     }, {ACHIEVEMENT_EXTRA_LIFE_OBJECT, ACHIEVEMENT_SEVEN_LIVES}},
    {"seven lives again", {ACHIEVEMENT_EXTRA_LIFE_OBJECT, ACHIEVEMENT_SEVEN_LIVES},
     [](UnlockTable& t) { t.collectExtraLifeAt(6); }, {}},

    // Ten rocks shattered under RockBreaker in one game.
    {"the ninth shattered rock", {}, [](UnlockTable& t) { t.shatterOneMore(16, 8); }, {}},
    {"the tenth shattered rock", {}, [](UnlockTable& t) { t.shatterOneMore(16, 9); },
     {ACHIEVEMENT_TEN_ROCKS_SHATTERED}},
    {"the tenth shattered 32-px rock", {}, [](UnlockTable& t) { t.shatterOneMore(32, 9); },
     {ACHIEVEMENT_TEN_ROCKS_SHATTERED}},
    {"the eleventh shattered rock", {}, [](UnlockTable& t) {
         t.shatterOneMore(16, 9);
         t.shatterOneMore(16, 10);
     }, {ACHIEVEMENT_TEN_ROCKS_SHATTERED}},

    // Knocked out of the air: hit under Fly and not standing on the heap.
    {"hit flying in the air", {}, [](UnlockTable& t) { t.hitUnder(32, Fly, 100, false); },
     {ACHIEVEMENT_KNOCKED_OUT_OF_THE_AIR}},
    {"hit flying in the air among 16-px rocks", {}, [](UnlockTable& t) { t.hitUnder(16, Fly, 100, false); },
     {ACHIEVEMENT_KNOCKED_OUT_OF_THE_AIR}},
    {"hit under Fly on the floor", {}, [](UnlockTable& t) { t.hitUnder(32, Fly, FLOOR_Y, false); },
     {ACHIEVEMENT_KNOCKED_OUT_OF_THE_AIR}},
    {"hit under Fly standing on the heap", {}, [](UnlockTable& t) { t.hitUnder(32, Fly, FLOOR_Y - 16, true); }, {}},
    {"hit under Fly standing on a 16-px rock", {}, [](UnlockTable& t) { t.hitUnder(16, Fly, FLOOR_Y - 16, true); },
     {}},
    {"hit in the air under Climb", {}, [](UnlockTable& t) { t.hitUnder(32, Climb, 100, false); }, {}},

    // Climbing under Climb counts over the whole game.
    {"the 799th frame of climbing", {}, [](UnlockTable& t) { t.climb(16, 176, 160, 798, 1); }, {}},
    {"the 800th frame of climbing", {}, [](UnlockTable& t) { t.climb(16, 176, 160, 798, 2); },
     {ACHIEVEMENT_LONG_CLIMB}},
    {"the 800th frame of climbing a 32-px column", {}, [](UnlockTable& t) { t.climb(32, 192, 176, 797, 3); },
     {ACHIEVEMENT_LONG_CLIMB}},
};

TEST_P(UnlockTable, ReportsStoresAndShowsEachUnlockOnce) {
    const UnlockCase& c = GetParam();
    c.play(*this);
    EXPECT_EQ(bannerIds(), c.ids) << "the store's reports, in order";
    for (int id : c.ids) {
        SCOPED_TRACE("achievement " + std::to_string(id));
        expectUnlocked(id);
    }
    for (int id = 1; id <= GAME_ACHIEVEMENTS; id++) {
        bool earlier = std::find(c.before.begin(), c.before.end(), id) != c.before.end();
        bool now = std::find(c.ids.begin(), c.ids.end(), id) != c.ids.end();
        if (!earlier && !now) {
            EXPECT_EQ(storedUnlocked(id), 0) << "achievement " << id;
        }
    }
    EXPECT_EQ(storedUnlockCount(), int32_t(c.before.size() + c.ids.size()));
}

std::string caseName(const ::testing::TestParamInfo<UnlockCase>& info) {
    std::string name;
    bool upper = true;
    for (const char* p = info.param.event; *p; p++) {
        if (isalnum(static_cast<unsigned char>(*p))) {
            name += upper ? char(toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Events, UnlockTable, ::testing::ValuesIn(UNLOCKS), caseName);

// A new achievement needs the event that unlocks it in the table above.
TEST(UnlockEvents, UnlockEveryAchievementOfTheGame) {
    for (const AchievementDefinition& a : achievementList) {
        bool unlocked = false;
        for (const UnlockCase& c : UNLOCKS)
            unlocked = unlocked || std::find(c.ids.begin(), c.ids.end(), int(a.id)) != c.ids.end();
        EXPECT_TRUE(unlocked) << "no event in the table unlocks achievement " << a.id;
    }
}

// Without a store nothing is reported, and play goes on as ever.
class ClosedStore : public GameWithStore {};

TEST_F(ClosedStore, UnlocksNothingAndPlayGoesOn) {
    registerAchievements();  // no profile on the card
    ASSERT_EQ(expIsOpen(), 0);
    notificationQueue.clear();
    freshPlayState();
    level = 4;
    startLevel();
    play.objectKind = ExtraLife;
    lives = 6;
    collectObject();
    EXPECT_EQ(level, 5);
    EXPECT_EQ(lives, 7);
    EXPECT_TRUE(notificationQueue.empty());
    EXPECT_FALSE(isStored("exp.dat"));
    freshPlayState();
}

}  // namespace
