// A front end without a display: the main loop's finished frame stays in
// the game's picture, where the tests look at it. It takes the place of
// platform/show_frame.cpp at link time.
#include "platform/presentation.h"

void platformShowFrame(const WindowEvents&) {}
