// Every top-level screen: one row each, in ScreenState order. The main loop
// runs the row of `screenState` once per frame.
#pragma once
#include <cstddef>

#include "game/play.h"
#include "screens/screens.h"
#include "shell/shell.h"

struct ScreenDefinition {
    ScreenState state;
    // Runs once per frame: reads the frame's buttons, draws into `screen`
    // and moves to another screen by writing `screenState`.
    void (*frame)();
    // Its handler paints every pixel before it draws anything else, so the
    // main loop's black clear before it is never seen.
    bool paintsWholeFrame;
};

// A new screen takes the next ScreenState before SCREEN_COUNT and a row here.
inline constexpr ScreenDefinition screenList[] = {
    {SCREEN_SPLASH, splashFrame, false},
    {SCREEN_MENU, menuFrame, true},           // starts with drawBackdrop
    {SCREEN_PLAY, playFrame, true},           // drawScene starts with the backdrop
    {SCREEN_PAUSE, pauseFrame, true},         // or with a copy of it
    {SCREEN_ACHIEVEMENTS, achievementsFrame, false},
};

constexpr bool screenRowsFollowTheStates() {
    for (size_t i = 0; i < sizeof screenList / sizeof screenList[0]; i++)
        if (screenList[i].state != ScreenState(i)) return false;
    return true;
}

static_assert(sizeof screenList / sizeof screenList[0] == SCREEN_COUNT, "every ScreenState needs its row in screenList");
static_assert(screenRowsFollowTheStates(), "row n of screenList is the screen n");

// The row of a screen, or none for a number no screen has.
constexpr const ScreenDefinition* screenOfState(ScreenState state) {
    return state >= 0 && state < SCREEN_COUNT ? &screenList[state] : nullptr;
}
