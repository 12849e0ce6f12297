#include "tests/support/test_support.h"

#include <SDL/SDL.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "shell/shell.h"

namespace fs = std::filesystem;

std::string sourceDir() {
    const char* dir = getenv("BRAKKAL2_SOURCE_DIR");
    return dir ? dir : BRAKKAL2_SOURCE_DIR_BUILT_IN;
}

ScratchDir::ScratchDir() {
    char pattern[] = "/tmp/brakkal2-test-XXXXXX";
    root = mkdtemp(pattern);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
    fs::path path = file(name);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ScratchDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool ScratchDir::exists(const std::string& name) const { return fs::exists(file(name)); }

void ScratchDir::makeDir(const std::string& name) const { fs::create_directories(file(name)); }

InDirectory::InDirectory(const std::string& dir) {
    char buffer[PATH_MAX];
    previous = getcwd(buffer, sizeof buffer) ? buffer : "/";
    if (chdir(dir.c_str()) != 0) abort();
}

InDirectory::~InDirectory() {
    if (chdir(previous.c_str()) != 0) abort();
}

std::string littleEndian(unsigned long value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; i++) out += char((value >> (8 * i)) & 0xFF);
    return out;
}

void linkGameData(const std::string& dir) {
    for (const char* name : {"data", "lang"}) {
        fs::path link = fs::path(dir) / name;
        if (!fs::exists(link)) fs::create_directory_symlink(fs::path(sourceDir()) / name, link);
    }
}

DummyScreen::DummyScreen() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, 0);
}

DummyScreen::~DummyScreen() {
    SDL_Quit();
    screen = nullptr;
}

Rgb pixelAt(SDL_Surface* surface, int x, int y) {
    SDL_LockSurface(surface);
    Uint16 value = static_cast<Uint16*>(surface->pixels)[y * surface->pitch / 2 + x];
    SDL_UnlockSurface(surface);
    Uint8 r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return {r, g, b};
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

std::string pixelBytes(SDL_Surface* surface) {
    std::string bytes;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; y++)
        bytes.append(static_cast<const char*>(surface->pixels) + y * surface->pitch,
                     size_t(surface->w) * surface->format->BytesPerPixel);
    SDL_UnlockSurface(surface);
    return bytes;
}
