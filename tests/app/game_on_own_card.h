// The app tests' surroundings: a scratch game directory with the game's data
// as the working directory, a card of its own named by BRAKKAL2_CARD, and
// the test clock at five seconds. The real start-up is the test's to run.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/headless/headless.h"
#include "tests/support/fresh_game.h"
#include "tests/support/test_support.h"

class GameOnOwnCard : public ::testing::Test {
protected:
    ScratchDir gameDir;
    ScratchDir card;
    std::unique_ptr<InDirectory> inGameDir;

    void SetUp() override {
        linkGameData(gameDir.path());
        setenv("BRAKKAL2_CARD", card.path().c_str(), 1);
        inGameDir = std::make_unique<InDirectory>(gameDir.path());
        headlessSetTicks(5000);
    }

    void TearDown() override {
        freshGameState();
        unsetenv("BRAKKAL2_CARD");
    }
};
