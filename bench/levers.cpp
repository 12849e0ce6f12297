/*
 * Puts each drawing speed-up behind a named switch, so that the benchmark can time a frame with or
 * without it. The levers stand in one table of name, description and setter, which setAllLevers()
 * walks and switchOffLevers() searches by name. The setters change state of the whole process, so
 * whoever switches a lever off has to switch it on again.
 */
#include "bench/levers.h"

#include <SDL/SDL.h>

#include <cstring>
#include <string>

#include "bench/presentation_scenes.h"
#include "tests/headless/speedup_switches.h"
#include "overlay/overlay.h"
#include "shell/assets.h"
#include "shell/text.h"
#include "tests/headless/text_keeping_switch.h"

// Every sprite slot of the game, with its frame count.
static void forEachSprite(void (*apply)(SDL_Surface*)) {
    struct Slots {
        SDL_Surface** slots;
        int count;
    };
    const Slots all[] = {{&exitSurface, 1},       {&raySurface, 1},
                         {heroFrames, HERO_FRAMES}, {rock32Frames, ROCK_FRAMES},
                         {rock16Frames, ROCK_FRAMES}, {rock8Frames, ROCK_FRAMES},
                         {explo32Frames, EXPLOSION_FRAMES}, {explo16Frames, EXPLOSION_FRAMES},
                         {explo8Frames, EXPLOSION_FRAMES}, {objectFrames, OBJECT_FRAMES},
                         {powerRingFrames, POWER_RING_FRAMES}};
    // Empty slots are skipped, so a call made before the sprites are loaded changes nothing.
    for (const Slots& s : all)
        for (int i = 0; i < s.count; i++)
            if (s.slots[i]) apply(s.slots[i]);
}

// Sets each sprite's colour key again to the value it has, with or without the run-length flag, so
// the same pixels stay transparent. SDL encodes at the next blit, which makes the first draw after
// switching on dearer than later ones.
static void setSpriteRunLengths(bool on) {
    if (on)
        forEachSprite([](SDL_Surface* s) { SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, s->format->colorkey); });
    else
        forEachSprite([](SDL_Surface* s) { SDL_SetColorKey(s, SDL_SRCCOLORKEY, s->format->colorkey); });
}

// The text code takes both settings in one call, so each lever's choice is remembered here and
// changing one does not reset the other.
static bool keepTexts = true;
static bool encodeTexts = true;

static void applyTextCaching() {
    setTextKeeping(keepTexts, encodeTexts);
    setTextKeeping(keepTexts, encodeTexts);
}

// An overload with the single bool that a lever's setter takes; the two-argument calls above go to
// a different function.
static void setTextKeeping(bool on) {
    keepTexts = on;
    applyTextCaching();
}

static void setTextEncoding(bool on) {
    encodeTexts = on;
    applyTextCaching();
}

static void setFieldLayer(bool on) { setFrameSpeedup(SPEEDUP_FIELD_LAYER, on); }
static void setCoveredClearSkipping(bool on) { setFrameSpeedup(SPEEDUP_SKIP_COVERED_CLEAR, on); }
static void setDigitStrip(bool on) { setFrameSpeedup(SPEEDUP_DIGIT_STRIP, on); }
static void setRowCopy(bool on) { setFrameSpeedup(SPEEDUP_ROW_COPY, on); }

// The frame benchmark picks levers by their index here. The names are matched whole by
// switchOffLevers(), so a new one must not contain a comma or be "all".
const Lever benchLevers[] = {
    {"sprite-rle", "run-length encoded sprites (SDL_RLEACCEL)", setSpriteRunLengths},
    {"text-cache", "rendered texts kept between frames", setTextKeeping},
    {"text-rle", "kept texts encoded in the screen's format (SDL_RLEACCEL)", setTextEncoding},
    {"scaler", "the picture enlarged in whole words through colour tables, at the desktop's depth", setWordScaler},
    {"field-layer", "background, exit, floor and heap kept in a layer, drawn again only when they change",
     setFieldLayer},
    {"skip-clear", "no black clear under a screen that paints the whole frame", setCoveredClearSkipping},
    {"digit-strip", "the status line's numbers from digits rendered once", setDigitStrip},
    {"row-copy", "whole pictures of the screen's format copied row by row", setRowCopy},
};
const int benchLeverCount = int(sizeof benchLevers / sizeof benchLevers[0]);

void setAllLevers(bool on) {
    for (const Lever& lever : benchLevers) lever.set(on);
}

// Takes names separated by commas; `names` must not be null. An unknown name ends the work with
// false, and levers switched off before it stay off. An empty list is valid and changes nothing.
bool switchOffLevers(const char* names) {
    std::string list = names;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // After the last name, start moves past the end to stop the loop: in "scaler,row-copy", 15
        // characters long, it goes from 0 to 7 and then to 16.
        start = comma == std::string::npos ? list.size() + 1 : comma + 1;
        if (name.empty()) continue;
        if (name == "all") {
            setAllLevers(false);
            continue;
        }
        bool found = false;
        for (const Lever& lever : benchLevers)
            if (name == lever.name) {
                lever.set(false);
                found = true;
            }
        if (!found) return false;
    }
    return true;
}
