// The banner: the front notification of the queue rises from the bottom edge,
// opens sideways into a bar, shows its title and then its description, and
// sinks away again, all timed by the millisecond clock.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <string>
#include <vector>

#include "overlay/embedded_data.h"
#include "overlay/overlay.h"
#include "overlay/rendered_texts.h"
#include "overlay/text_keeping.h"
#include "platform/clock.h"

int32_t overlayEnabled = 1;

static SDL_Surface* overlayScreen = nullptr;
static SDL_Surface* badgeSurface = nullptr;
static SDL_Surface* capSurface = nullptr;
static TTF_Font* overlayFont = nullptr;
static bool firstDrawDone = false;

struct BannerRgb {
    Uint8 r, g, b;
};
static constexpr BannerRgb BANNER_COLOR = {101, 143, 101};
static constexpr BannerRgb BANNER_TEXT_COLOR = {255, 255, 0};
static constexpr BannerRgb COLOR_KEY = {255, 0, 255};

static constexpr int FONT_POINTS = 8;

// Geometry of the open banner.
static constexpr int BANNER_Y = 210;
static constexpr int BADGE_X = 24;
static constexpr int BAR_X = 46;
static constexpr int BAR_WIDTH = 248;
static constexpr int BAR_HEIGHT = 24;
static constexpr int CAP_X = 294;
static constexpr int TEXT_X = 50;
static constexpr int TEXT_RAISE = 2;  // the open banner's texts stand 2 px higher
static constexpr int LINE_SPACING = 10;
// While closed the badge waits centred, just below the screen; opening, the
// cap mirrors it about the centre, at MIRROR_X - x.
static constexpr int CLOSED_BADGE_X = 148;
static constexpr int MIRROR_X = 318;
static constexpr int BADGE_BAR_OVERLAP = 22;  // the bar starts under the badge
static constexpr int RISE_FROM_Y = 240;
static constexpr int RISE_PIXELS = 30;
static constexpr int SINK_PIXELS = 30;
static constexpr int OPEN_PIXELS = 124;

// Decodes one of the built-in BMPs into a 16-bit surface whose magenta
// pixels are transparent.
static SDL_Surface* keyedSurfaceFromBmp(const unsigned char* bytes, size_t size) {
    SDL_Surface* decoded = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes, int(size)), 1);
    if (!decoded) return nullptr;
    SDL_Surface* keyed = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCCOLORKEY, decoded->w,
                                              decoded->h, 16, 0, 0, 0, 0);
    if (keyed) {
        SDL_BlitSurface(decoded, nullptr, keyed, nullptr);
        // The key is mapped for the surface it applies to, so magenta stays
        // transparent whatever layout the screen has. Run-length encoded, as
        // the game's sprites: the same pixels, drawn in runs.
        SDL_SetColorKey(keyed, SDL_SRCCOLORKEY | SDL_RLEACCEL,
                        SDL_MapRGB(keyed->format, COLOR_KEY.r, COLOR_KEY.g, COLOR_KEY.b));
    }
    SDL_FreeSurface(decoded);
    return keyed;
}

// A banner draws the same one to three texts for some three hundred frames:
// each is rendered once and kept until its banner is gone.
static RenderedTexts renderedTexts(8);

static void forgetRenderedTexts() { renderedTexts.clear(); }

static void freeImages() {
    if (badgeSurface) SDL_FreeSurface(badgeSurface);
    if (capSurface) SDL_FreeSurface(capSurface);
    badgeSurface = nullptr;
    capSurface = nullptr;
}

void overlayInit(SDL_Surface* screen) {
    overlayScreen = screen;
    // The first frame of this start is still to come.
    firstDrawDone = false;
    freeImages();
    badgeSurface = keyedSurfaceFromBmp(overlayBadgeBmp, overlayBadgeBmpSize);
    capSurface = keyedSurfaceFromBmp(overlayCapBmp, overlayCapBmpSize);
    if (!TTF_WasInit()) TTF_Init();
    // The font is built in and never changes: one opening serves the run.
    if (!overlayFont)
        overlayFont = TTF_OpenFontRW(SDL_RWFromConstMem(overlayFontTtf, int(overlayFontTtfSize)),
                                     1, FONT_POINTS);
}

void overlayFree() {
    overlayScreen = nullptr;
    freeImages();
    forgetRenderedTexts();
}

void overlaySetEnabled(int flag) { overlayEnabled = flag; }

void overlayDrawText(SDL_Surface* surface, const char* text, int x, int y, int red, int green,
                     int blue, TTF_Font* font) {
    if (!surface || !text || !text[0] || !font) return;
    SDL_Color colour = {Uint8(red), Uint8(green), Uint8(blue), 0};
    TextKeeping keeping = textKeeping();
    SDL_Surface* rendered = keeping.keep ? renderedTexts.render(font, text, colour, keeping.encode)
                                         : TTF_RenderText_Blended(font, text, colour);
    if (!rendered) return;
    SDL_Rect at = {Sint16(x), Sint16(y), 0, 0};
    SDL_BlitSurface(rendered, nullptr, surface, &at);
    if (!keeping.keep) SDL_FreeSurface(rendered);
}

static void blitAt(SDL_Surface* image, int x, int y) {
    if (!image || !overlayScreen) return;
    SDL_Rect at = {Sint16(x), Sint16(y), 0, 0};
    SDL_BlitSurface(image, nullptr, overlayScreen, &at);
}

static void fillBar(int x, int y, int width) {
    if (!overlayScreen || width <= 0) return;
    SDL_Rect bar = {Sint16(x), Sint16(y), Uint16(width), Uint16(BAR_HEIGHT)};
    SDL_FillRect(overlayScreen, &bar,
                 SDL_MapRGB(overlayScreen->format, BANNER_COLOR.r, BANNER_COLOR.g, BANNER_COLOR.b));
}

static void drawText(const std::string& text, int x, int y) {
    overlayDrawText(overlayScreen, text.c_str(), x, y, BANNER_TEXT_COLOR.r, BANNER_TEXT_COLOR.g,
                    BANNER_TEXT_COLOR.b, overlayFont);
}

static void drawOpenBanner(int y) {
    fillBar(BAR_X, y, BAR_WIDTH);
    blitAt(badgeSurface, BADGE_X, y);
    blitAt(capSurface, CAP_X, y);
}

static void drawRise(const Notification& note, uint32_t t) {
    blitAt(badgeSurface, CLOSED_BADGE_X, RISE_FROM_Y - int(RISE_PIXELS * t / note.riseEnd));
}

// Badge and cap move apart from the centre, the bar growing between them.
static void drawOpening(const Notification& note, uint32_t t) {
    int spread = int(OPEN_PIXELS * (t - note.riseEnd) / (note.openEnd - note.riseEnd));
    int x = CLOSED_BADGE_X - spread;
    fillBar(x + BADGE_BAR_OVERLAP, BANNER_Y, 2 * (CLOSED_BADGE_X - x));
    blitAt(badgeSurface, x, BANNER_Y);
    blitAt(capSurface, MIRROR_X - x, BANNER_Y);
}

static void drawClosing(const Notification& note, uint32_t t) {
    int y = BANNER_Y + int(SINK_PIXELS * (t - note.textEnd) / (note.closeEnd - note.textEnd));
    drawOpenBanner(y);
    if (!note.line1.empty()) {
        drawText(note.line1, TEXT_X, y);
        drawText(note.line2, TEXT_X, y + LINE_SPACING);
    } else {
        drawText(note.title, TEXT_X, y);
    }
}

// The front banner has lived its time: the next one starts from its rise.
static void retireFrontBanner() {
    forgetRenderedTexts();
    notificationQueue.erase(notificationQueue.begin());
    if (!notificationQueue.empty()) notificationQueue.front().startTime = platformTicks();
}

void overlayDraw() {
    uint32_t now = platformTicks();
    if (!firstDrawDone) {
        firstDrawDone = true;
        // A banner queued during start-up plays in full, however long that took.
        if (!notificationQueue.empty()) notificationQueue.front().startTime = now;
    }
    if (notificationQueue.empty()) return;
    if (!overlayEnabled) {
        notificationQueue.erase(notificationQueue.begin());
        return;
    }
    const Notification& note = notificationQueue.front();
    uint32_t t = now - note.startTime;
    if (t < note.riseEnd) {
        drawRise(note, t);
    } else if (t < note.openEnd) {
        drawOpening(note, t);
    } else if (t < note.titleEnd) {
        drawOpenBanner(BANNER_Y);
        drawText(note.title, TEXT_X, BANNER_Y - TEXT_RAISE);
    } else if (t < note.textEnd) {
        drawOpenBanner(BANNER_Y);
        drawText(note.line1, TEXT_X, BANNER_Y - TEXT_RAISE);
        drawText(note.line2, TEXT_X, BANNER_Y - TEXT_RAISE + LINE_SPACING);
    } else if (t < note.closeEnd) {
        drawClosing(note, t);
    } else {
        retireFrontBanner();
    }
}
