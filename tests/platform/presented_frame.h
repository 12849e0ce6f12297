// What the player sees: the display compared with the game's picture.
#pragma once
#include <gtest/gtest.h>

struct SDL_Surface;
struct PresentationLayout;

// Whether the display shows the picture where the layout puts it: the top
// row of every block holds the picture's pixel as SDL converts it to the
// display's format. A failure names the first pixel that differs.
::testing::AssertionResult displayShowsPicture(SDL_Surface* picture, SDL_Surface* display,
                                               const PresentationLayout& layout);

// The raw value of a pixel of a 16- or 32-bit surface.
unsigned rawPixel(SDL_Surface* surface, int x, int y);
