#include "localisation/text_table.h"
#include "platform/buttons.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "shell/text.h"

static bool isFaceButton(int button) { return button >= BUTTON_A && button <= BUTTON_Y; }

void splashFrame() {
    const ButtonFrame& buttons = platformButtons();
    for (int i = 0; i < buttons.pressCount; i++)
        if (isFaceButton(buttons.presses[i])) screenState = SCREEN_MENU;
    drawText(screen, textTable.line(1), 110, 90, 255, 255, 255);
    drawText(screen, textTable.line(2), 130, 110, 255, 255, 255);
}
