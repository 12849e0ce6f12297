/*
 * Answers the desktop query with whatever testDesktop holds just then.
 */
#include "tests/headless/test_desktop.h"

DesktopMode testDesktop = {1920, 1080, 32};

DesktopMode platformDesktopMode() { return testDesktop; }
