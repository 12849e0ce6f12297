#include "shell/text.h"

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include "shell/shell.h"

void drawText(SDL_Surface* surface, const char* text, int x, int y, int red, int green, int blue) {
    if (!uiFont || !text || !*text) return;
    SDL_Color color = {Uint8(red), Uint8(green), Uint8(blue), 0};
    SDL_Surface* rendered = TTF_RenderText_Blended(uiFont, text, color);
    if (!rendered) return;
    SDL_Rect at = {Sint16(x), Sint16(y), 0, 0};
    SDL_BlitSurface(rendered, nullptr, surface, &at);
    SDL_FreeSurface(rendered);
}

int textWidth(const char* text) {
    int width = 0, height = 0;
    if (!uiFont || !text || TTF_SizeText(uiFont, text, &width, &height) != 0) return 0;
    return width;
}
