#include "game/game_flow.h"
#include "game/play_state.h"
#include "game/scene.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "screens/screens.h"
#include "screens/text_places.h"
#include "shell/shell.h"

// The running power's start moves forward by the time spent here, so its
// thirty seconds do not run out while the game stands still.
static void holdPowerClock() {
    uint32_t now = platformTicks();
    play.powerStartTicks += now - play.lastPlayTicks;
    play.lastPlayTicks = now;
}

// Resuming needs a fresh press of Start: the press that paused the game must
// not end the pause too. Select is tested first and wins over Start.
static void handlePauseButtons() {
    if (!platformButtonHeld(BUTTON_START)) startReleased = 1;
    if (platformButtonHeld(BUTTON_SELECT)) abandonGame();
    if (platformButtonHeld(BUTTON_START) && startReleased) resumeGame();
}

void pauseFrame() {
    holdPowerClock();
    handlePauseButtons();
    drawScene();
    drawPlacedShadowed(PAUSED, 255, 0, 0);
    drawPlacedShadowed(PAUSE_CONTINUE, 255, 50, 50);
    drawPlacedShadowed(PAUSE_QUIT, 255, 50, 50);
}
