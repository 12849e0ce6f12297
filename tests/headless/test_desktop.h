// The test desktop: it takes the place of the real reading
// (platform/desktop.cpp) at link time, so that the presentation opens on a
// desktop the tests and the benchmark choose.
#pragma once
#include "platform/desktop.h"

// A 1920×1080 desktop at 24-bit colour, as X11 reports it (32 bits a
// pixel), unless a test sets another.
extern DesktopMode testDesktop;
