// The rules that every frame of the game keeps, checked from outside through
// the game's globals.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/achievements.h"

// 40 columns of 8-pixel rocks, 10 rows from the floor up to the row below
// the exit.
constexpr size_t MAX_LANDED_ROCKS = 400;
// Rocks fall one by one and rays add one or two now and then; a list that
// keeps growing means rocks that never land.
constexpr size_t MAX_FALLING_ROCKS = 32;
// Explosions end after six drawn frames; a list that keeps growing means
// explosions that are never retired.
constexpr size_t MAX_EXPLOSIONS = 64;
// The login and the game's achievements, each reported once by the store.
constexpr size_t MAX_QUEUED_BANNERS = 1 + GAME_ACHIEVEMENTS;
// Walking stops at the screen's edges, but a double-speed step that starts
// just inside an edge ends 2 pixels beyond it.
constexpr int32_t HERO_MIN_X = -2;
constexpr int32_t HERO_MAX_X = 320 - 16 + 2;
// Jumps, flight and climbing beside rocks that are still sliding into view
// can carry the hero a little above the top edge, never below the floor.
constexpr int32_t HERO_MIN_Y = -64;
constexpr int32_t HERO_MAX_Y = 208;

// Empty when every rule holds; otherwise what is wrong, in a few words. The
// play state is checked once a game has been started: before that it is
// still the one of program start, with nothing placed yet.
std::string brokenInvariant(bool gameStarted);
