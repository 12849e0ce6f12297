#include "shell/assets.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <SDL/SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/shell.h"
#include "shell/bmp_header.h"
#include "shell/wav_header.h"
#include "shell/surfaces.h"
#include "store/safe_file.h"
#include "platform/random.h"

using namespace expstore;

SDL_Surface* exitSurface = nullptr;
SDL_Surface* raySurface = nullptr;
SDL_Surface* heroFrames[HERO_FRAMES] = {};
SDL_Surface* rock32Frames[ROCK_FRAMES] = {};
SDL_Surface* rock16Frames[ROCK_FRAMES] = {};
SDL_Surface* rock8Frames[ROCK_FRAMES] = {};
SDL_Surface* explo32Frames[EXPLOSION_FRAMES] = {};
SDL_Surface* explo16Frames[EXPLOSION_FRAMES] = {};
SDL_Surface* explo8Frames[EXPLOSION_FRAMES] = {};
SDL_Surface* objectFrames[OBJECT_FRAMES] = {};
SDL_Surface* powerRingFrames[POWER_RING_FRAMES] = {};
SDL_Surface* backgroundSurface = nullptr;

Mix_Chunk* hitSound = nullptr;
Mix_Chunk* explosionSound = nullptr;
Mix_Chunk* ticSound = nullptr;
Mix_Chunk* tacSound = nullptr;
Mix_Chunk* shoutSound = nullptr;
Mix_Chunk* jumpSound = nullptr;
Mix_Chunk* powerSound = nullptr;
Mix_Chunk* breakSound = nullptr;
Mix_Chunk* thunderSound = nullptr;

namespace {

// The largest picture, sound or font the game reads: its biggest file, a
// background, is 230 KB.
const size_t MAX_GAME_FILE = 4 * 1024 * 1024;

struct SpriteSheet {
    const char* file;
    int frameWidth;
    int frameHeight;
    int frames;
    SDL_Surface** slots;
};

// In load order.
const SpriteSheet spriteSheets[] = {
    {"data/exit.bmp", 16, 16, 1, &exitSurface},
    {"data/ray.bmp", 32, 64, 1, &raySurface},
    {"data/hero.bmp", 16, 16, HERO_FRAMES, heroFrames},
    {"data/rock32.bmp", 32, 16, ROCK_FRAMES, rock32Frames},
    {"data/rock16.bmp", 16, 16, ROCK_FRAMES, rock16Frames},
    {"data/rock8.bmp", 8, 16, ROCK_FRAMES, rock8Frames},
    {"data/explo32.bmp", 32, 16, EXPLOSION_FRAMES, explo32Frames},
    {"data/explo16.bmp", 16, 16, EXPLOSION_FRAMES, explo16Frames},
    {"data/explo8.bmp", 8, 16, EXPLOSION_FRAMES, explo8Frames},
    {"data/objects.bmp", 16, 16, OBJECT_FRAMES, objectFrames},
    {"data/powering.bmp", 24, 24, POWER_RING_FRAMES, powerRingFrames},
};

struct SoundFile {
    const char* file;
    Mix_Chunk** slot;
};

const SoundFile soundFiles[] = {
    {"data/hit.wav", &hitSound},         {"data/explosion.wav", &explosionSound},
    {"data/tic.wav", &ticSound},         {"data/tac.wav", &tacSound},
    {"data/shout.wav", &shoutSound},     {"data/jump.wav", &jumpSound},
    {"data/power.wav", &powerSound},     {"data/break.wav", &breakSound},
    {"data/thunder.wav", &thunderSound},
};

// The bytes of one of the game's files, read without waiting on a FIFO or a
// device and only from a regular file of a sane size; empty otherwise. SDL
// is handed bytes, never a path it would open itself.
std::string readGameFile(const char* file) {
    std::string bytes;
    if (readFileBytes(file, bytes, MAX_GAME_FILE + 1, LINK_FOLLOWED) != READ_OK || bytes.size() > MAX_GAME_FILE)
        bytes.clear();
    return bytes;
}

// The bytes of `file` as a stream once their start passes `check`, or null.
// SDL's readers are only handed files whose headers they can cope with. The
// stream reads from `bytes`, which must outlive it.
SDL_RWops* openChecked(const char* file, bool (*check)(const unsigned char*, size_t), std::string& bytes) {
    bytes = readGameFile(file);
    const unsigned char* start = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.empty() || !check(start, bytes.size())) return nullptr;
    return SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
}

SDL_Surface* loadBmp(const char* file) {
    std::string bytes;
    SDL_RWops* stream = openChecked(file, isReadableBmp, bytes);
    return stream ? SDL_LoadBMP_RW(stream, 1) : nullptr;
}

// One frame of a sheet, in the screen's 16-bit format, magenta transparent.
SDL_Surface* cutFrame(SDL_Surface* sheet, const SpriteSheet& layout, int index) {
    SDL_Surface* frame =
        SDL_CreateRGBSurface(SDL_SRCCOLORKEY, layout.frameWidth, layout.frameHeight, 16, 0, 0, 0, 0);
    if (!frame) return nullptr;
    SDL_Rect source = {Sint16(index * layout.frameWidth), 0, Uint16(layout.frameWidth),
                       Uint16(layout.frameHeight)};
    SDL_BlitSurface(sheet, &source, frame, nullptr);
    // Run-length encoded on its first blit: the transparent pixels are then
    // skipped in runs instead of tested one by one. Hundreds of small rocks
    // a frame make this the cheapest way to draw them; the pixels are the same.
    SDL_SetColorKey(frame, SDL_SRCCOLORKEY | SDL_RLEACCEL,
                    SDL_MapRGB(screen->format, COLOR_KEY_RED, COLOR_KEY_GREEN, COLOR_KEY_BLUE));
    return frame;
}

// A chunk from a file that passes the header check, or null.
Mix_Chunk* loadWav(const char* file) {
    std::string bytes;
    SDL_RWops* stream = openChecked(file, isPlainPcmWav, bytes);
    return stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
}

unsigned pictureSlotChanges = 0;

// The five backgrounds, decoded once and kept (about 750 KB): a level's
// start then copies one in memory instead of reading the card and decoding,
// which costs a slow card's frame several milliseconds. All five are read
// when the sprites are; one that could not be read is tried again at its
// next use.
const int BACKGROUNDS = 5;
SDL_Surface* keptBackgrounds[BACKGROUNDS] = {};

// A background as the game shows it: the picture's top-left 320×240 in the
// screen's 16-bit format, black where the picture is smaller.
SDL_Surface* decodeBackground(int number) {
    char file[32];
    snprintf(file, sizeof file, "data/back0%i.bmp", number);
    SDL_Surface* picture = loadBmp(file);
    if (!picture) return nullptr;
    SDL_Surface* background = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 16, 0, 0, 0, 0);
    if (background) {
        SDL_Rect area = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
        SDL_BlitSurface(picture, &area, background, nullptr);
    }
    SDL_FreeSurface(picture);
    return background;
}

SDL_Surface* keptBackground(int number) {
    SDL_Surface*& kept = keptBackgrounds[number - 1];
    if (!kept) kept = decodeBackground(number);
    return kept;
}

void forgetBackgrounds() {
    for (SDL_Surface*& kept : keptBackgrounds) freeSurface(kept);
}

// The open font reads its file as it draws: the bytes stay until the next
// font is loaded.
std::string fontBytes;

}  // namespace

void loadSprites() {
    pictureSlotChanges++;
    forgetBackgrounds();
    for (int number = 1; number <= BACKGROUNDS; number++) keptBackground(number);
    for (const SpriteSheet& layout : spriteSheets) {
        SDL_Surface* sheet = loadBmp(layout.file);
        if (!sheet) continue;
        for (int i = 0; i < layout.frames; i++) layout.slots[i] = cutFrame(sheet, layout, i);
        SDL_FreeSurface(sheet);
    }
}

void loadBackground() {
    int number = nextRandom() % BACKGROUNDS + 1;
    pictureSlotChanges++;
    freeSurface(backgroundSurface);
    SDL_Surface* kept = keptBackground(number);
    if (!kept) return;
    // A copy of its own: the slot is freed and replaced on its own.
    backgroundSurface = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 16, 0, 0, 0, 0);
    if (backgroundSurface) SDL_BlitSurface(kept, nullptr, backgroundSurface, nullptr);
}

unsigned pictureLoads() { return pictureSlotChanges; }

void loadSounds() {
    for (const SoundFile& sound : soundFiles) *sound.slot = loadWav(sound.file);
}

void freeSprites() {
    pictureSlotChanges++;
    for (const SpriteSheet& layout : spriteSheets)
        for (int i = 0; i < layout.frames; i++) freeSurface(layout.slots[i]);
    freeSurface(backgroundSurface);
    forgetBackgrounds();
}

void freeSounds() {
    for (const SoundFile& sound : soundFiles) {
        if (*sound.slot) Mix_FreeChunk(*sound.slot);
        *sound.slot = nullptr;
    }
    Mix_CloseAudio();
}

TTF_Font* loadFont(const char* file, int points) {
    fontBytes = readGameFile(file);
    if (fontBytes.empty()) return nullptr;
    return TTF_OpenFontRW(SDL_RWFromConstMem(fontBytes.data(), int(fontBytes.size())), 1, points);
}

void playSound(Mix_Chunk* chunk) {
    if (chunk) Mix_PlayChannelTimed(-1, chunk, 0, -1);
}

void drawSprite(SDL_Surface* sprite, int x, int y) {
    if (!sprite) return;
    SDL_Rect at = {Sint16(x), Sint16(y), 0, 0};
    SDL_BlitSurface(sprite, nullptr, screen, &at);
}

void setMasterVolume(int32_t volume) {
    masterVolume = volume;
    Mix_Volume(-1, masterVolume);
}
