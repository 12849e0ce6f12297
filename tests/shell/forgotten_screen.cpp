// Never linked: the test screen_switch_finds_a_forgotten_screen compiles this
// and expects the compiler to refuse it, because the switch below leaves out
// the pause. So a switch over the screens that forgets one, as the soak's
// player would with a new screen, stops the build.
#include "shell/shell.h"

int forgetsThePause(ScreenState state) {
    switch (state) {
    case SCREEN_SPLASH: return 0;
    case SCREEN_MENU: return 1;
    case SCREEN_PLAY: return 2;
    case SCREEN_ACHIEVEMENTS: return 4;
    }
    return -1;
}
