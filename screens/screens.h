// The front-end screens: splash, title menu and pause.
#pragma once
#include <cstdint>
#include <vector>

#include "game/play_state.h"

extern int32_t menuSelection;
extern std::vector<Rock> menuRocks;
extern int32_t startReleased;

void splashFrame();
void menuFrame();
void pauseFrame();

// Puts the menu back to its state at program start (tests and replays).
void resetMenu();
