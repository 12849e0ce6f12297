// State that every screen shares.
#pragma once
#include <cstdint>

struct SDL_Surface;
struct _SDL_Joystick;
struct _TTF_Font;

// The top-level screen; its handler runs once per frame. A switch over it
// names every screen and has no default, so that the compiler finds one that
// forgets a screen (-Wswitch).
enum ScreenState : int32_t {
    SCREEN_SPLASH = 0,
    SCREEN_MENU = 1,
    SCREEN_PLAY = 2,
    SCREEN_PAUSE = 3,
    SCREEN_ACHIEVEMENTS = 4,
    // A new screen takes the next value and becomes the last; each screen
    // has its row in screens/screen_table.h.
    SCREEN_LAST = SCREEN_ACHIEVEMENTS
};
constexpr int32_t SCREEN_COUNT = SCREEN_LAST + 1;

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;
constexpr int SCREEN_BPP = 16;
constexpr uint32_t FRAME_MS = 16;
constexpr const char* GAME_CAPTION = "Brakkal 2";

extern ScreenState screenState;
extern int32_t quitRequested;
// The game's picture, 320×240 at 16 bits: every screen and the overlay draw
// into it. It stays the same surface from start-up to shutdown.
extern SDL_Surface* screen;
extern _SDL_Joystick* joystick;
extern _TTF_Font* uiFont;
extern int32_t masterVolume;
extern uint32_t fullscreenRequested;
extern int32_t scanlinesRequested;
