// Every top-level screen: one row each, in ScreenState order. The main loop
// runs the row of `screenState` once per frame.
#pragma once
#include <cstddef>

#include "game/play.h"
#include "screens/achievements.h"
#include "screens/screens.h"
#include "shell/shell.h"

// Whether the main loop's black clear before the handler can be left out.
enum FrameClearing {
    CLEARED_FIRST,
    // The handler paints every pixel before it draws anything else.
    PAINTS_WHOLE_FRAME
};

// What the window losing the focus does on the screen.
enum FocusLoss {
    KEEPS_GOING,
    // The game pauses, as Start would.
    PAUSES_THE_GAME
};

struct ScreenDefinition {
    ScreenState state;
    // Runs once per frame: reads the frame's buttons, draws into `screen`
    // and moves to another screen by writing `screenState`.
    void (*frame)();
    // Runs once each time the game moves to the screen, before its first
    // frame there; null when there is nothing to prepare.
    void (*enter)();
    FrameClearing clearing;
    FocusLoss focusLoss;
};

// A new screen takes the next ScreenState (it becomes SCREEN_LAST) and a row here.
inline constexpr ScreenDefinition screenList[] = {
    {SCREEN_SPLASH, splashFrame, nullptr, CLEARED_FIRST, KEEPS_GOING},
    {SCREEN_MENU, menuFrame, nullptr, PAINTS_WHOLE_FRAME, KEEPS_GOING},      // starts with drawBackdrop
    {SCREEN_PLAY, playFrame, nullptr, PAINTS_WHOLE_FRAME, PAUSES_THE_GAME},  // drawScene starts with the backdrop
    {SCREEN_PAUSE, pauseFrame, nullptr, PAINTS_WHOLE_FRAME, KEEPS_GOING},    // or with a copy of it
    {SCREEN_ACHIEVEMENTS, achievementsFrame, enterAchievements, CLEARED_FIRST, KEEPS_GOING},
};

constexpr bool screenRowsFollowTheStates() {
    for (size_t i = 0; i < sizeof screenList / sizeof screenList[0]; i++)
        if (screenList[i].state != ScreenState(i)) return false;
    return true;
}

static_assert(sizeof screenList / sizeof screenList[0] == SCREEN_COUNT,
              "every ScreenState up to SCREEN_LAST needs its row in screenList");
static_assert(screenRowsFollowTheStates(), "row n of screenList is the screen n");

// The row of a screen, or none for a number no screen has.
constexpr const ScreenDefinition* screenOfState(ScreenState state) {
    return state >= 0 && state < SCREEN_COUNT ? &screenList[state] : nullptr;
}

// Runs the entry of the screen the game has moved to since the last call,
// once per move, so that it is ready before its first frame.
void enterMovedScreen();
