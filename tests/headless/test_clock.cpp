/*
 * Answers the game's clock readings from variables, but asks the replay first. Only a reading that
 * the replay does not supply is recorded.
 */
#include "tests/headless/test_clock.h"

#include <ctime>

#include "platform/replay.h"

static uint32_t testTicks = 0;
static bool secondsFixed = false;
static uint32_t fixedSeconds = 0;

uint32_t platformTicks() {
    uint32_t ticks;
    if (replayNextTicks(ticks)) return ticks;
    replayRecordTicks(testTicks);
    return testTicks;
}

void platformDelay(uint32_t milliseconds) {
    // An unpaced replay leaves the test clock where it is; a paced one moves it like normal play.
    if (platformReplaying() && !replayPaced()) return;
    testTicks += milliseconds;
}

uint32_t platformSeconds() {
    uint32_t seconds;
    if (replayNextSeconds(seconds)) return seconds;
    seconds = secondsFixed ? fixedSeconds : uint32_t(time(nullptr));
    replayRecordSeconds(seconds);
    return seconds;
}

void headlessSetTicks(uint32_t ticks) { testTicks = ticks; }

void headlessAdvanceTicks(uint32_t milliseconds) { testTicks += milliseconds; }

void headlessFixSeconds(uint32_t seconds) {
    secondsFixed = true;
    fixedSeconds = seconds;
}
