// Runs a case in a child process that is stopped by an alarm, so that code
// which waits forever (on a FIFO, say) fails the test instead of freezing
// the whole test run.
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
    CHILD_HUNG,    // still busy when the alarm went off
};

// Generous, for a loaded machine and the sanitizers: nothing in a case waits
// on purpose, so only a case that hangs ever reaches it.
const unsigned CHILD_ALARM_SECONDS = 30;

inline ChildEnd runInChild(const std::function<void()>& body) {
    fflush(stdout);
    fflush(stderr);
    pid_t child = fork();
    if (child < 0) return CHILD_FAILED;
    if (child == 0) {
        alarm(CHILD_ALARM_SECONDS);
        body();
        fflush(stdout);
        // No destructors: the scratch directories belong to the parent.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return CHILD_HUNG;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? CHILD_PASSED : CHILD_FAILED;
}

inline std::ostream& operator<<(std::ostream& out, ChildEnd end) {
    return out << (end == CHILD_PASSED ? "passed" : end == CHILD_FAILED ? "failed" : "hung");
}
