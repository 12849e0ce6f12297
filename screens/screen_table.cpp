/*
 * Runs a new screen's entry once, recording the screen before calling it.
 */
#include "screens/screen_table.h"

void enterMovedScreen() {
    if (screenState == frontEnd.enteredScreen) return;
    frontEnd.enteredScreen = screenState;
    const ScreenDefinition* row = screenOfState(screenState);
    if (row && row->enter) row->enter();
}
