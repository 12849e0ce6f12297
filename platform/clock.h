// The millisecond clock, the pacing sleep and the seconds that seed the
// random numbers.
//
// Every reading of time in the game goes through here, so that a replay
// gives back the readings it recorded. The tests, the benchmark and the bot
// link a clock of their own in place of this one (tests/headless), which
// moves only when told and never sleeps.
#pragma once
#include <cstdint>

uint32_t platformTicks();
void platformDelay(uint32_t milliseconds);
// The time in seconds: recorded, or replayed.
uint32_t platformSeconds();
