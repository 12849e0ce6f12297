#include "platform/clock.h"

#include <SDL/SDL.h>

#include "platform/replay.h"

static bool testClock = false;
static uint32_t testTicks = 0;

uint32_t platformTicks() {
    uint32_t ticks;
    if (replayNextTicks(ticks)) return ticks;
    ticks = testClock ? testTicks : SDL_GetTicks();
    replayRecordTicks(ticks);
    return ticks;
}

void platformDelay(uint32_t milliseconds) {
    if (platformReplaying() && !replayPaced()) return;
    if (testClock)
        testTicks += milliseconds;
    else
        SDL_Delay(milliseconds);
}

void platformUseTestClock(uint32_t startTicks) {
    testClock = true;
    testTicks = startTicks;
}

void platformUseRealClock() { testClock = false; }
bool platformTestClockActive() { return testClock; }
void platformSetTicks(uint32_t ticks) { testTicks = ticks; }
void platformAdvanceTicks(uint32_t milliseconds) { testTicks += milliseconds; }
