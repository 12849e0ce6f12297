#include "platform/quit_signals.h"

#include <csignal>
#include <initializer_list>

static volatile sig_atomic_t quitSignal = 0;

// Only a flag: the main loop sees it at its next frame and ends there.
static void noteQuitSignal(int signal) { quitSignal = signal; }

void platformCatchQuitSignals() {
    struct sigaction action = {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    // A game stuck past the first signal ends at the second, as if it had
    // none; calls that were waiting go on rather than fail.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        // A signal the player's shell or nohup set aside stays set aside.
        struct sigaction before;
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

int platformQuitSignal() { return quitSignal; }
