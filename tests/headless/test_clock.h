// The test clock: it takes the place of the real one (platform/clock.cpp) at
// link time. It stands still until told to move, and the pacing sleep moves
// it instead of sleeping. A replay still gives its recorded readings, and a
// recording records these.
#pragma once
#include <cstdint>

#include "platform/clock.h"

void headlessSetTicks(uint32_t ticks);
void headlessAdvanceTicks(uint32_t milliseconds);
// platformSeconds gives this from now on (the time of day until then): a
// chosen seed for the random numbers.
void headlessFixSeconds(uint32_t seconds);
