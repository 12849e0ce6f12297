#include "tests/platform/test_desktop.h"

// A 1920×1080 desktop at 24-bit colour, as X11 reports it (32 bits a pixel),
// unless a test sets another.
DesktopMode testDesktop = {1920, 1080, 32};

DesktopMode platformDesktopMode() { return testDesktop; }
