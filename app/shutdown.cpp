// Leaving the game: one black frame, the score table saved, every file
// handed to the card's writer on the card, everything released.
#include <SDL/SDL.h>

#include "app/app.h"
#include "game/field_layer.h"
#include "game/highscores.h"
#include "overlay/overlay.h"
#include "platform/buttons.h"
#include "platform/presentation.h"
#include "shell/assets.h"
#include "shell/shell.h"
#include "store/card_writer.h"

void shutDownGame() {
    SDL_FillRect(screen, nullptr, 0);
    platformPresentFrame();
    platformCloseButtons();
    joystick = nullptr;
    saveHighScores();
    // Every way out passes here before the launcher takes over: quitting
    // from the menu, the closed window, SIGTERM (a quit event).
    expstore::cardFlushBeforeLeaving();
    overlayFree();
    freeSounds();
    freeSprites();
    freeFieldLayer();
    platformClosePresentation();
    screen = nullptr;
    SDL_Quit();
}
