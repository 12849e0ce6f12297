// The millisecond clock and the pacing sleep.
//
// Every reading of time in the game goes through here, so tests and replays
// can run frames on a clock of their own without waiting.
#pragma once
#include <cstdint>

uint32_t platformTicks();
void platformDelay(uint32_t milliseconds);

// Test clock: platformTicks returns the set time, and platformDelay moves it
// forward instead of sleeping.
void platformUseTestClock(uint32_t startTicks);
void platformUseRealClock();
bool platformTestClockActive();
void platformSetTicks(uint32_t ticks);
void platformAdvanceTicks(uint32_t milliseconds);
