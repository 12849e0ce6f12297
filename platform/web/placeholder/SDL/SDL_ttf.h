/* A stand-in until the game's own text renderer joins the browser build:
 * the calls the game makes, with no font ever opened. */
#pragma once
#include <SDL/SDL.h>
#ifdef __cplusplus
extern "C" {
#endif
typedef struct TTF_Font TTF_Font;
#define TTF_STYLE_NORMAL 0x00
int TTF_Init(void);
int TTF_WasInit(void);
TTF_Font* TTF_OpenFontRW(SDL_RWops* src, int freesrc, int ptsize);
void TTF_CloseFont(TTF_Font* font);
int TTF_GetFontStyle(const TTF_Font* font);
int TTF_GetFontKerning(const TTF_Font* font);
int TTF_GetFontKerningSize(TTF_Font* font, int prev, int index);
int TTF_GlyphIsProvided(const TTF_Font* font, Uint16 ch);
int TTF_GlyphMetrics(TTF_Font* font, Uint16 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance);
int TTF_SizeText(TTF_Font* font, const char* text, int* w, int* h);
SDL_Surface* TTF_RenderText_Blended(TTF_Font* font, const char* text, SDL_Color fg);
#ifdef __cplusplus
}
#endif
