#include "platform/clock.h"

#include <SDL/SDL.h>

#include <ctime>

#include "platform/replay.h"

uint32_t platformTicks() {
    uint32_t ticks;
    if (replayNextTicks(ticks)) return ticks;
    ticks = SDL_GetTicks();
    replayRecordTicks(ticks);
    return ticks;
}

// A replay played flat out does not wait.
void platformDelay(uint32_t milliseconds) {
    if (platformReplaying() && !replayPaced()) return;
#ifdef __EMSCRIPTEN__
    // In a browser the page's refresh paces the frames (platform/web/browser.h);
    // a sleep there would only hold the page still.
    (void)milliseconds;
    return;
#endif
    SDL_Delay(milliseconds);
}

uint32_t platformSeconds() {
    uint32_t seconds;
    if (replayNextSeconds(seconds)) return seconds;
    seconds = uint32_t(time(nullptr));
    replayRecordSeconds(seconds);
    return seconds;
}
