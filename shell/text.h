// Text on the game's screens, in the UI font.
#pragma once

struct SDL_Surface;

// Draws a Latin-1 text with its top-left corner at (x, y). An empty text, or
// no font, draws nothing.
void drawText(SDL_Surface* surface, const char* text, int x, int y, int red, int green, int blue);

// Width in pixels of a text in the UI font; 0 without a font.
int textWidth(const char* text);

// Rendered texts are kept between frames (a few dozen at most), encoded for
// fast drawing on the screen, and dropped when the font or the language
// changes. The benchmark and the tests switch either step off to compare:
// without keeping, every text is rendered anew.
void clearTextCache();
// Drops the kept texts when the font or the language has changed since they
// were rendered; drawText does it before it draws.
void forgetStaleTexts();
void setTextCaching(bool keep, bool encode);
