// Runs a case in a child process that the test stops after a while, so that
// code which waits forever (on a FIFO, say) fails the test instead of
// freezing the whole test run.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

enum ChildEnd {
    CHILD_PASSED,
    CHILD_FAILED,  // an expectation failed in the child (printed there)
    CHILD_HUNG,    // still busy when its time was up
};

// Generous, for a loaded machine and the sanitizers: nothing in a case waits
// on purpose, so only a case that hangs ever reaches it.
const int CHILD_SECONDS = 30;

// Whether the running test failed after its first `parts` results.
inline bool failedSince(int parts) {
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = parts; i < result->total_part_count(); i++) {
        if (result->GetTestPartResult(i).failed()) return true;
    }
    return false;
}

inline ChildEnd runInChild(const std::function<void()>& body) {
    fflush(stdout);
    fflush(stderr);
    // The child reports its own failures only, not those of earlier cases.
    int parts = testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    pid_t child = fork();
    if (child < 0) return CHILD_FAILED;
    if (child == 0) {
        body();
        fflush(stdout);
        // No destructors: the scratch directories belong to the parent.
        _exit(failedSince(parts) ? 1 : 0);
    }
    // The parent keeps the time (an alarm in the child would not do: SDL
    // takes over the interval timer).
    int status = 0;
    for (int waited = 0; waited < CHILD_SECONDS * 100; waited++) {
        pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? CHILD_PASSED : CHILD_FAILED;
        if (ended < 0 && errno != EINTR) return CHILD_FAILED;
        usleep(10000);
    }
    kill(child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return CHILD_HUNG;
}

inline std::ostream& operator<<(std::ostream& out, ChildEnd end) {
    return out << (end == CHILD_PASSED ? "passed" : end == CHILD_FAILED ? "failed" : "hung");
}

// The id of a process that has come and gone: what a writer that died left
// behind carries it.
inline long goneProcessId() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return long(child);
}
