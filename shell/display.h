// The window or screen the game's 320×240 picture is shown on.
#pragma once

// Opens the video mode and sets `screen`; false when it cannot.
bool openDisplay();
// Shows the finished frame.
void presentFrame();
void closeDisplay();
