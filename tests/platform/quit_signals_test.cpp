// The quit signals through the input door that every program shares: a
// signal closes the session at the next frame and is recorded as the close
// box is; the same signal sent twice at once (timeout(1), a shell passing a
// closed terminal's HUP on) is one request; a repeat after the grace ends
// the program at once; a signal the program was started ignoring stays
// ignored. Each case runs in a child process, whose handlers and flag it
// changes for good.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/buttons.h"
#include "platform/quit_signals.h"
#include "platform/replay.h"
#include "tests/headless/headless.h"
#include "tests/support/test_support.h"

namespace {

// What became of a child: its exit status, or the signal that ended it.
struct ChildOutcome {
    bool exited = false;
    int status = -1;
    int signal = 0;
};

// Runs `body` in a child, which returns the status it exits with.
template <typename Body>
ChildOutcome runChild(Body body) {
    fflush(stdout);
    fflush(stderr);
    pid_t child = fork();
    if (child == 0) _exit(body());
    ChildOutcome outcome;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return outcome;
    outcome.exited = WIFEXITED(status);
    outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

// A check in the child: says which one failed, by its exit status.
#define CHILD_CHECK(condition, status)                          \
    do {                                                        \
        if (!(condition)) {                                     \
            fprintf(stderr, "child: failed: %s\n", #condition); \
            return status;                                      \
        }                                                       \
    } while (0)

TEST(QuitSignals, OneRequestSentTwiceAtOnceClosesTheSessionAndIsRecorded) {
    ScratchDir dir;
    std::string path = dir.file("signalled.replay");
    ChildOutcome outcome = runChild([&] {
        platformCatchQuitSignals();
        CHILD_CHECK(platformStartRecording(path), 10);
        platformRecordWorld(replayDefaultWorld());
        headlessQueueButtons(buttonsPressed({BUTTON_A}));
        platformReadButtons();
        CHILD_CHECK(!platformWindowEvents().closeRequested, 11);
        // As timeout(1) does: to the game, then at once to its group.
        kill(getpid(), SIGTERM);
        kill(getpid(), SIGTERM);
        CHILD_CHECK(platformQuitSignal() == SIGTERM, 12);
        headlessQueueButtons(buttonsHeld({BUTTON_LEFT}));
        platformReadButtons();
        CHILD_CHECK(platformWindowEvents().closeRequested, 13);
        CHILD_CHECK(platformButtonHeld(BUTTON_LEFT), 14);
        platformFinishRecording();
        return 0;
    });
    ASSERT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
    ASSERT_EQ(outcome.status, 0);

    ASSERT_TRUE(platformStartReplay(path, false)) << platformReplayError();
    EXPECT_EQ(platformReplayFramesRecorded(), 2);
    platformReadButtons();
    EXPECT_FALSE(platformWindowEvents().closeRequested);
    platformReadButtons();
    EXPECT_TRUE(platformWindowEvents().closeRequested) << "the signal is recorded as a closed window";
    EXPECT_TRUE(platformButtonHeld(BUTTON_LEFT));
    platformStopReplay();
}

TEST(QuitSignals, ARepeatAfterTheGraceEndsTheProgramAtOnce) {
    ChildOutcome outcome = runChild([] {
        platformCatchQuitSignals();
        kill(getpid(), SIGHUP);
        CHILD_CHECK(platformQuitSignal() == SIGHUP, 10);
        usleep((QUIT_REPEAT_GRACE_MS + 200) * 1000);
        // A game stuck past its first signal: the second ends it.
        kill(getpid(), SIGINT);
        return 11;
    });
    EXPECT_FALSE(outcome.exited) << "exit status " << outcome.status;
    EXPECT_EQ(outcome.signal, SIGINT);
}

TEST(QuitSignals, ASignalTheProgramWasStartedIgnoringStaysIgnored) {
    ChildOutcome outcome = runChild([] {
        signal(SIGHUP, SIG_IGN);  // as nohup starts it
        platformCatchQuitSignals();
        kill(getpid(), SIGHUP);
        CHILD_CHECK(platformQuitSignal() == 0, 10);
        platformReadButtons();
        CHILD_CHECK(!platformWindowEvents().closeRequested, 11);
        return 0;
    });
    EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.status, 0);
}

}  // namespace
