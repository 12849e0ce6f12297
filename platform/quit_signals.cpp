#include "platform/quit_signals.h"

#include <csignal>
#include <ctime>
#include <initializer_list>

static const int QUIT_SIGNALS[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

static volatile sig_atomic_t quitSignal = 0;
// When the first one came, on the monotonic clock; written before quitSignal.
static timespec firstSignalAt;

static long long millisecondsSince(const timespec& then) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - then.tv_sec) * 1000LL + (now.tv_nsec - then.tv_nsec) / 1000000;
}

// Only a flag: the main loop sees it at its next frame and ends there. The
// same request often comes twice at once (timeout and kill(1) with a process
// group send to the game and then to its group, a shell passes a closed
// terminal's HUP on to its jobs): a repeat within the grace is that same
// request. A later one ends the game at once, as if it had no handler.
static void noteQuitSignal(int signal) {
    if (quitSignal == 0) {
        clock_gettime(CLOCK_MONOTONIC, &firstSignalAt);
        quitSignal = signal;
        return;
    }
    if (millisecondsSince(firstSignalAt) < QUIT_REPEAT_GRACE_MS) return;
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // Blocked while this handler runs, it takes effect as the handler returns.
    raise(signal);
}

void platformCatchQuitSignals() {
    struct sigaction action = {};
    action.sa_handler = noteQuitSignal;
    // One handler at a time: a second signal waits for the first's.
    sigemptyset(&action.sa_mask);
    for (int signal : QUIT_SIGNALS) sigaddset(&action.sa_mask, signal);
    // Calls that were waiting go on rather than fail.
    action.sa_flags = SA_RESTART;
    for (int signal : QUIT_SIGNALS) {
        // A signal the player's shell or nohup set aside stays set aside.
        struct sigaction before;
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

int platformQuitSignal() { return quitSignal; }
