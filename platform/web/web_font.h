// The game's text on FreeType alone, for the browser build, which has no
// SDL_ttf: the same pixels, sizes and metrics that SDL_ttf 2.0.11 gives on a
// desktop, for what the game and the overlay ask of it (fonts from memory,
// blended text, text sizes, glyph metrics, kerning). The plain style only,
// as the game never sets another.
//
// The names are the browser build's own, so that a desktop test can link
// this beside the real SDL_ttf and compare the two;
// platform/web/sdl_ttf_names.cpp gives them SDL_ttf's names in the browser.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>

struct WebFont;

// Counted as SDL_ttf counts: each webFontInit wants a webFontQuit.
// Returns 0 when FreeType is ready, -1 when it could not start.
int webFontInit();
int webFontWasInit();
void webFontQuit();

// A font at a size in points, read whole from `source` (closed here when
// `freeSource` is set, whatever the outcome). Null when FreeType is not
// started or the bytes are no font.
WebFont* webFontOpen(SDL_RWops* source, int freeSource, int points);
void webFontClose(WebFont* font);

int webFontHeight(const WebFont* font);
int webFontAscent(const WebFont* font);
int webFontDescent(const WebFont* font);
int webFontLineSkip(const WebFont* font);
// Whether pairs are kerned (SDL_ttf's default: on).
int webFontKerning(const WebFont* font);
int webFontKerningSize(WebFont* font, int previousIndex, int index);

// The font's glyph for a character, 0 when it has none.
int webFontGlyphIndex(const WebFont* font, uint16_t character);
// A glyph's box from its pen position and its advance; 0 done, -1 failed.
int webFontGlyphMetrics(WebFont* font, uint16_t character, int* minX, int* maxX, int* minY, int* maxY,
                        int* advance);

// The size of a text's picture; 0 done, -1 failed. Latin-1 or UTF-8 bytes.
int webFontSizeLatin1(WebFont* font, const char* text, int* width, int* height);
int webFontSizeUtf8(WebFont* font, const char* text, int* width, int* height);

// The text in a colour on a 32-bit ARGB picture whose alpha carries the
// glyphs' coverage; null for an empty text or a failure. The caller frees it.
SDL_Surface* webFontBlendedLatin1(WebFont* font, const char* text, SDL_Color colour);
SDL_Surface* webFontBlendedUtf8(WebFont* font, const char* text, SDL_Color colour);
