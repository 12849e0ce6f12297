// The frame's speed-ups that can be switched: they take the place of the
// game's (shell/speedups.cpp) at link time, so that the benchmark and the
// tests measure and compare a frame with and without each. All are on
// until switched off.
#pragma once
#include "shell/speedups.h"

void setFrameSpeedup(FrameSpeedup speedup, bool on);
