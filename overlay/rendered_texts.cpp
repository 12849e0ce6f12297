/*
 * A lookup compares font pointer, packed colour, text and encoding; a miss renders through SDL_ttf
 * and stores the surface with a fresh use number. A returned surface must not be freed by the
 * caller and lasts only until its eviction or clear().
 */
#include "overlay/rendered_texts.h"

static Uint32 packColour(SDL_Color colour) {
    return Uint32(colour.r) << 16 | Uint32(colour.g) << 8 | colour.b;
}

SDL_Surface* RenderedTexts::render(TTF_Font* font, const char* text, SDL_Color colour, bool encode) {
    Uint32 packed = packColour(colour);
    for (Entry& entry : entries) {
        if (entry.is(font, packed, text) && entry.encoded == encode) {
            entry.lastUse = ++useCounter;
            return entry.surface;
        }
    }
    SDL_Surface* rendered = TTF_RenderText_Blended(font, text, colour);
    if (!rendered) return nullptr;
    if (encode) SDL_SetAlpha(rendered, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
    // The least recently drawn text makes room when the cache is full.
    if (entries.size() == capacity) {
        size_t oldest = 0;
        for (size_t i = 1; i < entries.size(); i++)
            if (entries[i].lastUse < entries[oldest].lastUse) oldest = i;
        // An Entry has no destructor of its own, so erasing it without this call would leak the
        // surface.
        SDL_FreeSurface(entries[oldest].surface);
        entries.erase(entries.begin() + long(oldest));
    }
    entries.push_back(Entry{font, packed, encode, text, rendered, ++useCounter});
    return rendered;
}

void RenderedTexts::clear() {
    for (Entry& entry : entries) SDL_FreeSurface(entry.surface);
    entries.clear();
}

// Matches a text kept either way, encoded or not, unlike render().
bool RenderedTexts::holds(TTF_Font* font, const char* text, SDL_Color colour) const {
    for (const Entry& entry : entries)
        if (entry.is(font, packColour(colour), text)) return true;
    return false;
}
