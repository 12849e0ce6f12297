// The picture is enlarged one picture row at a time: each picture pixel is
// looked up once in a colour table and written as whole words straight into
// every display row of its block. The tables hold SDL's conversion of all
// 65,536 picture colours to the display's format, so a display at the
// desktop's depth shows what SDL would have shown from a 16-bit one.
#include "platform/scaler.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int COLOURS = 65536;
constexpr int SCANLINE_DIMMING = 40;

// The format the tables were built for.
struct TableKey {
    Uint8 displayBits = 0;
    Uint32 displayMasks[4] = {};
    Uint32 pictureMasks[3] = {};
    bool scanlines = false;
    bool operator==(const TableKey& o) const {
        return displayBits == o.displayBits && scanlines == o.scanlines &&
               std::equal(displayMasks, displayMasks + 4, o.displayMasks) &&
               std::equal(pictureMasks, pictureMasks + 3, o.pictureMasks);
    }
};

TableKey builtFor;
bool tablesBuilt = false;
// A 16-bit display in the picture's own layout takes the values as they are.
bool sameLayout = false;
std::vector<Uint16> colours16, dims16;
std::vector<Uint32> colours32, dims32;

TableKey keyOf(const SDL_Surface* picture, const SDL_Surface* display, bool scanlines) {
    TableKey key;
    const SDL_PixelFormat* d = display->format;
    const SDL_PixelFormat* p = picture->format;
    key.displayBits = d->BitsPerPixel;
    key.displayMasks[0] = d->Rmask;
    key.displayMasks[1] = d->Gmask;
    key.displayMasks[2] = d->Bmask;
    key.displayMasks[3] = d->Amask;
    key.pictureMasks[0] = p->Rmask;
    key.pictureMasks[1] = p->Gmask;
    key.pictureMasks[2] = p->Bmask;
    key.scanlines = scanlines;
    return key;
}

// Every picture colour, converted by SDL's own blit to the display's format.
template <typename Pixel>
std::vector<Pixel> convertedColours(SDL_PixelFormat* picture, SDL_PixelFormat* display) {
    std::vector<Pixel> table;
    SDL_Surface* all = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, 16, picture->Rmask, picture->Gmask,
                                            picture->Bmask, 0);
    SDL_Surface* converted = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, display->BitsPerPixel, display->Rmask,
                                                  display->Gmask, display->Bmask, display->Amask);
    if (all && converted && SDL_LockSurface(all) == 0) {
        for (int y = 0; y < 256; y++) {
            Uint16* row = reinterpret_cast<Uint16*>(static_cast<Uint8*>(all->pixels) + y * all->pitch);
            for (int x = 0; x < 256; x++) row[x] = Uint16(y * 256 + x);
        }
        SDL_UnlockSurface(all);
        if (SDL_BlitSurface(all, nullptr, converted, nullptr) == 0 && SDL_LockSurface(converted) == 0) {
            table.resize(COLOURS);
            for (int y = 0; y < 256; y++) {
                const Pixel* row =
                    reinterpret_cast<const Pixel*>(static_cast<const Uint8*>(converted->pixels) + y * converted->pitch);
                std::copy(row, row + 256, table.begin() + y * 256);
            }
            SDL_UnlockSurface(converted);
        }
    }
    if (all) SDL_FreeSurface(all);
    if (converted) SDL_FreeSurface(converted);
    return table;
}

Uint8 dimmed(Uint8 channel) { return Uint8(std::max(channel - SCANLINE_DIMMING, 0)); }

// The scan-line colour of every picture colour, in the picture's format.
std::vector<Uint16> dimmedColours(SDL_PixelFormat* picture) {
    std::vector<Uint16> table(COLOURS);
    for (int pixel = 0; pixel < COLOURS; pixel++) {
        Uint8 r, g, b;
        SDL_GetRGB(Uint32(pixel), picture, &r, &g, &b);
        table[pixel] = Uint16(SDL_MapRGB(picture, dimmed(r), dimmed(g), dimmed(b)));
    }
    return table;
}

template <typename Pixel>
std::vector<Pixel> throughTable(const std::vector<Uint16>& dims, const std::vector<Pixel>& colours) {
    std::vector<Pixel> table(COLOURS);
    for (int pixel = 0; pixel < COLOURS; pixel++) table[pixel] = colours[dims[pixel]];
    return table;
}

bool isIdentity(const std::vector<Uint16>& table) {
    for (int pixel = 0; pixel < COLOURS; pixel++)
        if (table[pixel] != pixel) return false;
    return true;
}

void releaseTables() {
    std::vector<Uint16>().swap(colours16);
    std::vector<Uint16>().swap(dims16);
    std::vector<Uint32>().swap(colours32);
    std::vector<Uint32>().swap(dims32);
    tablesBuilt = false;
    sameLayout = false;
}

bool buildTables(SDL_Surface* picture, SDL_Surface* display, bool scanlines) {
    releaseTables();
    std::vector<Uint16> dims = scanlines ? dimmedColours(picture->format) : std::vector<Uint16>();
    if (display->format->BytesPerPixel == 2) {
        colours16 = convertedColours<Uint16>(picture->format, display->format);
        if (colours16.empty()) return false;
        if (scanlines) dims16 = throughTable(dims, colours16);
        sameLayout = isIdentity(colours16);
    } else {
        colours32 = convertedColours<Uint32>(picture->format, display->format);
        if (colours32.empty()) return false;
        if (scanlines) dims32 = throughTable(dims, colours32);
    }
    tablesBuilt = true;
    return true;
}

// ---- Enlarging ------------------------------------------------------------

template <typename Pixel>
struct Job {
    const Uint16* source;
    int sourcePitch;  // in pixels
    int width, height;
    Uint8* target;  // the picture's top-left corner on the display
    int targetPitch;  // in bytes
    const Pixel* colours;  // null: the display takes the picture's values
    const Pixel* dims;     // scan-line colours
};

// Scale copies of a colour, written as whole words.
template <typename Pixel, int Scale>
inline void putBlock(Uint8* at, Pixel colour) {
    Pixel block[Scale];
    for (int i = 0; i < Scale; i++) block[i] = colour;
    memcpy(at, block, sizeof block);
}

// One display row per row of the block, each written straight from the
// picture row: no row is read back.
template <typename Pixel, int Scale, bool Lookup, bool Scanlines>
void enlargeFixed(const Job<Pixel>& job) {
    constexpr size_t BLOCK_BYTES = Scale * sizeof(Pixel);
    for (int y = 0; y < job.height; y++) {
        const Uint16* from = job.source + size_t(y) * job.sourcePitch;
        Uint8* rows[Scale];
        for (int r = 0; r < Scale; r++) rows[r] = job.target + size_t(y * Scale + r) * job.targetPitch;
        for (int x = 0; x < job.width; x++) {
            Uint16 pixel = from[x];
            Pixel colour = Lookup ? job.colours[pixel] : Pixel(pixel);
            size_t at = size_t(x) * BLOCK_BYTES;
            for (int r = 0; r + 1 < Scale; r++) putBlock<Pixel, Scale>(rows[r] + at, colour);
            putBlock<Pixel, Scale>(rows[Scale - 1] + at, Scanlines ? job.dims[pixel] : colour);
        }
    }
}

// The picture's values as they are, one row copy each.
template <typename Pixel>
void copyRows(const Job<Pixel>& job) {
    for (int y = 0; y < job.height; y++)
        memcpy(job.target + size_t(y) * job.targetPitch, job.source + size_t(y) * job.sourcePitch,
               size_t(job.width) * sizeof(Pixel));
}

// Larger scales: the block's first row is built and copied to the others.
template <typename Pixel>
void buildRow(Uint8* row, const Uint16* from, int width, int scale, const Pixel* table) {
    Pixel* to = reinterpret_cast<Pixel*>(row);
    for (int x = 0; x < width; x++) {
        Pixel colour = table ? table[from[x]] : Pixel(from[x]);
        std::fill(to, to + scale, colour);
        to += scale;
    }
}

template <typename Pixel>
void enlargeAnyScale(const Job<Pixel>& job, int scale) {
    size_t rowBytes = size_t(job.width) * scale * sizeof(Pixel);
    for (int y = 0; y < job.height; y++) {
        const Uint16* from = job.source + size_t(y) * job.sourcePitch;
        Uint8* first = job.target + size_t(y) * scale * job.targetPitch;
        buildRow(first, from, job.width, scale, job.colours);
        int plainRows = job.dims ? scale - 1 : scale;
        for (int r = 1; r < plainRows; r++) memcpy(first + size_t(r) * job.targetPitch, first, rowBytes);
        if (job.dims) buildRow(first + size_t(scale - 1) * job.targetPitch, from, job.width, scale, job.dims);
    }
}

template <typename Pixel, bool Lookup, bool Scanlines>
void enlargeWith(const Job<Pixel>& job, int scale) {
    switch (scale) {
    case 1: return enlargeFixed<Pixel, 1, Lookup, Scanlines>(job);
    case 2: return enlargeFixed<Pixel, 2, Lookup, Scanlines>(job);
    case 3: return enlargeFixed<Pixel, 3, Lookup, Scanlines>(job);
    case 4: return enlargeFixed<Pixel, 4, Lookup, Scanlines>(job);
    default: return enlargeAnyScale(job, scale);
    }
}

template <typename Pixel>
void enlarge(const Job<Pixel>& job, int scale) {
    bool lookup = job.colours != nullptr;
    if (!lookup && !job.dims && scale == 1) return copyRows(job);
    if (lookup)
        job.dims ? enlargeWith<Pixel, true, true>(job, scale) : enlargeWith<Pixel, true, false>(job, scale);
    else
        job.dims ? enlargeWith<Pixel, false, true>(job, scale) : enlargeWith<Pixel, false, false>(job, scale);
}

template <typename Pixel>
Job<Pixel> jobFor(SDL_Surface* picture, SDL_Surface* display, int left, int top, const std::vector<Pixel>& colours,
                  const std::vector<Pixel>& dims, bool lookup) {
    Job<Pixel> job;
    job.source = static_cast<const Uint16*>(picture->pixels);
    job.sourcePitch = picture->pitch / 2;
    job.width = picture->w;
    job.height = picture->h;
    job.target = static_cast<Uint8*>(display->pixels) + size_t(top) * display->pitch + size_t(left) * sizeof(Pixel);
    job.targetPitch = display->pitch;
    job.colours = lookup ? colours.data() : nullptr;
    job.dims = dims.empty() ? nullptr : dims.data();
    return job;
}

bool fits(SDL_Surface* picture, SDL_Surface* display, int scale, int left, int top) {
    return scale >= 1 && left >= 0 && top >= 0 && left + picture->w * scale <= display->w &&
           top + picture->h * scale <= display->h;
}

}  // namespace

bool scalePicture(SDL_Surface* picture, SDL_Surface* display, int scale, bool scanlines, int left, int top) {
    if (!picture || !display || picture->format->BytesPerPixel != 2) return false;
    // A scan line is the lower row of a block of two rows or more.
    scanlines = scanlines && scale > 1;
    int bytes = display->format->BytesPerPixel;
    if ((bytes != 2 && bytes != 4) || !fits(picture, display, scale, left, top)) return false;
    TableKey key = keyOf(picture, display, scanlines);
    if (!tablesBuilt || !(key == builtFor)) {
        if (!buildTables(picture, display, scanlines)) return false;
        builtFor = key;
    }
    if (SDL_LockSurface(picture) != 0) return false;
    if (SDL_LockSurface(display) != 0) {
        SDL_UnlockSurface(picture);
        return false;
    }
    if (bytes == 2)
        enlarge(jobFor(picture, display, left, top, colours16, dims16, !sameLayout), scale);
    else
        enlarge(jobFor(picture, display, left, top, colours32, dims32, true), scale);
    SDL_UnlockSurface(display);
    SDL_UnlockSurface(picture);
    return true;
}

void releaseScalerTables() { releaseTables(); }
