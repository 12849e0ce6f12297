/*
 * Defines the state all screens share, with its values before anything is opened.
 */
#include "shell/shell.h"

ScreenState screenState = SCREEN_SPLASH;
int32_t quitRequested = 0;
SDL_Surface* screen = nullptr;
_SDL_Joystick* joystick = nullptr;
_TTF_Font* uiFont = nullptr;
int32_t masterVolume = 120;
uint32_t fullscreenRequested = 0;
int32_t scanlinesRequested = 0;
