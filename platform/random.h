// The game's random numbers: the sequence glibc's rand() gives for the same
// seed, computed here so that a replay is the same game on the desktop, on
// the handheld's C library and in a browser, whose rand() differ.
//
// One generator serves the whole program; every draw of the game, the menu
// and the backgrounds comes from it, in the order the rules make them.
#pragma once
#include <cstdint>

// Starts the sequence over, as srand(seed) does.
void seedRandom(uint32_t seed);
// The next number, from 0 to 2^31 - 1, as rand() gives it.
int32_t nextRandom();
