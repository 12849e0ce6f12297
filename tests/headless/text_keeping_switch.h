// A text keeping that can be switched: it takes the place of the game's
// (overlay/text_keeping.cpp) at link time, so that the benchmark and the
// tests compare kept texts with fresh renders. Both steps are on until
// switched off.
#pragma once
#include "overlay/text_keeping.h"

void setTextKeeping(bool keep, bool encode);
