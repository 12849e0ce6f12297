// The window or screen the game's 320×240 picture is shown on.
//
// The game always draws into the 320×240 16-bit `screen`. Plainly it is the
// video surface itself, as on the console; a scaled window, scan lines or a
// large full screen make it an off-screen picture that presentFrame enlarges.
#pragma once
#include <cstdint>

struct SDL_Surface;

// Opens the video mode and sets `screen`; false when it cannot.
bool openDisplay();
// Shows the finished frame.
void presentFrame();
// Switches between window and full screen (Alt+Enter).
void toggleFullscreen();
// Saves the current frame as a numbered BMP in the user's data directory.
void saveScreenshot();
void closeDisplay();

// Enlarges a 16-bit picture by a whole factor into a 16-bit surface at
// (left, top); with scan lines the last row of each block is darker by 40
// in each channel.
void scalePicture(SDL_Surface* from, SDL_Surface* to, int factor, bool scanlines, int left, int top);
