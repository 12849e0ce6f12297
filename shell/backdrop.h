// The picture the menu's and the play field's frames start from, and the
// main loop's black clear that such a frame makes unneeded.
#pragma once
#include <cstdint>

struct SDL_Surface;

// Copies `from` onto `to` at (0, 0), exactly as a blit does; a plain picture
// of the same size and format is copied row by row.
void copyWholePicture(SDL_Surface* from, SDL_Surface* to);

// True when `picture` at (0, 0) hides every pixel of `surface`: it is at
// least as large and has no transparent colour and no alpha.
bool pictureCovers(const SDL_Surface* picture, const SDL_Surface* surface);

// Paints the whole of `screen`: the level's background, black where it
// leaves something uncovered (or where there is none).
void drawBackdrop();

// True when the black clear before a frame may be left out: the screen's
// handler paints every pixel first (its row in the screens' table says so).
bool clearIsHidden(bool paintsWholeFrame);
