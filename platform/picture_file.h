// Writing the game's picture to a file: PNG on a desktop, BMP on the console
// (the program links one of the two).
#pragma once
#include <cstdio>

struct SDL_Surface;

extern const char* const PICTURE_FILE_EXTENSION;

// Writes the picture as SDL would show it at 1:1, eight bits a channel.
// False when it cannot be written whole.
bool writePictureFile(SDL_Surface* picture, FILE* file);
