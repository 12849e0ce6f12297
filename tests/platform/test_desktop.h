// The desktop the presentation opens on in tests: test_desktop.cpp, linked
// into a test program, takes the place of the real reading.
#pragma once
#include "platform/desktop.h"

extern DesktopMode testDesktop;
