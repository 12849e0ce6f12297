// What a replayed session ended with, printed so that tests and players can
// compare runs.
#pragma once
#include <cstdint>
#include <string>

struct SDL_Surface;

// FNV-1a over the 320×240 pixels of a 16-bit surface, row by row.
uint32_t frameChecksum(SDL_Surface* surface);

// "frames N score S level L lives V unlocked a,b,c checksum XXXXXXXX"; a
// replay stopped before its recorded end (a signal, its window closed)
// begins "stopped at frame N of M" instead of "frames N".
std::string replayReport();
// Whether the replay played every frame it holds.
bool replayReachedItsEnd();
void printReplayReport();
