// The headless front end: scripted buttons, the test clock, the test desktop
// and no display, linked in place of the platform's SDL input, clock,
// desktop reading and display step. The tests, the benchmark, the bot and
// the soak run the real game through it.
#pragma once
#include "tests/headless/scripted_buttons.h"
#include "tests/headless/test_clock.h"
#include "tests/headless/test_desktop.h"
