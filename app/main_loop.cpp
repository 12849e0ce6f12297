// The main loop: one frame every 16 ms, the current screen's handler, the
// overlay on top.
#include <SDL/SDL.h>

#include "app/app.h"
#include "game/game_flow.h"
#include "overlay/overlay.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/presentation.h"
#include "screens/screen_table.h"
#include "shell/backdrop.h"
#include "shell/shell.h"

static uint32_t frameStamp = 0;

uint32_t frameWait(uint32_t elapsed) {
    int32_t wait = int32_t(FRAME_MS - elapsed);
    // A frame that took exactly its 16 ms still yields 1 ms to the system.
    if (wait == 0) wait = 1;
    // A frame that overran is not made up for.
    if (uint32_t(wait) > 99) return 0;
    return uint32_t(wait);
}

// The desktop's own events: closing the window leaves as the menu's exit
// does, and losing the focus pauses a game on the screens whose row says so.
static void handleGameEvents(const WindowEvents& events) {
    if (events.closeRequested) quitRequested = 1;
    const ScreenDefinition* shown = screenOfState(screenState);
    if (events.focusLost && shown && shown->focusLoss == PAUSES_THE_GAME) pauseGame();
}

void startFramePacing() { frameStamp = platformTicks(); }

void runFrame() {
    const ScreenDefinition* shown = screenOfState(screenState);
    if (!shown || !clearIsHidden(shown->clearing == PAINTS_WHOLE_FRAME)) SDL_FillRect(screen, nullptr, 0);
    platformReadButtons();
    WindowEvents events = platformWindowEvents();
    handleGameEvents(events);
    // The events, or the last frame's handler, may have moved the game on:
    // the screen of now is entered and its handler runs.
    enterMovedScreen();
    if (const ScreenDefinition* now = screenOfState(screenState)) now->frame();
    uint32_t wait = frameWait(platformTicks() - frameStamp);
    if (wait) platformDelay(wait);
    frameStamp = platformTicks();
    overlayDraw();
    // The finished frame, banner and all, goes to the display.
    platformShowFrame(events);
}

void runMainLoop() {
    while (!quitRequested) runFrame();
}
