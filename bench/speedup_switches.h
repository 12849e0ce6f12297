// Linked in place of the game's shell/speedups.cpp: each speed-up of the
// frame can be switched off and on again, to measure and compare.
#pragma once
#include "shell/speedups.h"

void setFrameSpeedup(FrameSpeedup speedup, bool on);
