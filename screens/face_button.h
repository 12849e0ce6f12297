// The console's four face buttons (A, B, X, Y) confirm on the front-end
// screens.
#pragma once
#include "platform/buttons.h"

inline bool isFaceButton(int button) { return button >= BUTTON_A && button <= BUTTON_Y; }
