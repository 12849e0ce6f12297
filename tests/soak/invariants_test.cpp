// The soak's checks must notice a broken game, or a long soak proves nothing.
#include <gtest/gtest.h>

#include <functional>

#include "game/play_state.h"
#include "overlay/overlay.h"
#include "shell/assets.h"
#include "shell/shell.h"
#include "tests/soak/invariants.h"
#include "tests/support/fresh_game.h"

namespace {

// A small level of 16-pixel rocks: a column of three, one beside it, and one
// rock on its way down.
void setUpValidGame() {
    // The fresh state comes first, as the lines below only change what the checks need. The faults
    // rely on these values and on the order of the rocks in both lists.
    freshPlayState();
    notificationQueue.clear();
    screenState = SCREEN_PLAY;
    masterVolume = 120;
    rockWidth = 16;
    rockSize = 1;
    play.exitX = 64;
    play.exitY = 48;
    play.heroX = 100;
    play.heroY = FLOOR_Y;
    // The fields are x, y, the falling mark and the picture variant. Each rock above the floor has
    // its support 16 pixels below: 176 on 192, 192 on 208.
    landedRocks = {{32, 208, 0, 0}, {32, 192, 0, 1}, {48, 208, 0, 2}, {32, 176, 0, 3}};
    fallingRocks = {{304, 20, 1, 4}};
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique.
struct Fault {
    const char* name;
    std::function<void()> breakGame;
    const char* reported;  // a word of the report
};

// The valid game is rebuilt before each fault, so that faults do not add up. The screen is put
// back afterwards because one fault leaves it at a value that is no screen.
class SoakInvariants : public ::testing::TestWithParam<Fault> {
protected:
    void SetUp() override { setUpValidGame(); }
    void TearDown() override {
        freshPlayState();
        screenState = SCREEN_SPLASH;
    }
};

TEST(SoakInvariantsHold, ForAValidGameAndAtTheEdgesOfTheField) {
    setUpValidGame();
    EXPECT_EQ(brokenInvariant(true), "");
    play.objectState = OBJECT_FALLING;  // the last kind of the powers' table
    play.objectX = 96;
    // Kinds count from 1, so OBJECT_KINDS itself is still valid; the faults below try 0 and
    // OBJECT_KINDS + 1.
    play.objectKind = OBJECT_KINDS;
    EXPECT_EQ(brokenInvariant(true), "");
    play.objectState = OBJECT_NONE;
    play.heroX = HERO_MAX_X;  // a double-speed step just beyond the right edge
    play.heroY = -10;         // flown up to the top
    EXPECT_EQ(brokenInvariant(true), "");
    play.heroX = HERO_MIN_X;
    landedRocks.clear();
    // Fills the field: 40 columns by 10 rows is 400 rocks, exactly MAX_LANDED_ROCKS. Each column
    // is listed from the top down, so a rock comes before its support and the check has to cope
    // with that order.
    for (int x = 0; x < 320; x += 8)
        for (int y = 64; y <= 208; y += 16) landedRocks.push_back({x, y, 0, 0});
    // Width and size change together, and before the next check: at width 16 the columns at x 8,
    // 24 and so on would be refused.
    rockWidth = 8;
    rockSize = 2;
    // The last column of this width: 312 + 8 = 320.
    fallingRocks = {{312, -40, 1, 0}};  // queued above the screen
    EXPECT_EQ(brokenInvariant(true), "");
    freshPlayState();
}

TEST(SoakInvariantsHold, BeforeTheFirstGameOnlyTheScreensCount) {
    freshPlayState();
    screenState = SCREEN_MENU;
    EXPECT_EQ(brokenInvariant(false), "");
    // SCREEN_COUNT is the first value past the real screens. It must be reported even though no
    // game has started.
    screenState = ScreenState(SCREEN_COUNT);
    EXPECT_NE(brokenInvariant(false), "");
    // This test has no fixture to tidy up after it, so it restores the screen itself.
    screenState = SCREEN_SPLASH;
}

// An empty report contains none of the words, so a fault that goes unnoticed fails here as well.
TEST_P(SoakInvariants, NoticeTheFault) {
    GetParam().breakGame();
    std::string report = brokenInvariant(true);
    EXPECT_NE(report.find(GetParam().reported), std::string::npos) << report;
}

// Each entry starts from the valid game and disturbs it in one place. Where that upsets a second
// rule, the earlier check does the reporting: the rock moved to y 224 also leaves (32, 192)
// without support, but the rows are tested first.
const Fault faults[] = {
    {"RockBetweenColumns", [] { fallingRocks[0].x = 300; }, "columns"},
    {"RockPastTheRightEdge", [] { landedRocks[2].x = 320; }, "columns"},
    {"LandedRockOffTheRows", [] { landedRocks[1].y = 190; }, "rows"},
    {"LandedRockInTheExitRow", [] { landedRocks.push_back({96, 48, 0, 0}); }, "rows"},
    {"LandedRockBelowTheFloor", [] { landedRocks[0].y = 224; }, "rows"},
    {"TwoRocksInOnePlace", [] { landedRocks.push_back({48, 208, 0, 1}); }, "two landed rocks"},
    {"RockOnNothing", [] { landedRocks.push_back({96, 192, 0, 1}); }, "rests on nothing"},
    {"FallingRockThroughTheFloor", [] { fallingRocks[0].y = 212; }, "floor"},
    {"PictureVariantOutOfRange", [] { fallingRocks[0].variant = 5; }, "variant"},
    {"RockSizeAndWidthDisagree", [] { rockWidth = 32; }, "rock size"},
    {"TooManyLandedRocks",
     [] {
         // All 401 rocks share one place, yet the count is what gets reported, because it is
         // tested before the places.
         landedRocks.assign(MAX_LANDED_ROCKS + 1, Rock{0, 208, 0, 0});
     },
     "landed rocks"},
    {"FallingRocksPileUp", [] { fallingRocks.assign(MAX_FALLING_ROCKS + 1, Rock{0, 0, 1, 0}); }, "falling"},
    {"ExplosionsNeverRetired", [] { explosions.assign(MAX_EXPLOSIONS + 1, Explosion{0, 48, 9}); }, "explosions"},
    {"HeroBeyondTheRightEdge", [] { play.heroX = HERO_MAX_X + 2; }, "hero"},
    {"HeroBelowTheFloor", [] { play.heroY = FLOOR_Y + 2; }, "hero"},
    {"HeroFarAboveTheScreen", [] { play.heroY = HERO_MIN_Y - 2; }, "hero"},
    {"HeroPictureOutOfRange", [] { play.heroFrame = HERO_FRAMES; }, "picture"},
    {"ObjectOfNoKind",
     [] {
         // State and column are valid (96 is a multiple of 16), which leaves the kind as the
         // fault.
         play.objectState = OBJECT_FALLING;
         play.objectX = 96;
         play.objectKind = OBJECT_KINDS + 1;
     },
     "kinds"},
    {"PowerOfNoKind",
     [] {
         // The active power alone makes the kind count here; no object is set up.
         play.powerActive = 1;
         play.objectKind = 0;
     },
     "kinds"},
    {"UnknownScreen", [] { screenState = ScreenState(SCREEN_COUNT); }, "screen"},
    {"BannersPileUp",
     [] { notificationQueue.assign(MAX_QUEUED_BANNERS + 1, Notification()); },
     "banners"},
    {"NegativeScore", [] { score = -1; }, "score"},
};

// Names each case after its fault, so that a failure shows the fault and not just an index.
INSTANTIATE_TEST_SUITE_P(Faults, SoakInvariants, ::testing::ValuesIn(faults),
                         [](const ::testing::TestParamInfo<Fault>& param) { return std::string(param.param.name); });

}  // namespace
