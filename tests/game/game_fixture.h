// A running game in a known state, driven frame by frame through the real
// globals, scripted buttons and a test clock.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>

#include "game/play.h"
#include "game/play_state.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "shell/shell.h"
#include "tests/headless/headless.h"
#include "tests/support/fresh_game.h"
#include "tests/support/test_support.h"

class GameTest : public ::testing::Test {
protected:
    ScratchDir dir;
    InDirectory in{dir.path()};  // no data: every picture and sound slot stays empty

    void SetUp() override {
        freshPlayState();
        seedRandom(1);
        headlessSetTicks(10000);
        screenState = SCREEN_PLAY;
        masterVolume = 120;
        playStartReleased = 1;
        useRockWidth(32);
        play.exitX = 0;
        play.exitY = 48;
        play.heroX = 160;
        play.heroY = FLOOR_Y;
        play.heroState = Normal;
        respawnTimer = 0;
        thunderOdds = 1 << 30;  // no rays unless a test wants them
    }

    void TearDown() override {
        freshPlayState();
    }

    static void useRockWidth(int width) {
        rockWidth = width;
        rockSize = width == 32 ? 0 : width == 16 ? 1 : 2;
    }

    // One play frame with these buttons held, as the main loop runs it.
    static void frame(std::initializer_list<int> held = {}) {
        headlessQueueButtons(buttonsHeld(held));
        platformReadButtons();
        playFrame();
    }

    static void givePower(int kind) {
        play.objectKind = kind;
        play.powerActive = 1;
        play.powerStartTicks = platformTicks();
    }

    static Rock rockAt(int x, int y, int falling = 0) { return Rock{x, y, falling, 0}; }

    // A column of landed rocks from the floor up, `count` high.
    static void stackColumn(int x, int count) {
        for (int i = 0; i < count; i++) landedRocks.push_back(rockAt(x, FLOOR_Y - 16 * i));
    }
};
