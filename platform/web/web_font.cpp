#include "platform/web/web_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

// SDL_ttf's rounding of FreeType's 26.6 fixed-point values.
#define WEB_FONT_FLOOR(x) (((x) & -64) / 64)
#define WEB_FONT_CEIL(x) ((((x) + 63) & -64) / 64)

namespace {

FT_Library library = nullptr;
int initCount = 0;
// Which start of FreeType a face belongs to: a face outlives neither.
int libraryStarts = 0;

const uint16_t BYTE_ORDER_MARK = 0xFEFF;
const uint16_t SWAPPED_BYTE_ORDER_MARK = 0xFFFE;

struct Glyph {
    bool measured = false;
    bool drawn = false;
    int index = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, yOffset = 0, advance = 0;
    // Coverage, one byte a pixel, `pitch` bytes a row.
    std::vector<uint8_t> coverage;
    int width = 0, rows = 0, pitch = 0;
};

}  // namespace

struct WebFont {
    FT_Face face = nullptr;
    int libraryStart = 0;
    std::vector<uint8_t> bytes;  // FreeType reads the face from here for its whole life
    int height = 0, ascent = 0, descent = 0, lineSkip = 0;
    bool kerning = true;
    std::unordered_map<uint16_t, Glyph> glyphs;
};

int webFontInit() {
    if (initCount == 0) {
        if (FT_Init_FreeType(&library) != 0) return -1;
        libraryStarts++;
    }
    initCount++;
    return 0;
}

int webFontWasInit() { return initCount; }

void webFontQuit() {
    if (initCount == 0) return;
    if (--initCount == 0) {
        FT_Done_FreeType(library);
        library = nullptr;
    }
}

namespace {

bool readAll(SDL_RWops* source, std::vector<uint8_t>& bytes) {
    uint8_t block[4096];
    int got;
    while ((got = SDL_RWread(source, block, 1, sizeof block)) > 0) bytes.insert(bytes.end(), block, block + got);
    return got == 0 && !bytes.empty();
}

// A Unicode character map where the font has one, as SDL_ttf picks it.
void chooseUnicodeMap(FT_Face face) {
    for (int i = 0; i < face->num_charmaps; i++) {
        FT_CharMap map = face->charmaps[i];
        if ((map->platform_id == 3 && map->encoding_id == 1) || (map->platform_id == 3 && map->encoding_id == 0) ||
            (map->platform_id == 2 && map->encoding_id == 1) || map->platform_id == 0) {
            FT_Set_Charmap(face, map);
            return;
        }
    }
}

bool setSize(WebFont& font, int points) {
    FT_Face face = font.face;
    // Faces of bitmaps alone are not drawn: the game's fonts are outlines.
    if (!FT_IS_SCALABLE(face)) return false;
    if (FT_Set_Char_Size(face, 0, points * 64, 0, 0) != 0) return false;
    FT_Fixed scale = face->size->metrics.y_scale;
    font.ascent = int(WEB_FONT_CEIL(FT_MulFix(face->ascender, scale)));
    font.descent = int(WEB_FONT_CEIL(FT_MulFix(face->descender, scale)));
    // The baseline is a row of its own.
    font.height = font.ascent - font.descent + 1;
    font.lineSkip = int(WEB_FONT_CEIL(FT_MulFix(face->height, scale)));
    return true;
}

}  // namespace

WebFont* webFontOpen(SDL_RWops* source, int freeSource, int points) {
    if (!source) return nullptr;
    WebFont* font = new WebFont;
    bool read = initCount > 0 && readAll(source, font->bytes);
    if (freeSource) SDL_RWclose(source);
    if (!read || FT_New_Memory_Face(library, font->bytes.data(), FT_Long(font->bytes.size()), 0, &font->face) != 0) {
        delete font;
        return nullptr;
    }
    font->libraryStart = libraryStarts;
    chooseUnicodeMap(font->face);
    if (!setSize(*font, points)) {
        webFontClose(font);
        return nullptr;
    }
    return font;
}

void webFontClose(WebFont* font) {
    if (!font) return;
    // After webFontQuit the library has already freed the face with itself.
    if (font->face && initCount > 0 && font->libraryStart == libraryStarts) FT_Done_Face(font->face);
    delete font;
}

int webFontHeight(const WebFont* font) { return font->height; }
int webFontAscent(const WebFont* font) { return font->ascent; }
int webFontDescent(const WebFont* font) { return font->descent; }
int webFontLineSkip(const WebFont* font) { return font->lineSkip; }
int webFontKerning(const WebFont* font) { return font->kerning; }

int webFontKerningSize(WebFont* font, int previousIndex, int index) {
    FT_Vector delta = {0, 0};
    if (FT_Get_Kerning(font->face, FT_UInt(previousIndex), FT_UInt(index), FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    return int(delta.x >> 6);
}

int webFontGlyphIndex(const WebFont* font, uint16_t character) { return int(FT_Get_Char_Index(font->face, character)); }

namespace {

// Loads a glyph's box, and its coverage when `draw` is set, into the font's
// cache; null when FreeType cannot.
const Glyph* findGlyph(WebFont& font, uint16_t character, bool draw) {
    Glyph& glyph = font.glyphs[character];
    if (glyph.measured && (glyph.drawn || !draw)) return &glyph;
    FT_Face face = font.face;
    glyph.index = int(FT_Get_Char_Index(face, character));
    if (FT_Load_Glyph(face, FT_UInt(glyph.index), FT_LOAD_DEFAULT) != 0) return nullptr;
    const FT_Glyph_Metrics& metrics = face->glyph->metrics;
    if (!glyph.measured) {
        glyph.minX = int(WEB_FONT_FLOOR(metrics.horiBearingX));
        glyph.maxX = glyph.minX + int(WEB_FONT_CEIL(metrics.width));
        glyph.maxY = int(WEB_FONT_FLOOR(metrics.horiBearingY));
        glyph.minY = glyph.maxY - int(WEB_FONT_CEIL(metrics.height));
        glyph.yOffset = font.ascent - glyph.maxY;
        glyph.advance = int(WEB_FONT_CEIL(metrics.horiAdvance));
        glyph.measured = true;
    }
    if (draw && !glyph.drawn) {
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
        glyph.width = int(bitmap.width);
        glyph.rows = int(bitmap.rows);
        glyph.coverage.assign(size_t(pitch) * bitmap.rows, 0);
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            glyph.pitch = pitch;
            for (unsigned row = 0; row < bitmap.rows; row++) {
                const uint8_t* from = bitmap.buffer + (bitmap.pitch < 0 ? (bitmap.rows - 1 - row) : row) * pitch;
                std::copy(from, from + pitch, glyph.coverage.begin() + size_t(row) * pitch);
            }
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            // An outline face's own one-bit pictures: each bit fully on or off, eight
            // pixels a byte.
            glyph.pitch = pitch * 8;
            glyph.coverage.assign(size_t(glyph.pitch) * bitmap.rows, 0);
            for (unsigned row = 0; row < bitmap.rows; row++) {
                const uint8_t* from = bitmap.buffer + (bitmap.pitch < 0 ? (bitmap.rows - 1 - row) : row) * pitch;
                for (int bit = 0; bit < glyph.pitch; bit++)
                    glyph.coverage[size_t(row) * glyph.pitch + bit] = (from[bit / 8] & (0x80 >> (bit % 8))) ? 0xFF : 0;
            }
        } else {
            return nullptr;
        }
        glyph.drawn = true;
    }
    return &glyph;
}

// UTF-8 as SDL_ttf 2.0.11 reads it into 16-bit characters: a lead byte
// takes as many bytes after it as it announces, whatever they are, and keeps
// the low 16 bits; other bytes stand for themselves. Bytes past the end read
// as 0 (SDL_ttf reads past the string there). The text ends at the first 0.
std::vector<uint16_t> charactersOfUtf8(const char* text) {
    const size_t length = strlen(text);
    auto byte = [&](size_t i) -> uint32_t { return i < length ? uint8_t(text[i]) : 0; };
    std::vector<uint16_t> characters;
    for (size_t i = 0; i < length; i++) {
        uint32_t character = byte(i);
        if (character >= 0xF0) {
            character = (character & 0x07) << 18;
            character |= (byte(++i) & 0x3F) << 12;
            character |= (byte(++i) & 0x3F) << 6;
            character |= byte(++i) & 0x3F;
        } else if (character >= 0xE0) {
            character = (character & 0x0F) << 12;
            character |= (byte(++i) & 0x3F) << 6;
            character |= byte(++i) & 0x3F;
        } else if (character >= 0xC0) {
            character = (character & 0x1F) << 6;
            character |= byte(++i) & 0x3F;
        }
        if (uint16_t(character) == 0) break;
        characters.push_back(uint16_t(character));
    }
    return characters;
}

std::vector<uint16_t> charactersOfLatin1(const char* text) {
    std::vector<uint16_t> characters;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) characters.push_back(*p);
    return characters;
}

// Walks a text's glyphs with SDL_ttf's pen: each glyph starts where the one
// before it ended, moved by the kerning of the pair.
// A byte order mark is no glyph: the swapped one makes the characters
// after it read with their bytes swapped, the plain one ends that.
template <typename Visit>
bool walk(WebFont& font, const std::vector<uint16_t>& characters, bool draw, Visit visit) {
    bool kerning = FT_HAS_KERNING(font.face) && font.kerning;
    bool swapped = false;
    int x = 0, previousIndex = 0;
    for (uint16_t character : characters) {
        if (character == BYTE_ORDER_MARK || character == SWAPPED_BYTE_ORDER_MARK) {
            swapped = character == SWAPPED_BYTE_ORDER_MARK;
            continue;
        }
        if (swapped) character = uint16_t((character << 8) | (character >> 8));
        const Glyph* glyph = findGlyph(font, character, draw);
        if (!glyph) return false;
        if (kerning && previousIndex && glyph->index) x += webFontKerningSize(&font, previousIndex, glyph->index);
        visit(*glyph, x);
        x += glyph->advance;
        previousIndex = glyph->index;
    }
    return true;
}

}  // namespace

int webFontGlyphMetrics(WebFont* font, uint16_t character, int* minX, int* maxX, int* minY, int* maxY,
                        int* advance) {
    const Glyph* glyph = findGlyph(*font, character, false);
    if (!glyph) return -1;
    if (minX) *minX = glyph->minX;
    if (maxX) *maxX = glyph->maxX;
    if (minY) *minY = glyph->minY;
    if (maxY) *maxY = glyph->maxY;
    if (advance) *advance = glyph->advance;
    return 0;
}

namespace {

int sizeOf(WebFont* font, const std::vector<uint16_t>& characters, int* width, int* height) {
    // The box runs from the leftmost ink to the furthest of each glyph's ink
    // and advance; the height is the font's, whatever the text.
    int minX = 0, maxX = 0;
    bool walked = walk(*font, characters, false, [&](const Glyph& glyph, int x) {
        if (x + glyph.minX < minX) minX = x + glyph.minX;
        int right = x + (glyph.advance > glyph.maxX ? glyph.advance : glyph.maxX);
        if (right > maxX) maxX = right;
    });
    if (!walked) return -1;
    if (width) *width = maxX - minX;
    if (height) *height = font->height;
    return 0;
}

SDL_Surface* blended(WebFont* font, const std::vector<uint16_t>& characters, SDL_Color colour) {
    int width = 0, height = 0;
    if (sizeOf(font, characters, &width, &height) != 0 || width == 0) return nullptr;
    SDL_Surface* picture =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    if (!picture) return nullptr;
    const Uint32 ink = (Uint32(colour.r) << 16) | (Uint32(colour.g) << 8) | colour.b;
    // Every pixel takes the colour; the alpha alone says where the text is.
    SDL_FillRect(picture, nullptr, ink);
    Uint32* pixels = static_cast<Uint32*>(picture->pixels);
    const long rowLength = picture->pitch / 4;
    const long pixelCount = rowLength * height;
    int shift = 0;
    bool first = true;
    bool walked = walk(*font, characters, true, [&](const Glyph& glyph, int x) {
        // A first glyph that reaches left of its pen moves the whole text
        // right, so that its ink fits.
        if (first && glyph.minX < 0) shift -= glyph.minX;
        first = false;
        int columns = glyph.width;
        if (columns > glyph.maxX - glyph.minX) columns = glyph.maxX - glyph.minX;
        for (int row = 0; row < glyph.rows; row++) {
            int y = row + glyph.yOffset;
            if (y < 0 || y >= height) continue;
            // Ink left of a row's start lands at the end of the row above, as
            // it does with SDL_ttf; nothing lands outside the picture.
            long at = y * rowLength + shift + x + glyph.minX;
            const uint8_t* coverage = glyph.coverage.data() + size_t(row) * glyph.pitch;
            for (int column = 0; column < columns; column++, at++)
                if (at >= 0 && at < pixelCount) pixels[at] |= ink | (Uint32(coverage[column]) << 24);
        }
    });
    if (!walked) {
        SDL_FreeSurface(picture);
        return nullptr;
    }
    return picture;
}

}  // namespace

int webFontSizeUtf8(WebFont* font, const char* text, int* width, int* height) {
    if (!font || !text) return -1;
    return sizeOf(font, charactersOfUtf8(text), width, height);
}

int webFontSizeLatin1(WebFont* font, const char* text, int* width, int* height) {
    if (!font || !text) return -1;
    return sizeOf(font, charactersOfLatin1(text), width, height);
}

SDL_Surface* webFontBlendedUtf8(WebFont* font, const char* text, SDL_Color colour) {
    if (!font || !text) return nullptr;
    return blended(font, charactersOfUtf8(text), colour);
}

SDL_Surface* webFontBlendedLatin1(WebFont* font, const char* text, SDL_Color colour) {
    if (!font || !text) return nullptr;
    return blended(font, charactersOfLatin1(text), colour);
}
