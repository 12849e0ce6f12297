// A game directory with the real data and language files, a memory card with
// Ann's profile, and a dummy screen: what the game meets at start-up.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "store/little_endian.h"
#include "game/achievements.h"
#include "localisation/text_table.h"
#include "overlay/overlay.h"
#include "platform/clock.h"
#include "shell/shell.h"
#include "store/exp.h"
#include "tests/headless/headless.h"
#include "tests/support/test_support.h"

class GameWithStore : public ::testing::Test {
protected:
    static constexpr const char* GAME_DIR = "exp/ann/quenlorix_brakkal2/";
    static constexpr uint32_t START_TICKS = 1000;

    ScratchDir gameDir;  // the working directory, with data/ and lang/
    ScratchDir card;
    DummyScreen display;
    std::unique_ptr<InDirectory> inGameDir;

    void SetUp() override {
        linkGameData(gameDir.path());
        inGameDir = std::make_unique<InDirectory>(gameDir.path());
        textTable = TextTable();  // lists lang/ of this directory
        notificationQueue.clear();
        headlessSetTicks(START_TICKS);
        expSetStoreRoot((card.path() + "/exp/").c_str());
    }
    void TearDown() override {
        overlayFree();
        notificationQueue.clear();
    }

    void writeProfile(const std::string& language) {
        card.write("exp/activeexp", "ann\n");
        card.write("exp/ann/exp.cfg", "name=Ann\nlang=" + language + "\n");
    }
    std::string stored(const std::string& name) const { return card.read(GAME_DIR + name); }
    bool isStored(const std::string& name) const { return card.exists(GAME_DIR + name); }

    static int32_t readInt(const std::string& bytes, size_t at) {
        if (bytes.size() < at + 4) return -1;
        return expstore::readLittleInt32(bytes, at);
    }
    // The unlocked field of an achievement's record in "exp.dat" (records
    // are defined in rising order).
    int32_t storedUnlocked(int id) const { return readInt(stored("exp.dat"), (id - 1) * 16 + 12); }
    // The summary's count of unlocks.
    int32_t storedUnlockCount() const { return readInt(stored("exp.summary"), 0); }

    int languageIndex(const std::string& name) const {
        for (int i = 0; i < textTable.languageCount(); i++)
            if (name == textTable.languageName(i)) return i;
        return -1;
    }
};
