// Texts with a number in them, the status line's score and the power's
// seconds, drawn without rendering anything when only the number changes:
// the digits come from a strip rendered once per font and colour, the text
// around them is kept like any other. The pixels are those of drawText with
// the whole text.
#pragma once
#include <cstdint>
#include <string>

struct SDL_Surface;

// Draws `before`, the number in decimal and `after` as one text at (x, y),
// exactly as drawText draws the joined text. Where the font could make
// the pieces differ from the whole (kerning that pulls glyphs into each
// other, glyphs reaching over their neighbours, a style), the joined text
// is drawn as it stands.
void drawTextWithNumber(SDL_Surface* surface, const std::string& before, int32_t number, const std::string& after,
                        int x, int y, int red, int green, int blue);

// Called by the text cache: the strip is dropped with the kept texts. Its
// glyphs are encoded for fast drawing when kept texts are
// (overlay/text_keeping.h).
void clearDigitStrip();
