/*
 * Saves a picture as an 8-bit RGB PNG. writePictureFile has rgbRows turn the surface into tightly
 * packed bytes, then writePng hands them to libpng row by row. An empty buffer stands for a failed
 * conversion, and the caller's FILE is flushed and checked but stays open.
 */
#include <SDL/SDL.h>
#include <png.h>

#include <vector>

#include "platform/picture_file.h"

const char* const PICTURE_FILE_EXTENSION = ".png";

// Red, green and blue bytes of every pixel, row after row, by SDL's own
// conversion from the picture's 16 bits.
static std::vector<png_byte> rgbRows(SDL_Surface* picture) {
    std::vector<png_byte> rgb;
    // These masks put red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, the layout that
    // the shifts below rely on.
    SDL_Surface* wide =
        SDL_CreateRGBSurface(SDL_SWSURFACE, picture->w, picture->h, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    if (!wide) return rgb;
    if (SDL_BlitSurface(picture, nullptr, wide, nullptr) == 0 && SDL_LockSurface(wide) == 0) {
        rgb.reserve(size_t(picture->w) * picture->h * 3);
        for (int y = 0; y < wide->h; y++) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(wide->pixels) + y * wide->pitch);
            for (int x = 0; x < wide->w; x++) {
                // Each cast keeps the low eight bits: 0xF8A010 gives 0xF8, 0xA0 and 0x10.
                rgb.push_back(png_byte(row[x] >> 16));
                rgb.push_back(png_byte(row[x] >> 8));
                rgb.push_back(png_byte(row[x]));
            }
        }
        SDL_UnlockSurface(wide);
    }
    SDL_FreeSurface(wide);
    return rgb;
}

// libpng reports a failure by a long jump back here: nothing in this
// function has a destructor to skip.
static bool writePng(FILE* file, const png_byte* rgb, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Serves a null info and also any later libpng error, which returns here with setjmp nonzero;
    // both structs are released either way.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; y++) png_write_row(png, rgb + size_t(y) * width * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool writePictureFile(SDL_Surface* picture, FILE* file) {
    std::vector<png_byte> rgb = rgbRows(picture);
    if (rgb.empty()) return false;
    return writePng(file, rgb.data(), picture->w, picture->h) && fflush(file) == 0 && !ferror(file);
}
