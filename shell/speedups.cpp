// Alone in its file, so that a program can link its own frameSpeedupOn.
#include "shell/speedups.h"

bool frameSpeedupOn(FrameSpeedup) { return true; }
