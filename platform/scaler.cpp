// The picture is enlarged one picture row at a time: each picture pixel is
// looked up once in a colour table and written as whole words straight into
// every display row of its block, so no display row is read back. The tables
// hold SDL's own conversion of all 65,536 picture colours to the display's
// format: a display at the desktop's depth shows what SDL would have shown
// from a 16-bit one, without converting the whole display at every flip.
#include "platform/scaler.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

constexpr int COLOURS = 65536;
constexpr int SCANLINE_DIMMING = 40;

// ---- Colour tables ----------------------------------------------------------

// What the tables were built for.
struct TableKey {
    Uint8 displayBits = 0;
    Uint32 displayMasks[4] = {};
    Uint32 pictureMasks[3] = {};
    int scale = 0;
    bool scanlines = false;
    bool operator==(const TableKey& o) const {
        return displayBits == o.displayBits && scale == o.scale && scanlines == o.scanlines &&
               std::equal(displayMasks, displayMasks + 4, o.displayMasks) &&
               std::equal(pictureMasks, pictureMasks + 3, o.pictureMasks);
    }
};

TableKey builtFor;
bool tablesBuilt = false;
// A 16-bit display in the picture's own layout takes its values as they are.
bool sameLayout = false;
// Every entry holds the display's colour as often as one store of a block's
// row needs it (a whole row of the block, rounded up to 2, 4, 8 or 16
// bytes), so one load and one store a row write the block.
size_t entryBytes = 0;
std::vector<Uint8> colourEntries, dimEntries;

// A block's row is written as one store of the next power of two bytes. A
// wider store runs into the next block, which overwrites it, so the
// picture's last column is written exactly. Scales beyond 4 build one row
// pixel by pixel and copy it.
constexpr size_t entrySize(int bytesPerPixel, int scale) {
    size_t row = size_t(bytesPerPixel) * scale;
    if (scale > 4) return size_t(bytesPerPixel);
    return row <= 2 ? 2 : row <= 4 ? 4 : row <= 8 ? 8 : 16;
}

TableKey keyOf(const SDL_Surface* picture, const SDL_Surface* display, int scale, bool scanlines) {
    const SDL_PixelFormat* d = display->format;
    const SDL_PixelFormat* p = picture->format;
    TableKey key;
    key.displayBits = d->BitsPerPixel;
    key.displayMasks[0] = d->Rmask;
    key.displayMasks[1] = d->Gmask;
    key.displayMasks[2] = d->Bmask;
    key.displayMasks[3] = d->Amask;
    key.pictureMasks[0] = p->Rmask;
    key.pictureMasks[1] = p->Gmask;
    key.pictureMasks[2] = p->Bmask;
    key.scale = scale;
    key.scanlines = scanlines;
    return key;
}

// Every picture colour, converted by SDL's own blit to the display's format.
template <typename Pixel>
std::vector<Uint32> convertedColours(SDL_PixelFormat* picture, SDL_PixelFormat* display) {
    std::vector<Uint32> table;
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
                const Pixel* row = reinterpret_cast<const Pixel*>(static_cast<const Uint8*>(converted->pixels) +
                                                                  y * converted->pitch);
                for (int x = 0; x < 256; x++) table[y * 256 + x] = row[x];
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

// The entries of the display colours of the picture colours, by way of
// `through` when given.
std::vector<Uint8> entriesOf(const std::vector<Uint32>& display, const std::vector<Uint16>& through,
                             int bytesPerPixel) {
    std::vector<Uint8> table(COLOURS * entryBytes);
    for (int pixel = 0; pixel < COLOURS; pixel++) {
        Uint32 colour = display[through.empty() ? pixel : through[pixel]];
        Uint16 narrow = Uint16(colour);
        const void* bytes = bytesPerPixel == 2 ? static_cast<const void*>(&narrow) : &colour;
        for (size_t at = 0; at < entryBytes; at += bytesPerPixel)
            memcpy(&table[pixel * entryBytes + at], bytes, bytesPerPixel);
    }
    return table;
}

bool isIdentity(const std::vector<Uint32>& table) {
    for (int pixel = 0; pixel < COLOURS; pixel++)
        if (table[pixel] != Uint32(pixel)) return false;
    return true;
}

void releaseTables() {
    std::vector<Uint8>().swap(colourEntries);
    std::vector<Uint8>().swap(dimEntries);
    tablesBuilt = false;
    sameLayout = false;
    entryBytes = 0;
}

bool buildTables(SDL_Surface* picture, SDL_Surface* display, int scale, bool scanlines) {
    releaseTables();
    int bytes = display->format->BytesPerPixel;
    std::vector<Uint32> colours = bytes == 2 ? convertedColours<Uint16>(picture->format, display->format)
                                             : convertedColours<Uint32>(picture->format, display->format);
    if (colours.empty()) return false;
    sameLayout = bytes == 2 && isIdentity(colours);
    entryBytes = entrySize(bytes, scale);
    colourEntries = entriesOf(colours, {}, bytes);
    if (scanlines) dimEntries = entriesOf(colours, dimmedColours(picture->format), bytes);
    tablesBuilt = true;
    return true;
}

// ---- Enlarging --------------------------------------------------------------

struct Job {
    const Uint16* source;
    int sourcePitch;  // in pixels
    int width, height;
    Uint8* target;    // the picture's top-left corner on the display
    int targetPitch;  // in bytes
    const Uint8* colours;
    const Uint8* dims;  // scan-line colours; null: none
};

template <size_t Bytes>
struct Entry {
    Uint8 bytes[Bytes];
};

template <int Scale, bool Scanlines, size_t EntryBytes, size_t StoreBytes>
inline void putColumn(Uint8* block, const ptrdiff_t* rowOffset, Uint16 pixel, const Uint8* colours,
                      const Uint8* dims) {
    Entry<EntryBytes> colour;
    memcpy(&colour, colours + size_t(pixel) * EntryBytes, EntryBytes);
#pragma GCC unroll 8
    for (int r = 0; r + 1 < Scale; r++) memcpy(block + rowOffset[r], &colour, StoreBytes);
    if (Scanlines) memcpy(&colour, dims + size_t(pixel) * EntryBytes, EntryBytes);
    memcpy(block + rowOffset[Scale - 1], &colour, StoreBytes);
}

// Kept out of line, so that the rows' offsets stay in registers.
template <int BytesPerPixel, int Scale, bool Scanlines>
__attribute__((noinline)) void enlargeFixed(const Job& job) {
    constexpr size_t BLOCK = size_t(BytesPerPixel) * Scale;
    constexpr size_t ENTRY = entrySize(BytesPerPixel, Scale);
    const Uint8* colours = job.colours;
    const Uint8* dims = job.dims;
    const int last = job.width - 1;
    ptrdiff_t rowOffset[Scale];
    for (int r = 0; r < Scale; r++) rowOffset[r] = ptrdiff_t(r) * job.targetPitch;
    for (int y = 0; y < job.height; y++) {
        const Uint16* from = job.source + size_t(y) * job.sourcePitch;
        Uint8* block = job.target + size_t(y) * Scale * job.targetPitch;
        int x = 0;
        // Sixteen columns a turn: the loop's own counting is shared by more.
        for (; x + 16 <= last; x += 16, block += 16 * BLOCK) {
#pragma GCC unroll 16
            for (int i = 0; i < 16; i++)
                putColumn<Scale, Scanlines, ENTRY, ENTRY>(block + i * BLOCK, rowOffset, from[x + i], colours, dims);
        }
        for (; x < last; x++, block += BLOCK)
            putColumn<Scale, Scanlines, ENTRY, ENTRY>(block, rowOffset, from[x], colours, dims);
        putColumn<Scale, Scanlines, ENTRY, BLOCK>(block, rowOffset, from[last], colours, dims);
    }
}

// The picture's own values, one row copy each.
void copyRows(const Job& job) {
    for (int y = 0; y < job.height; y++)
        memcpy(job.target + size_t(y) * job.targetPitch, job.source + size_t(y) * job.sourcePitch,
               size_t(job.width) * 2);
}

// Scales beyond 4: the block's first row is built and copied to the others.
template <typename Pixel>
void buildRow(Uint8* row, const Uint16* from, int width, int scale, const Uint8* table) {
    Pixel* to = reinterpret_cast<Pixel*>(row);
    for (int x = 0; x < width; x++, to += scale) {
        Pixel colour;
        memcpy(&colour, table + size_t(from[x]) * sizeof(Pixel), sizeof(Pixel));
        std::fill(to, to + scale, colour);
    }
}

template <typename Pixel>
void enlargeAnyScale(const Job& job, int scale) {
    size_t rowBytes = size_t(job.width) * scale * sizeof(Pixel);
    int plainRows = job.dims ? scale - 1 : scale;
    for (int y = 0; y < job.height; y++) {
        const Uint16* from = job.source + size_t(y) * job.sourcePitch;
        Uint8* first = job.target + size_t(y) * scale * job.targetPitch;
        buildRow<Pixel>(first, from, job.width, scale, job.colours);
        for (int r = 1; r < plainRows; r++) memcpy(first + size_t(r) * job.targetPitch, first, rowBytes);
        if (job.dims) buildRow<Pixel>(first + size_t(scale - 1) * job.targetPitch, from, job.width, scale, job.dims);
    }
}

template <int BytesPerPixel, bool Scanlines>
void enlargeAt(const Job& job, int scale) {
    switch (scale) {
    case 1: return enlargeFixed<BytesPerPixel, 1, Scanlines>(job);
    case 2: return enlargeFixed<BytesPerPixel, 2, Scanlines>(job);
    case 3: return enlargeFixed<BytesPerPixel, 3, Scanlines>(job);
    case 4: return enlargeFixed<BytesPerPixel, 4, Scanlines>(job);
    default: return enlargeAnyScale<std::conditional_t<BytesPerPixel == 2, Uint16, Uint32>>(job, scale);
    }
}

void enlarge(const Job& job, int scale, int bytesPerPixel) {
    if (bytesPerPixel == 2 && sameLayout && !job.dims && scale == 1) return copyRows(job);
    if (bytesPerPixel == 2)
        job.dims ? enlargeAt<2, true>(job, scale) : enlargeAt<2, false>(job, scale);
    else
        job.dims ? enlargeAt<4, true>(job, scale) : enlargeAt<4, false>(job, scale);
}

Job jobFor(SDL_Surface* picture, SDL_Surface* display, int left, int top) {
    Job job;
    job.source = static_cast<const Uint16*>(picture->pixels);
    job.sourcePitch = picture->pitch / 2;
    job.width = picture->w;
    job.height = picture->h;
    job.target = static_cast<Uint8*>(display->pixels) + size_t(top) * display->pitch +
                 size_t(left) * display->format->BytesPerPixel;
    job.targetPitch = display->pitch;
    job.colours = colourEntries.data();
    job.dims = dimEntries.empty() ? nullptr : dimEntries.data();
    return job;
}

bool fits(SDL_Surface* picture, SDL_Surface* display, int scale, int left, int top) {
    return scale >= 1 && left >= 0 && top >= 0 && left + picture->w * scale <= display->w &&
           top + picture->h * scale <= display->h;
}

}  // namespace

bool scalePicture(SDL_Surface* picture, SDL_Surface* display, int scale, bool scanlines, int left, int top) {
    if (!picture || !display || picture->format->BytesPerPixel != 2 || picture->w < 1 || picture->h < 1) return false;
    // A scan line is the lower row of a block of two rows or more.
    scanlines = scanlines && scale > 1;
    int bytes = display->format->BytesPerPixel;
    if ((bytes != 2 && bytes != 4) || !fits(picture, display, scale, left, top)) return false;
    TableKey key = keyOf(picture, display, scale, scanlines);
    if (!tablesBuilt || !(key == builtFor)) {
        if (!buildTables(picture, display, scale, scanlines)) return false;
        builtFor = key;
    }
    if (SDL_LockSurface(picture) != 0) return false;
    if (SDL_LockSurface(display) != 0) {
        SDL_UnlockSurface(picture);
        return false;
    }
    enlarge(jobFor(picture, display, left, top), scale, bytes);
    SDL_UnlockSurface(display);
    SDL_UnlockSurface(picture);
    return true;
}

void releaseScalerTables() { releaseTables(); }
