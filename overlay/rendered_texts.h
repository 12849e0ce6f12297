// Rendered texts kept between frames. The screens and the banner draw the
// same few texts frame after frame; rendering each once saves most of its
// cost. A kept surface is the one a fresh render gives, so the screen gets
// the same pixels.
#pragma once
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <string>
#include <vector>

class RenderedTexts {
public:
    explicit RenderedTexts(size_t kept) : capacity(kept) {}
    ~RenderedTexts() { clear(); }
    RenderedTexts(const RenderedTexts&) = delete;
    RenderedTexts& operator=(const RenderedTexts&) = delete;

    // The text rendered blended in the font and colour, kept for later calls,
    // or null when it cannot be rendered. The surface belongs to the cache.
    // With `encode`, a new surface is encoded at its first blit into runs in
    // the screen's format: clear pixels skipped, solid ones copied. A text
    // kept the other way is not taken for it.
    SDL_Surface* render(TTF_Font* font, const char* text, SDL_Color colour, bool encode);
    void clear();
    // Whether that text is kept now.
    bool holds(TTF_Font* font, const char* text, SDL_Color colour) const;

private:
    struct Entry {
        bool is(TTF_Font* f, Uint32 c, const char* t) const { return font == f && colour == c && text == t; }
        TTF_Font* font;
        Uint32 colour;
        bool encoded;
        std::string text;
        SDL_Surface* surface;
        unsigned lastUse;
    };
    size_t capacity;
    std::vector<Entry> entries;
    unsigned useCounter = 0;
};
