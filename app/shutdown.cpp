// Leaving the game: one black frame, the score table saved, everything
// released.
#include <SDL/SDL.h>

#include "app/app.h"
#include "game/field_layer.h"
#include "game/highscores.h"
#include "overlay/overlay.h"
#include "platform/buttons.h"
#include "platform/presentation.h"
#include "shell/assets.h"
#include "shell/shell.h"

void shutDownGame() {
    SDL_FillRect(screen, nullptr, 0);
    platformPresentFrame();
    platformCloseButtons();
    joystick = nullptr;
    saveHighScores();
    overlayFree();
    freeSounds();
    freeSprites();
    freeFieldLayer();
    platformClosePresentation();
    screen = nullptr;
    SDL_Quit();
}
