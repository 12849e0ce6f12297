// The game's pictures and sounds, loaded once at start-up into fixed slots.
#pragma once
#include <cstdint>

struct SDL_Surface;
struct Mix_Chunk;
struct _TTF_Font;

constexpr int HERO_FRAMES = 18;
constexpr int ROCK_FRAMES = 5;
constexpr int EXPLOSION_FRAMES = 6;
constexpr int OBJECT_FRAMES = 7;
constexpr int POWER_RING_FRAMES = 2;

// Magenta marks the transparent pixels of every sprite.
constexpr int COLOR_KEY_RED = 255;
constexpr int COLOR_KEY_GREEN = 0;
constexpr int COLOR_KEY_BLUE = 255;

extern SDL_Surface* exitSurface;
extern SDL_Surface* raySurface;
extern SDL_Surface* heroFrames[HERO_FRAMES];
extern SDL_Surface* rock32Frames[ROCK_FRAMES];
extern SDL_Surface* rock16Frames[ROCK_FRAMES];
extern SDL_Surface* rock8Frames[ROCK_FRAMES];
extern SDL_Surface* explo32Frames[EXPLOSION_FRAMES];
extern SDL_Surface* explo16Frames[EXPLOSION_FRAMES];
extern SDL_Surface* explo8Frames[EXPLOSION_FRAMES];
extern SDL_Surface* objectFrames[OBJECT_FRAMES];
extern SDL_Surface* powerRingFrames[POWER_RING_FRAMES];
extern SDL_Surface* backgroundSurface;

extern Mix_Chunk* hitSound;
extern Mix_Chunk* explosionSound;
extern Mix_Chunk* ticSound;
extern Mix_Chunk* tacSound;
extern Mix_Chunk* shoutSound;
extern Mix_Chunk* jumpSound;
extern Mix_Chunk* powerSound;
extern Mix_Chunk* breakSound;
extern Mix_Chunk* thunderSound;

void loadSprites();
void loadBackground();
void loadSounds();
void freeSprites();
void freeSounds();

// Counts the loads and releases of the picture slots, so that a picture
// drawn from them can tell that it is out of date.
unsigned pictureLoads();

// A font from one of the game's files, read as the pictures are (never
// waiting on the file), or null. Close the font before loading the next one.
_TTF_Font* loadFont(const char* file, int points);

// Plays a sound once on the first free channel; an empty slot plays nothing.
void playSound(Mix_Chunk* chunk);

// Sets the volume of every channel and keeps it in masterVolume.
void setMasterVolume(int32_t volume);

// Draws a picture slot at a position; an empty slot draws nothing.
void drawSprite(SDL_Surface* sprite, int x, int y);
