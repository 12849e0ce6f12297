// The benchmark's desktop: 1920×1080 at 24-bit colour, as X11 reports it (32
// bits a pixel). It takes the place of the real reading at link time, so the
// full-screen scene under SDL's dummy driver opens the mode a player's
// desktop would.
#include "platform/desktop.h"

DesktopMode platformDesktopMode() { return {1920, 1080, 32}; }
