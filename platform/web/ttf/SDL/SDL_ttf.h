/* SDL_ttf 2.0's interface as far as the browser build has it
 * (platform/web/sdl_ttf_names.cpp on platform/web/web_font.h): the calls
 * the game and the overlay make, the font metrics and the UTF-8 forms. The
 * browser build puts this folder on its include path in place of SDL_ttf's
 * own header; the font type keeps SDL_ttf's name, which the game's headers
 * declare ahead. */
#ifndef BRAKKAL2_WEB_SDL_TTF_H
#define BRAKKAL2_WEB_SDL_TTF_H

#include <SDL/SDL.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _TTF_Font TTF_Font;

#define TTF_STYLE_NORMAL 0x00

int TTF_Init(void);
int TTF_WasInit(void);
void TTF_Quit(void);

TTF_Font* TTF_OpenFont(const char* file, int ptsize);
TTF_Font* TTF_OpenFontRW(SDL_RWops* src, int freesrc, int ptsize);
void TTF_CloseFont(TTF_Font* font);

int TTF_GetFontStyle(const TTF_Font* font);
int TTF_FontHeight(const TTF_Font* font);
int TTF_FontAscent(const TTF_Font* font);
int TTF_FontDescent(const TTF_Font* font);
int TTF_FontLineSkip(const TTF_Font* font);
int TTF_GetFontKerning(const TTF_Font* font);
int TTF_GetFontKerningSize(TTF_Font* font, int prev_index, int index);

int TTF_GlyphIsProvided(const TTF_Font* font, Uint16 ch);
int TTF_GlyphMetrics(TTF_Font* font, Uint16 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance);

int TTF_SizeText(TTF_Font* font, const char* text, int* w, int* h);
int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h);

SDL_Surface* TTF_RenderText_Blended(TTF_Font* font, const char* text, SDL_Color fg);
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg);

#define TTF_SetError SDL_SetError
#define TTF_GetError SDL_GetError

#ifdef __cplusplus
}
#endif

#endif
