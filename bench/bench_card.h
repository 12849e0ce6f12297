// The benchmark's stand-in for the console's SD card: a directory with the
// store's root "exp/" and one active profile, so that the store is opened
// for real. It is a temporary directory removed at exit, unless the caller
// names one in BRAKKAL2_CARD (the start-up probe keeps it between runs).
#pragma once
#include <string>

constexpr const char* BENCH_PROFILE = "bench";
constexpr const char* BENCH_PLAYER = "Benchmark";
constexpr const char* BENCH_LANGUAGE = "english";

// Creates the card (once) and points BRAKKAL2_CARD at it; writes "activeexp"
// and the profile's "exp.cfg" when they are missing.
const std::string& benchCard();
std::string benchStoreRoot();   // the card + "/exp/"
std::string benchProfileDir();  // the store root + the profile + "/"
// Takes every game out of the profile: the next start is a first start.
void benchForgetGames();
// Removes the card if this process made it.
void benchRemoveCard();
