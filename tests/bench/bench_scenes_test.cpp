// Every scene the benchmark measures, drawn with every speed-up, without
// each one alone and without any: the same picture each time. The screen
// holds noise before each frame, so a clear that was wrongly left out
// shows.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_card.h"
#include "bench/levers.h"
#include "bench/presentation_scenes.h"
#include "bench/scenes.h"
#include "bench/score_scene.h"
#include "game/play_state.h"
#include "localisation/text_table.h"
#include "overlay/overlay.h"
#include "shell/shell.h"
#include "tests/support/fresh_game.h"
#include "tests/support/test_support.h"

namespace {

class BenchScenes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gameDir = std::make_unique<ScratchDir>();
        linkGameData(gameDir->path());
        inGameDir = std::make_unique<InDirectory>(gameDir->path());
        // As a fresh process finds the game; its language list is made in
        // this directory.
        freshGameState();
        started = benchStartGame();
    }

    static void TearDownTestSuite() {
        if (started) benchStopGame();
        setAllLevers(true);
        inGameDir.reset();
        gameDir.reset();
    }

    void SetUp() override { ASSERT_TRUE(started) << "SDL could not be set up"; }

    static std::unique_ptr<ScratchDir> gameDir;
    static std::unique_ptr<InDirectory> inGameDir;
    static bool started;
};

std::unique_ptr<ScratchDir> BenchScenes::gameDir;
std::unique_ptr<InDirectory> BenchScenes::inGameDir;
bool BenchScenes::started = false;

// Colours in stripes, never black: whatever of it a frame leaves shows.
void fillWithNoise(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; y++) {
        SDL_Rect row = {0, Sint16(y), Uint16(surface->w), 1};
        SDL_FillRect(surface, &row, SDL_MapRGB(surface->format, Uint8(40 + y), Uint8(200 - y / 2), Uint8(90 + y % 7)));
    }
}

// One frame of the scene, as the benchmark measures it, over noise.
std::string frameOf(const Scene& scene) {
    scene.prepare();
    restartLandingScores();
    fillWithNoise(screen);
    scene.frame();
    return pixelBytes(screen);
}

// The scenes that draw the game's picture; the others show it in a window.
std::vector<const Scene*> pictureScenes() {
    std::vector<const Scene*> scenes;
    for (int i = 0; i < benchSceneCount; i++)
        if (benchScenes[i].frame != presentationFrame) scenes.push_back(&benchScenes[i]);
    return scenes;
}

// The second frame too: what a speed-up keeps from the frame before must
// still be right after the lever was moved.
void expectSamePictures(const Scene& scene, const std::string& expected, const std::string& variant) {
    for (int frame = 0; frame < 2; frame++)
        EXPECT_TRUE(frameOf(scene) == expected) << scene.name << " " << variant << ", frame " << frame;
}

TEST_F(BenchScenes, EverySpeedUpDrawsTheScenesPictureAsWithoutIt) {
    std::vector<const Scene*> scenes = pictureScenes();
    ASSERT_GE(scenes.size(), 7u);
    for (const Scene* scene : scenes) {
        setAllLevers(true);
        frameOf(*scene);
        std::string withAll = frameOf(*scene);
        for (int i = 0; i < benchLeverCount; i++) {
            setAllLevers(true);
            benchLevers[i].set(false);
            expectSamePictures(*scene, withAll, std::string("without ") + benchLevers[i].name);
        }
        setAllLevers(false);
        expectSamePictures(*scene, withAll, "without any speed-up");
        setAllLevers(true);
        expectSamePictures(*scene, withAll, "with every speed-up again");
    }
}

// The landing scene must really land a rock and change the score, or it
// would measure nothing of either.
TEST_F(BenchScenes, TheLandingSceneLandsARockAndChangesTheScore) {
    const Scene* scene = findScene("score");
    ASSERT_NE(scene, nullptr);
    setAllLevers(true);
    scene->prepare();
    size_t landed = landedRocks.size();
    int32_t scoreBefore = score;
    scene->frame();
    EXPECT_EQ(landedRocks.size(), landed + 1);
    EXPECT_NE(score, scoreBefore);
}

}  // namespace
