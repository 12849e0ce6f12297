// A BMP file in data/, as the game loads its sprite sheets and backgrounds:
// every sheet and background name leads to the input, each is cut into its
// frames in the screen's format, and every frame is drawn.
#include <SDL/SDL.h>
#include <unistd.h>

#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "shell/assets.h"
#include "shell/shell.h"

static const char* const PICTURES[] = {
    "exit.bmp",    "ray.bmp",     "hero.bmp",    "rock32.bmp",  "rock16.bmp",   "rock8.bmp",
    "explo32.bmp", "explo16.bmp", "explo8.bmp",  "objects.bmp", "powering.bmp", "back01.bmp",
    "back02.bmp",  "back03.bmp",  "back04.bmp",  "back05.bmp",
};

struct Slots {
    SDL_Surface** first;
    int count;
};
static const Slots SLOTS[] = {
    {&exitSurface, 1},           {&raySurface, 1},
    {heroFrames, HERO_FRAMES},   {rock32Frames, ROCK_FRAMES},
    {rock16Frames, ROCK_FRAMES}, {rock8Frames, ROCK_FRAMES},
    {explo32Frames, EXPLOSION_FRAMES}, {explo16Frames, EXPLOSION_FRAMES},
    {explo8Frames, EXPLOSION_FRAMES},  {objectFrames, OBJECT_FRAMES},
    {powerRingFrames, POWER_RING_FRAMES}, {&backgroundSurface, 1},
};

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (chdir(scratchDir().c_str()) != 0) abort();
    writeFile("data/fuzzed.bmp", "");
    for (const char* name : PICTURES) {
        if (symlink("fuzzed.bmp", (std::string("data/") + name).c_str()) != 0) abort();
    }
    if (SDL_Init(SDL_INIT_VIDEO) < 0) abort();
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, 0);
    if (!screen) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeFile("data/fuzzed.bmp", std::string(reinterpret_cast<const char*>(data), size));
    loadSprites();
    loadBackground();
    for (const Slots& slots : SLOTS) {
        for (int i = 0; i < slots.count; i++) drawSprite(slots.first[i], i * 8 - 16, i * 4 - 8);
    }
    freeSprites();
    return 0;
}
