// A recorded session through the program's own pieces, in the order
// app/main.cpp runs them, for each way out: the menu's exit, the closed
// window and a quit signal. The recording takes the place of the player's
// old one at the first frame, so that no way out from there leaves it only
// as the hidden temporary; finished, it plays back to the frame where the
// session ended, through the same input door.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/replay_world.h"
#include "platform/buttons.h"
#include "platform/quit_signals.h"
#include "platform/replay.h"
#include "shell/options.h"
#include "shell/shell.h"
#include "tests/app/game_on_own_card.h"
#include "tests/headless/headless.h"
#include "tests/store/child_process.h"
#include "tests/support/fresh_game.h"
#include "tests/support/test_support.h"

namespace {

const std::string MAGIC = "BRAKKAL2 REPLAY\n";

struct WayOut {
    const char* name;
    void (*leave)();
};

const WayOut WAYS_OUT[] = {
    {"the menu's exit", headlessQueueMenuExit},
    {"the window closed",
     [] {
         WindowEvents closed;
         closed.closeRequested = true;
         headlessQueueButtons(buttonsHeld({BUTTON_LEFT}));
         headlessQueueButtons(ButtonFrame(), closed);
     }},
    {"a quit signal",
     [] {
         headlessQueueButtons(buttonsPressed({BUTTON_A}));
         platformCatchQuitSignals();
         raise(SIGTERM);
     }},
};

bool startSession(const std::string& option, const std::string& path) {
    std::vector<std::string> args = {option, path};
    if (option == "--replay") args.push_back("--fast");
    options = GameOptions();
    (option == "--record" ? options.recordPath : options.replayPath) = path;
    return startSessionRecording() && restartGame(args);
}

// True when the replay played to its recorded end.
bool endSession() {
    bool stoppedEarly = finishSessionRecording();
    shutDownGame();
    leaveReplayWorld();
    return !stoppedEarly;
}

void recordSession(const WayOut& way, const ScratchDir& runs) {
    const std::string path = runs.file("best.replay");
    runs.write("best.replay", "the player's old recording");
    ASSERT_TRUE(startSession("--record", path));
    headlessQueueButtons(ButtonFrame());
    runFrame();
    std::string atFirstFrame = runs.read("best.replay");
    EXPECT_EQ(atFirstFrame.compare(0, MAGIC.size(), MAGIC), 0) << "in place from the first frame";
    EXPECT_EQ(runs.namesBesides({"best.replay"}), std::vector<std::string>());

    way.leave();
    runMainLoop();
    endSession();
    EXPECT_EQ(runs.namesBesides({"best.replay"}), std::vector<std::string>()) << "no hidden temporary";
    EXPECT_GT(runs.read("best.replay").size(), atFirstFrame.size());
}

void playBack(const ScratchDir& runs) {
    ASSERT_TRUE(startSession("--replay", runs.file("best.replay"))) << platformReplayError();
    EXPECT_TRUE(platformReplayWarnings().empty());
    int recorded = platformReplayFramesRecorded();
    runMainLoop();
    // The session's own last frame ends the replay: its end was recorded.
    EXPECT_FALSE(platformReplayFinished());
    EXPECT_EQ(platformReplayFramesPlayed(), recorded);
    EXPECT_TRUE(endSession()) << "it plays to its recorded end";
}

class RecordingExit : public GameOnOwnCard {
protected:
    ScratchDir runs;

    void TearDown() override {
        GameOnOwnCard::TearDown();
        options = GameOptions();
    }
};

// Each session is recorded in a child process, where a signal's flag may
// stay set for good, and played back here.
TEST_F(RecordingExit, EveryWayOutLeavesTheRecordingInPlaceAndWhole) {
    for (const WayOut& way : WAYS_OUT) {
        SCOPED_TRACE(way.name);
        ASSERT_EQ(runInChild([&] { recordSession(way, runs); }), CHILD_PASSED);
        playBack(runs);
    }
}

}  // namespace
