// Text on the game's screens, in the UI font.
#pragma once

struct SDL_Surface;

// Draws a Latin-1 text with its top-left corner at (x, y). An empty text, or
// no font, draws nothing.
void drawText(SDL_Surface* surface, const char* text, int x, int y, int red, int green, int blue);

// The same text in black one pixel below and to the right first: how the
// screens write over a busy background.
void drawShadowedText(SDL_Surface* surface, const char* text, int x, int y, int red, int green, int blue);

// Width in pixels of a text in the UI font; 0 without a font.
int textWidth(const char* text);

// Drops the kept texts and the digit strip when the font or the language
// has changed since they were rendered; drawText does it before it draws.
void forgetStaleTexts();
