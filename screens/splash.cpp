#include "localisation/text_lines.h"
#include "localisation/text_table.h"
#include "platform/buttons.h"
#include "screens/face_button.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "shell/text.h"

void splashFrame() {
    const ButtonFrame& buttons = platformButtons();
    for (int i = 0; i < buttons.pressCount; i++)
        if (isFaceButton(buttons.presses[i])) screenState = SCREEN_MENU;
    drawText(screen, textTable.line(LINE_SPLASH_TITLE), 110, 90, 255, 255, 255);
    drawText(screen, textTable.line(LINE_SPLASH_PROMPT), 130, 110, 255, 255, 255);
}
