// The play field drawn from its kept layer must be the picture a full
// drawing gives, frame after frame, whatever changed in between: rocks that
// land or explode, a new level, other pictures. Each frame is drawn both
// ways from the same state over noise, so a stale layer or an uncovered
// pixel shows.
#include <SDL/SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/headless/speedup_switches.h"
#include "game/field_layer.h"
#include "game/scene.h"
#include "game_fixture.h"
#include "shell/assets.h"
#include "tests/support/test_support.h"

namespace {

// What drawing a frame moves on: put back before the second drawing.
struct DrawnState {
    PlayState play;
    int32_t rayFrames, respawnTimer;
    std::vector<Explosion> explosions;
};

DrawnState drawnState() { return DrawnState{play, rayFrames, respawnTimer, explosions}; }

void restore(const DrawnState& state) {
    play = state.play;
    rayFrames = state.rayFrames;
    respawnTimer = state.respawnTimer;
    explosions = state.explosions;
}

void fillWithNoise() {
    for (int y = 0; y < screen->h; y++) {
        SDL_Rect row = {0, Sint16(y), Uint16(screen->w), 1};
        SDL_FillRect(screen, &row, SDL_MapRGB(screen->format, Uint8(30 + y), Uint8(220 - y / 2), Uint8(7 * y)));
    }
}

int differingPixels(const std::string& a, const std::string& b) {
    int count = 0;
    for (size_t i = 0; i + 1 < a.size() && i + 1 < b.size(); i += 2) count += a.compare(i, 2, b, i, 2) != 0;
    return count;
}

std::string backgroundPixels() {
    if (!backgroundSurface) return "";
    SDL_LockSurface(backgroundSurface);
    std::string bytes(static_cast<const char*>(backgroundSurface->pixels),
                      size_t(backgroundSurface->pitch) * backgroundSurface->h);
    SDL_UnlockSurface(backgroundSurface);
    return bytes;
}

class FieldLayer : public GameTest {
protected:
    DummyScreen display;

    void SetUp() override {
        GameTest::SetUp();
        linkGameData(dir.path());
        loadSprites();
        loadBackground();
        ASSERT_NE(backgroundSurface, nullptr) << "the game's pictures could not be loaded";
        ASSERT_NE(rock8Frames[0], nullptr);
        setFrameSpeedup(SPEEDUP_FIELD_LAYER, true);
    }

    void TearDown() override {
        setFrameSpeedup(SPEEDUP_FIELD_LAYER, true);
        freeFieldLayer();
        freeSprites();
        GameTest::TearDown();
    }

    // A small-rock level with a heap of a few rows, the exit on it, and the
    // hero, the ray, the ring, an object and explosions over it.
    static void busyField() {
        useRockWidth(8);
        play.exitX = 200;
        play.exitY = 144;
        for (int32_t y = FLOOR_Y; y >= 160; y -= 16)
            for (int32_t x = 0; x < 320; x += 8)
                if (x + 8 <= 200 || x >= 216) landedRocks.push_back(Rock{x, y, 0, (x / 8 + y / 16) % 5});
        fallingRocks = {Rock{40, 20, 1, 1}, Rock{196, 130, 1, 3}};
        explosions = {Explosion{64, 144, 0}, Explosion{120, 144, 3}};
        play.heroX = 194;  // half over the exit, feet on the heap
        play.heroY = 144;
        play.heroFrame = 1;
        givePower(Fly);
        play.objectState = OBJECT_FALLING;
        play.objectKind = Climb;
        play.objectX = 150;
        play.objectY = 150;  // half into the heap's top row
        rayFrames = 8;
        rayX = 180;
    }

    // Two frames drawn with the layer, each compared with the full drawing
    // of the same state.
    static void expectLayeredFramesAsFull(const std::string& after) {
        for (int frame = 0; frame < 2; frame++) {
            DrawnState state = drawnState();
            setFrameSpeedup(SPEEDUP_FIELD_LAYER, false);
            fillWithNoise();
            drawScene();
            std::string full = pixelBytes(screen);
            restore(state);
            setFrameSpeedup(SPEEDUP_FIELD_LAYER, true);
            fillWithNoise();
            drawScene();
            std::string layered = pixelBytes(screen);
            EXPECT_EQ(differingPixels(full, layered), 0) << after << ", frame " << frame;
        }
    }
};

struct Change {
    const char* what;
    std::function<void()> apply;
};

TEST_F(FieldLayer, EveryChangeOfTheFieldIsDrawnAsAFullDrawingDrawsIt) {
    busyField();
    const Change changes[] = {
        {"the first frame", [] {}},
        {"a rock lands on the heap", [] { landedRocks.push_back(Rock{16, 144, 0, 2}); }},
        {"two rocks land in one frame",
         [] {
             landedRocks.push_back(Rock{24, 144, 0, 3});
             landedRocks.push_back(Rock{240, 144, 0, 4});
         }},
        {"a landed rock explodes",
         [] {
             explosions.push_back(Explosion{landedRocks[7].x, landedRocks[7].y, 0});
             landedRocks.erase(landedRocks.begin() + 7);
         }},
        {"one rock explodes as another lands: the heap keeps its size",
         [] {
             landedRocks.erase(landedRocks.begin() + 3);
             landedRocks.push_back(Rock{32, 144, 0, 0});
         }},
        {"the hero walks over the exit and the ray moves",
         [] {
             play.heroX = 206;
             play.heroY = 140;
             rayX = 190;
             rayFrames = 4;
         }},
        {"the rocks change size", [] { useRockWidth(16); }},
        {"a new level: no heap, the exit elsewhere, another background",
         [] {
             landedRocks.clear();
             play.exitX = 40;
             play.exitY = 200;
             std::string old = backgroundPixels();
             for (int tries = 0; tries < 50 && backgroundPixels() == old; tries++) loadBackground();
             ASSERT_NE(backgroundPixels(), old) << "no other background";
         }},
        {"the first rock of the level lands", [] { landedRocks.push_back(Rock{48, FLOOR_Y, 0, 1}); }},
        {"the pictures loaded again",
         [] {
             freeSprites();
             loadSprites();
             loadBackground();
         }},
    };
    for (const Change& change : changes) {
        change.apply();
        expectLayeredFramesAsFull(change.what);
    }
}

// A field with no background, or one that does not cover the screen, is
// drawn over black, as the full drawing does.
TEST_F(FieldLayer, AFieldWithoutABackgroundStartsFromBlack) {
    busyField();
    SDL_FreeSurface(backgroundSurface);
    backgroundSurface = nullptr;
    expectLayeredFramesAsFull("no background");
    backgroundSurface = SDL_CreateRGBSurface(SDL_SWSURFACE, 200, 100, 16, 0, 0, 0, 0);
    SDL_FillRect(backgroundSurface, nullptr, SDL_MapRGB(backgroundSurface->format, 0, 0, 200));
    expectLayeredFramesAsFull("a small background");
}

}  // namespace
