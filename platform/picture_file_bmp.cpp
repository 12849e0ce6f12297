/*
 * Saves a picture as a BMP through SDL, leaving the caller's FILE open, flushed and checked for
 * errors.
 */
#include <SDL/SDL.h>

#include "platform/picture_file.h"

const char* const PICTURE_FILE_EXTENSION = ".bmp";

bool writePictureFile(SDL_Surface* picture, FILE* file) {
    SDL_RWops* out = SDL_RWFromFP(file, 0);
    if (!out) return false;
    bool written = SDL_SaveBMP_RW(picture, out, 1) == 0;
    return written && fflush(file) == 0 && !ferror(file);
}
