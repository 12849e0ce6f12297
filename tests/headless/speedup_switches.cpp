/*
 * Keeps one flag per speed-up, indexed directly by the enum's value.
 */
#include "tests/headless/speedup_switches.h"

static bool speedupsOn[FRAME_SPEEDUPS] = {true, true, true, true};

bool frameSpeedupOn(FrameSpeedup speedup) { return speedupsOn[speedup]; }

void setFrameSpeedup(FrameSpeedup speedup, bool on) { speedupsOn[speedup] = on; }
