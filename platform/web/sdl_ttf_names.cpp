// SDL_ttf's names for the browser build's text renderer
// (platform/web/web_font.h): the browser build links this in place of
// SDL_ttf, and the game's calls reach FreeType through it unchanged. Only
// what the game and the overlay call, and the font metrics, are here.
#include <SDL/SDL_ttf.h>

#include "platform/web/web_font.h"

// The game holds fonts as SDL_ttf's pointers; they are the renderer's own.
static WebFont* own(TTF_Font* font) { return reinterpret_cast<WebFont*>(font); }
static const WebFont* own(const TTF_Font* font) { return reinterpret_cast<const WebFont*>(font); }

int TTF_Init(void) {
    if (webFontInit() == 0) return 0;
    SDL_SetError("Couldn't init FreeType engine");
    return -1;
}
int TTF_WasInit(void) { return webFontWasInit(); }
void TTF_Quit(void) { webFontQuit(); }

TTF_Font* TTF_OpenFontRW(SDL_RWops* src, int freesrc, int ptsize) {
    WebFont* font = webFontOpen(src, freesrc, ptsize);
    if (!font) SDL_SetError("Couldn't load font");
    return reinterpret_cast<TTF_Font*>(font);
}
TTF_Font* TTF_OpenFont(const char* file, int ptsize) { return TTF_OpenFontRW(SDL_RWFromFile(file, "rb"), 1, ptsize); }
void TTF_CloseFont(TTF_Font* font) { webFontClose(own(font)); }

int TTF_GetFontStyle(const TTF_Font*) { return TTF_STYLE_NORMAL; }
int TTF_FontHeight(const TTF_Font* font) { return webFontHeight(own(font)); }
int TTF_FontAscent(const TTF_Font* font) { return webFontAscent(own(font)); }
int TTF_FontDescent(const TTF_Font* font) { return webFontDescent(own(font)); }
int TTF_FontLineSkip(const TTF_Font* font) { return webFontLineSkip(own(font)); }
int TTF_GetFontKerning(const TTF_Font* font) { return webFontKerning(own(font)); }
int TTF_GetFontKerningSize(TTF_Font* font, int prev_index, int index) {
    return webFontKerningSize(own(font), prev_index, index);
}

int TTF_GlyphIsProvided(const TTF_Font* font, Uint16 ch) { return webFontGlyphIndex(own(font), ch); }
int TTF_GlyphMetrics(TTF_Font* font, Uint16 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance) {
    return webFontGlyphMetrics(own(font), ch, minx, maxx, miny, maxy, advance);
}

int TTF_SizeText(TTF_Font* font, const char* text, int* w, int* h) { return webFontSizeLatin1(own(font), text, w, h); }
int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) { return webFontSizeUtf8(own(font), text, w, h); }

SDL_Surface* TTF_RenderText_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    return webFontBlendedLatin1(own(font), text, fg);
}
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    return webFontBlendedUtf8(own(font), text, fg);
}
