// Pictures of the game's own making: made in the screen's format, so that
// blitting them onto the screen converts nothing, and freed once.
#pragma once

struct SDL_Surface;

// A picture of this size in the format of `screen`; null without a screen
// or when it cannot be made.
SDL_Surface* surfaceLikeScreen(int width, int height);

// Frees the picture, if any, and forgets it.
void freeSurface(SDL_Surface*& surface);
