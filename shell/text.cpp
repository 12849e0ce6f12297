#include "shell/text.h"

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <string>
#include <vector>

#include "localisation/text_table.h"
#include "shell/shell.h"

// The screens draw the same few texts every frame: rendering them once and
// keeping the result saves most of a text's cost. The kept surface is the one
// a fresh render would give, so the screen gets the same pixels.
namespace {

constexpr size_t TEXT_CACHE_SIZE = 32;

struct RenderedText {
    TTF_Font* font;
    Uint32 colour;
    std::string text;
    SDL_Surface* surface;
    unsigned lastUse;
};

// Frees the kept surfaces at exit too, so nothing is left unaccounted for.
struct RenderedTexts : std::vector<RenderedText> {
    ~RenderedTexts() {
        for (RenderedText& entry : *this) SDL_FreeSurface(entry.surface);
    }
};

RenderedTexts renderedTexts;
unsigned useCounter = 0;
bool cacheEnabled = true;
bool encodeKeptTexts = true;
TTF_Font* cachedFont = nullptr;
int32_t cachedLanguage = -1;

Uint32 packColour(int red, int green, int blue) {
    return Uint32(Uint8(red)) << 16 | Uint32(Uint8(green)) << 8 | Uint8(blue);
}

SDL_Surface* render(const char* text, int red, int green, int blue) {
    SDL_Color color = {Uint8(red), Uint8(green), Uint8(blue), 0};
    return TTF_RenderText_Blended(uiFont, text, color);
}

// A new font or a new language leaves the kept texts of no use.
void forgetStaleTexts() {
    if (uiFont == cachedFont && textTable.currentLanguage() == cachedLanguage) return;
    clearTextCache();
    cachedFont = uiFont;
    cachedLanguage = textTable.currentLanguage();
}

RenderedText* findRendered(const char* text, Uint32 colour) {
    for (RenderedText& entry : renderedTexts)
        if (entry.colour == colour && entry.font == uiFont && entry.text == text) return &entry;
    return nullptr;
}

// The least recently drawn text makes room when the cache is full.
void keep(const char* text, Uint32 colour, SDL_Surface* surface) {
    if (renderedTexts.size() == TEXT_CACHE_SIZE) {
        size_t oldest = 0;
        for (size_t i = 1; i < renderedTexts.size(); i++)
            if (renderedTexts[i].lastUse < renderedTexts[oldest].lastUse) oldest = i;
        SDL_FreeSurface(renderedTexts[oldest].surface);
        renderedTexts.erase(renderedTexts.begin() + long(oldest));
    }
    renderedTexts.push_back(RenderedText{uiFont, colour, text, surface, ++useCounter});
}

SDL_Surface* cachedRender(const char* text, int red, int green, int blue) {
    forgetStaleTexts();
    Uint32 colour = packColour(red, green, blue);
    if (RenderedText* entry = findRendered(text, colour)) {
        entry->lastUse = ++useCounter;
        return entry->surface;
    }
    SDL_Surface* rendered = render(text, red, green, blue);
    if (!rendered) return nullptr;
    // Encoded once, at its first blit, into runs in the screen's own format:
    // clear pixels are skipped, solid ones copied, only the soft edges blended.
    if (encodeKeptTexts) SDL_SetAlpha(rendered, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
    keep(text, colour, rendered);
    return rendered;
}

void blitText(SDL_Surface* rendered, SDL_Surface* surface, int x, int y) {
    SDL_Rect at = {Sint16(x), Sint16(y), 0, 0};
    SDL_BlitSurface(rendered, nullptr, surface, &at);
}

}  // namespace

void drawText(SDL_Surface* surface, const char* text, int x, int y, int red, int green, int blue) {
    if (!uiFont || !text || !*text) return;
    if (cacheEnabled) {
        if (SDL_Surface* rendered = cachedRender(text, red, green, blue)) blitText(rendered, surface, x, y);
        return;
    }
    SDL_Surface* rendered = render(text, red, green, blue);
    if (!rendered) return;
    blitText(rendered, surface, x, y);
    SDL_FreeSurface(rendered);
}

int textWidth(const char* text) {
    int width = 0, height = 0;
    if (!uiFont || !text || TTF_SizeText(uiFont, text, &width, &height) != 0) return 0;
    return width;
}

void clearTextCache() {
    for (RenderedText& entry : renderedTexts) SDL_FreeSurface(entry.surface);
    renderedTexts.clear();
}

void setTextCaching(bool keep, bool encode) {
    cacheEnabled = keep;
    encodeKeptTexts = encode;
    clearTextCache();
}
