// Enlarges the 16-bit game picture into a display surface of 16 or 32 bits a
// pixel. Every picture pixel becomes a block of scale×scale display pixels;
// with scan lines the lower row of each block is darker by 40 in each of red,
// green and blue (a channel of 40 or less becomes 0). Colours arrive as SDL's
// own conversion of the 16-bit picture would bring them to the display.
#pragma once

struct SDL_Surface;

// Draws the picture at (left, top) of the display, which must hold it whole.
// False, drawing nothing, when the display is neither 16 nor 32 bits a pixel
// or does not hold the picture.
bool scalePicture(SDL_Surface* picture, SDL_Surface* display, int scale, bool scanlines, int left, int top);

// The colour tables of the last display format, released.
void releaseScalerTables();
