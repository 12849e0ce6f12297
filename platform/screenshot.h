// Numbered picture files: screenshots that never overwrite anything.
#pragma once
#include <string>

struct SDL_Surface;

// Saves the picture as DIR/PREFIX0001.png (or the console's .bmp), numbered
// one above the highest number already there, creating DIR when needed. An
// existing file or link of a name is never written through: the next number
// is taken. The path, or "" when the file cannot be written (a partial file
// is removed).
std::string saveNumberedPicture(SDL_Surface* picture, const std::string& dir, const std::string& prefix);
