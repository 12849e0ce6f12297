// The still part of the play field, kept in a picture of its own: the
// background, the exit, the floor and the landed heap, drawn in the play
// field's order. A frame starts from a copy of it instead of drawing the
// heap rock by rock. It is drawn again only when something in it changes:
// a landed rock is drawn onto it, and a new level, new pictures or a heap
// that changed in any other way redraw it whole.
#pragma once

struct SDL_Surface;
struct SDL_Rect;

// The layer as the game's state stands now, or null when none can be made
// (no screen, no memory).
SDL_Surface* upToDateFieldLayer();
// Frees the layer; the next call above makes a new one.
void freeFieldLayer();

// The rock pictures of the level's rock size.
SDL_Surface* const* levelRockPictures();
// The floor, then every landed rock in list order, onto `target`; with
// `area`, only the pictures that reach into it.
void drawFloorAndHeap(SDL_Surface* target, const SDL_Rect* area);
// Whether a picture drawn at (x, y) reaches into `area`.
bool pictureReaches(const SDL_Surface* picture, int x, int y, const SDL_Rect& area);
// Draws a picture onto `target` at (x, y); none draws nothing.
void drawPictureOn(SDL_Surface* target, SDL_Surface* picture, int x, int y);
