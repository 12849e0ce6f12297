#include "shell/text.h"

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include "localisation/text_table.h"
#include "overlay/rendered_texts.h"
#include "shell/digit_strip.h"
#include "shell/shell.h"

// The screens draw the same few texts every frame; a few dozen are kept.
namespace {

RenderedTexts renderedTexts(32);
bool cacheEnabled = true;
bool encodeKeptTexts = true;
TTF_Font* cachedFont = nullptr;
int32_t cachedLanguage = -1;

void blitText(SDL_Surface* rendered, SDL_Surface* surface, int x, int y) {
    SDL_Rect at = {Sint16(x), Sint16(y), 0, 0};
    SDL_BlitSurface(rendered, nullptr, surface, &at);
}

}  // namespace

void forgetStaleTexts() {
    if (!cacheEnabled || (uiFont == cachedFont && textTable.currentLanguage() == cachedLanguage)) return;
    clearTextCache();
    cachedFont = uiFont;
    cachedLanguage = textTable.currentLanguage();
}

void drawText(SDL_Surface* surface, const char* text, int x, int y, int red, int green, int blue) {
    if (!uiFont || !text || !*text) return;
    SDL_Color colour = {Uint8(red), Uint8(green), Uint8(blue), 0};
    if (cacheEnabled) {
        forgetStaleTexts();
        if (SDL_Surface* rendered = renderedTexts.render(uiFont, text, colour, encodeKeptTexts))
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

void clearTextCache() {
    renderedTexts.clear();
    clearDigitStrip();
}

void setTextCaching(bool keep, bool encode) {
    cacheEnabled = keep;
    encodeKeptTexts = encode;
    setDigitStripEncoding(encode);
    clearTextCache();
}
