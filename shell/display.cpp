#include "shell/display.h"

#include <SDL/SDL.h>

#include "shell/shell.h"

bool openDisplay() {
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, 0);
    return screen != nullptr;
}

void presentFrame() { SDL_Flip(screen); }

void closeDisplay() { screen = nullptr; }
