#include "platform/clock.h"

#include <SDL/SDL.h>

static bool testClock = false;
static uint32_t testTicks = 0;

uint32_t platformTicks() { return testClock ? testTicks : SDL_GetTicks(); }

void platformDelay(uint32_t milliseconds) {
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
