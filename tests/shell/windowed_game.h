// The real game in its window under SDL's dummy driver: real start-up, SDL
// key events, the test clock, a card and a home of its own, and the test
// desktop to open on.
#pragma once
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "overlay/overlay.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "shell/shell.h"
#include "tests/headless/test_clock.h"
#include "tests/headless/test_desktop.h"
#include "tests/support/fresh_game.h"
#include "tests/support/test_support.h"

class WindowedGame : public ::testing::Test {
protected:
    ScratchDir gameDir;
    ScratchDir card;
    ScratchDir home;  // XDG_DATA_HOME: screenshots go under it
    std::unique_ptr<InDirectory> inGameDir;

    void SetUp() override {
        linkGameData(gameDir.path());
        setenv("BRAKKAL2_CARD", card.path().c_str(), 1);
        setenv("XDG_DATA_HOME", home.path().c_str(), 1);
        inGameDir = std::make_unique<InDirectory>(gameDir.path());
        headlessSetTicks(5000);
    }

    void TearDown() override {
        if (screen) shutDownGame();
        freshGameState();
        unsetenv("BRAKKAL2_CARD");
        unsetenv("XDG_DATA_HOME");
        testDesktop = {1920, 1080, 32};
    }

    bool start(const std::vector<std::string>& args) { return restartGame(args); }

    // A key as SDL delivers it to the game.
    static void press(SDLKey key, SDLMod mod = KMOD_NONE) {
        SDL_Event event = {};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }

    // Whether the front banner stands open with its bar at this moment.
    static bool bannerOpen() {
        if (notificationQueue.empty()) return false;
        const Notification& note = notificationQueue.front();
        uint32_t t = platformTicks() - note.startTime;
        return t >= note.openEnd && t < note.textEnd;
    }

    // A pixel of the bar below the banner's texts.
    static constexpr int BAR_X = 100, BAR_Y = 232;
};
