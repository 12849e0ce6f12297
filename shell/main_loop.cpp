// The main loop: one frame every 16 ms, the current screen's handler, the
// overlay on top.
#include <SDL/SDL.h>

#include "overlay/overlay.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "screens/screens.h"
#include "game/play.h"
#include "game/play_state.h"
#include "shell/display.h"
#include "shell/shell.h"

uint32_t frameStamp = 0;

typedef void (*FrameHandler)();
static const FrameHandler screenHandlers[] = {splashFrame, menuFrame, playFrame, pauseFrame};

uint32_t frameWait(uint32_t elapsed) {
    int32_t wait = int32_t(FRAME_MS - elapsed);
    // A frame that took exactly its 16 ms still yields 1 ms to the system.
    if (wait == 0) wait = 1;
    // A frame that overran is not made up for.
    if (uint32_t(wait) > 99) return 0;
    return uint32_t(wait);
}

// The desktop's own events: closing the window leaves as the menu's exit
// does, and a game that loses the focus pauses as Start would.
static void handleWindowEvents() {
    const WindowEvents& events = platformWindowEvents();
    if (events.closeRequested) quitRequested = 1;
    if (events.toggleFullscreen) toggleFullscreen();
    if (events.screenshot) saveScreenshot();
    if (events.focusLost && screenState == SCREEN_PLAY) {
        screenState = SCREEN_PAUSE;
        playStartReleased = 0;
    }
}

void runFrame() {
    SDL_FillRect(screen, nullptr, 0);
    platformReadButtons();
    handleWindowEvents();
    if (screenState >= SCREEN_SPLASH && screenState <= SCREEN_PAUSE) screenHandlers[screenState]();
    uint32_t wait = frameWait(platformTicks() - frameStamp);
    if (wait) platformDelay(wait);
    frameStamp = platformTicks();
    overlayDraw();
    presentFrame();
}

void runMainLoop() {
    while (!quitRequested) runFrame();
}
