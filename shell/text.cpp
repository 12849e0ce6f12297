#include "shell/text.h"

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include "localisation/text_table.h"
#include "overlay/rendered_texts.h"
#include "overlay/text_keeping.h"
#include "shell/digit_strip.h"
#include "shell/shell.h"

// The screens draw the same few texts every frame; a few dozen are kept
// (overlay/text_keeping.h), and dropped when the font or the language
// changes.
namespace {

RenderedTexts renderedTexts(32);
TTF_Font* cachedFont = nullptr;
int32_t cachedLanguage = -1;

void blitText(SDL_Surface* rendered, SDL_Surface* surface, int x, int y) {
    SDL_Rect at = {Sint16(x), Sint16(y), 0, 0};
    SDL_BlitSurface(rendered, nullptr, surface, &at);
}

}  // namespace

// A new font or a new language leaves the kept texts and the digits of no
// use.
void forgetStaleTexts() {
    if (uiFont == cachedFont && textTable.currentLanguage() == cachedLanguage) return;
    renderedTexts.clear();
    clearDigitStrip();
    cachedFont = uiFont;
    cachedLanguage = textTable.currentLanguage();
}

void drawText(SDL_Surface* surface, const char* text, int x, int y, int red, int green, int blue) {
    if (!uiFont || !text || !*text) return;
    SDL_Color colour = {Uint8(red), Uint8(green), Uint8(blue), 0};
    TextKeeping keeping = textKeeping();
    if (keeping.keep) {
        forgetStaleTexts();
        if (SDL_Surface* rendered = renderedTexts.render(uiFont, text, colour, keeping.encode))
            blitText(rendered, surface, x, y);
        return;
    }
    SDL_Surface* rendered = TTF_RenderText_Blended(uiFont, text, colour);
    if (!rendered) return;
    blitText(rendered, surface, x, y);
    SDL_FreeSurface(rendered);
}

int textWidth(const char* text) {
    int width = 0, height = 0;
    if (!uiFont || !text || TTF_SizeText(uiFont, text, &width, &height) != 0) return 0;
    return width;
}

void drawShadowedText(SDL_Surface* surface, const char* text, int x, int y, int red, int green, int blue) {
    drawText(surface, text, x + 1, y + 1, 0, 0, 0);
    drawText(surface, text, x, y, red, green, blue);
}
