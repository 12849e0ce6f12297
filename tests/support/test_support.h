// Small fixtures shared by the tests.
#pragma once
#include <iosfwd>
#include <initializer_list>
#include <string>
#include <vector>

// The project's source directory (set by CTest).
std::string sourceDir();

// The low `bytes` bytes of `value`, little-endian: fields of file headers.
std::string littleEndian(unsigned long value, int bytes);

// A fresh directory under /tmp, removed with everything in it at the end.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return root; }
    std::string file(const std::string& name) const { return root + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;  // makes parent dirs
    std::string read(const std::string& name) const;                      // "" when missing
    bool exists(const std::string& name) const;
    void makeDir(const std::string& name) const;
    // The names of what the folder holds besides `known`: a temporary file
    // that outlived its use, say.
    std::vector<std::string> namesBesides(std::initializer_list<std::string> known) const;

private:
    std::string root;
};

// Works in another directory for as long as it lives.
class InDirectory {
public:
    explicit InDirectory(const std::string& dir);
    ~InDirectory();

private:
    std::string previous;
};

// Links the game's data/ and lang/ directories into a directory.
void linkGameData(const std::string& dir);

// Opens SDL's video under the dummy driver with a 320×240×16 `screen`, and
// closes it again.
class DummyScreen {
public:
    DummyScreen();
    ~DummyScreen();
};

// The RGB of a pixel of a 16-bit surface.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
struct SDL_Surface;
Rgb pixelAt(SDL_Surface* surface, int x, int y);
// A surface's pixels row after row, without the rows' padding: two pictures
// are the same when these are.
std::string pixelBytes(SDL_Surface* surface);
std::ostream& operator<<(std::ostream& out, const Rgb& c);
