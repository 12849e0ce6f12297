/*
 * Draws the splash texts and moves to the menu on a face button; the splash is still drawn in that
 * frame.
 */
#include "platform/buttons.h"
#include "screens/face_button.h"
#include "screens/screens.h"
#include "screens/text_places.h"
#include "shell/shell.h"

void splashFrame() {
    const ButtonFrame& buttons = platformButtons();
    for (int i = 0; i < buttons.pressCount; i++)
        if (isFaceButton(buttons.presses[i])) screenState = SCREEN_MENU;
    drawPlaced(SPLASH_TITLE, 255, 255, 255);
    drawPlaced(SPLASH_PROMPT, 255, 255, 255);
}
