#include "shell/digit_strip.h"

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <climits>
#include <vector>

#include "overlay/text_keeping.h"
#include "shell/shell.h"
#include "shell/speedups.h"
#include "shell/text.h"

namespace {

const char STRIP_CHARACTERS[] = "-0123456789";
const int STRIP_GLYPHS = 11;
const size_t MAX_STRIPS = 8;
const size_t MAX_DIGITS = 11;  // "-2147483648"
const size_t KEPT_LAYOUTS = 4;

// ---- Where the pieces go ----------------------------------------------------

struct Glyph {
    int minX, maxX, advance, index;
    bool inked() const { return maxX > minX; }
};

bool glyphOf(TTF_Font* font, unsigned char character, Glyph& glyph) {
    int minY, maxY;
    if (TTF_GlyphMetrics(font, character, &glyph.minX, &glyph.maxX, &minY, &maxY, &glyph.advance) != 0) return false;
    glyph.index = TTF_GlyphIsProvided(font, character);
    return true;
}

// SDL_ttf's pen: each glyph starts where the one before it ended, moved by
// the font's kerning of the pair, and its pixels lie from minX to maxX of
// that start. `inkRight` is the furthest right any glyph so far reaches.
struct Pen {
    TTF_Font* font;
    bool kerning;
    int x = 0;
    int previousIndex = 0;
    int inkRight = INT_MIN;

    explicit Pen(TTF_Font* f) : font(f), kerning(TTF_GetFontKerning(f) != 0) {}

    // Moves the pen to the start of `glyph`.
    void kern(const Glyph& glyph) {
        if (kerning && previousIndex && glyph.index) x += TTF_GetFontKerningSize(font, previousIndex, glyph.index);
    }
    void pass(const Glyph& glyph) {
        if (glyph.inked() && x + glyph.maxX > inkRight) inkRight = x + glyph.maxX;
        x += glyph.advance;
        previousIndex = glyph.index;
    }
};

// Where the pieces of a text go, from the text's left edge.
struct Layout {
    int digitX[MAX_DIGITS];
    bool beforeInked = false;
    int afterX = 0;
    bool afterInked = false;
};

// Lays out a run of text that is drawn as one piece: false when the font
// lacks a glyph's metrics, or when the piece's pixels could reach into those
// of the pieces before it (within a piece, SDL_ttf joins them as it always
// does). A text rendered on its own starts at its first glyph's pixels when
// they reach left of the pen.
bool passPiece(Pen& pen, const std::string& text, int& pieceStart, bool& inked) {
    int earlierInkRight = pen.inkRight;
    bool first = true;
    inked = false;
    for (unsigned char c : text) {
        Glyph glyph;
        if (!glyphOf(pen.font, c, glyph)) return false;
        pen.kern(glyph);
        if (first) pieceStart = pen.x + (glyph.minX < 0 ? glyph.minX : 0);
        if (glyph.inked()) {
            if (pen.x + glyph.minX < earlierInkRight) return false;
            inked = true;
        }
        pen.pass(glyph);
        first = false;
    }
    return true;
}

// The whole text starts at its first glyph's pixels too: everything moves
// right by as much as they reach left of the pen.
bool layOut(TTF_Font* font, const std::string& before, const std::string& digits, const std::string& after,
            Layout& layout) {
    if (TTF_GetFontStyle(font) != TTF_STYLE_NORMAL || digits.size() > MAX_DIGITS) return false;
    const std::string& opening = before.empty() ? digits : before;
    Glyph first;
    if (!glyphOf(font, static_cast<unsigned char>(opening[0]), first)) return false;
    int shift = first.minX < 0 ? -first.minX : 0;
    Pen pen(font);
    int start = 0;
    bool inked = false;
    if (!passPiece(pen, before, start, layout.beforeInked)) return false;
    for (size_t i = 0; i < digits.size(); i++) {
        if (!passPiece(pen, digits.substr(i, 1), start, inked)) return false;
        layout.digitX[i] = shift + start;
    }
    if (!passPiece(pen, after, start, layout.afterInked)) return false;
    layout.afterX = shift + start;
    return true;
}

// The last layouts: a text is drawn twice (shadow and text), and again frame
// after frame, and looking up every glyph's metrics and kerning costs more
// than drawing it.
struct KeptLayout {
    TTF_Font* font = nullptr;
    std::string before, digits, after;
    bool fits = false;
    Layout layout;
};
KeptLayout keptLayouts[KEPT_LAYOUTS];
size_t nextKeptLayout = 0;

bool keptLayOut(TTF_Font* font, const std::string& before, const std::string& digits, const std::string& after,
                Layout& layout) {
    for (const KeptLayout& kept : keptLayouts) {
        if (kept.font == font && kept.digits == digits && kept.before == before && kept.after == after) {
            layout = kept.layout;
            return kept.fits;
        }
    }
    KeptLayout& kept = keptLayouts[nextKeptLayout];
    nextKeptLayout = (nextKeptLayout + 1) % KEPT_LAYOUTS;
    kept.fits = layOut(font, before, digits, after, kept.layout);
    kept.font = font;
    kept.before = before;
    kept.digits = digits;
    kept.after = after;
    layout = kept.layout;
    return kept.fits;
}

// ---- The strips of rendered glyphs ----------------------------------------------

struct Strip {
    TTF_Font* font;
    Uint32 colour;
    bool encoded;  // its glyphs encoded for fast drawing, as kept texts are
    SDL_Surface* glyphs[STRIP_GLYPHS];
};

void freeGlyphs(std::vector<Strip>& list) {
    for (Strip& strip : list)
        for (SDL_Surface* glyph : strip.glyphs)
            if (glyph) SDL_FreeSurface(glyph);
    list.clear();
}

// The strips of the colours in use; freed with the program, as the kept
// texts are.
struct Strips {
    std::vector<Strip> list;
    ~Strips() { freeGlyphs(list); }
};
Strips strips;

Uint32 packColour(int red, int green, int blue) {
    return Uint32(red & 255) << 16 | Uint32(green & 255) << 8 | Uint32(blue & 255);
}

Strip* stripFor(TTF_Font* font, Uint32 colour, bool encoded) {
    for (Strip& strip : strips.list)
        if (strip.font == font && strip.colour == colour && strip.encoded == encoded) return &strip;
    if (strips.list.size() == MAX_STRIPS) freeGlyphs(strips.list);
    strips.list.push_back(Strip{font, colour, encoded, {}});
    return &strips.list.back();
}

// The glyph of a strip character, rendered at its first use, or null.
SDL_Surface* stripGlyph(Strip& strip, char character) {
    int i = 0;
    while (STRIP_CHARACTERS[i] != character) i++;
    if (strip.glyphs[i]) return strip.glyphs[i];
    SDL_Color colour = {Uint8(strip.colour >> 16), Uint8(strip.colour >> 8), Uint8(strip.colour), 0};
    char text[2] = {character, 0};
    SDL_Surface* rendered = TTF_RenderText_Blended(strip.font, text, colour);
    if (rendered && strip.encoded) SDL_SetAlpha(rendered, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
    strip.glyphs[i] = rendered;
    return rendered;
}

// The strip's glyphs of the digits, all of them, or false.
bool findGlyphs(const std::string& digits, Uint32 colour, SDL_Surface** glyphs) {
    Strip* strip = stripFor(uiFont, colour, textKeeping().encode);
    for (size_t i = 0; i < digits.size(); i++)
        if (!(glyphs[i] = stripGlyph(*strip, digits[i]))) return false;
    return true;
}

}  // namespace

void drawTextWithNumber(SDL_Surface* surface, const std::string& before, int32_t number, const std::string& after,
                        int x, int y, int red, int green, int blue) {
    // Strip and kept texts are both of the font now in use before a piece is drawn.
    forgetStaleTexts();
    std::string digits = std::to_string(number);
    Layout layout;
    SDL_Surface* glyphs[MAX_DIGITS];
    if (!frameSpeedupOn(SPEEDUP_DIGIT_STRIP) || !uiFont || !keptLayOut(uiFont, before, digits, after, layout) ||
        !findGlyphs(digits, packColour(red, green, blue), glyphs)) {
        drawText(surface, (before + digits + after).c_str(), x, y, red, green, blue);
        return;
    }
    if (layout.beforeInked) drawText(surface, before.c_str(), x, y, red, green, blue);
    for (size_t i = 0; i < digits.size(); i++) {
        SDL_Rect at = {Sint16(x + layout.digitX[i]), Sint16(y), 0, 0};
        SDL_BlitSurface(glyphs[i], nullptr, surface, &at);
    }
    if (layout.afterInked) drawText(surface, after.c_str(), x + layout.afterX, y, red, green, blue);
}

void clearDigitStrip() {
    freeGlyphs(strips.list);
    for (KeptLayout& kept : keptLayouts) kept = KeptLayout();
}

