/* See SDL/SDL_ttf.h beside it. */
#include <SDL/SDL_ttf.h>

static int initialised = 0;
/* Success here means a caller first meets failure when it opens a font. */
int TTF_Init(void) { initialised = 1; return 0; }
int TTF_WasInit(void) { return initialised; }
TTF_Font* TTF_OpenFontRW(SDL_RWops* src, int freesrc, int ptsize) {
    (void)ptsize;
    /* A nonzero freesrc hands the stream over, so it is closed even though no font results;
       otherwise it stays the caller's to close. */
    if (src && freesrc) SDL_RWclose(src);
    SDL_SetError("no text renderer in this build yet");
    return NULL;
}
void TTF_CloseFont(TTF_Font* font) { (void)font; }
int TTF_GetFontStyle(const TTF_Font* font) { (void)font; return TTF_STYLE_NORMAL; }
int TTF_GetFontKerning(const TTF_Font* font) { (void)font; return 0; }
int TTF_GetFontKerningSize(TTF_Font* font, int prev, int index) { (void)font; (void)prev; (void)index; return 0; }
int TTF_GlyphIsProvided(const TTF_Font* font, Uint16 ch) { (void)font; (void)ch; return 0; }
int TTF_GlyphMetrics(TTF_Font* font, Uint16 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance) {
    (void)font; (void)ch; (void)minx; (void)maxx; (void)miny; (void)maxy; (void)advance;
    /* The output pointers are left unwritten, so their values mean nothing after this result. */
    return -1;
}
int TTF_SizeText(TTF_Font* font, const char* text, int* w, int* h) {
    (void)font; (void)text; (void)w; (void)h;
    return -1;
}
SDL_Surface* TTF_RenderText_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    (void)font; (void)text; (void)fg;
    /* No surface is made and, unlike in TTF_OpenFontRW, no error text is set. */
    return NULL;
}
