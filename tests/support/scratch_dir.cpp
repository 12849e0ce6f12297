// The plain-file part of the tests' helpers (tests/support/test_support.h),
// apart from the SDL part, so that the store's thread check builds without
// the game.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

// The environment variable wins; the built-in path serves only when it is unset.
std::string sourceDir() {
    const char* dir = getenv("BRAKKAL2_SOURCE_DIR");
    return dir ? dir : BRAKKAL2_SOURCE_DIR_BUILT_IN;
}

ScratchDir::ScratchDir() {
    // mkdtemp fills in the X's in place, so this has to be a writable array.
    char pattern[] = "/tmp/brakkal2-test-XXXXXX";
    root = mkdtemp(pattern);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The overload with an error code does not throw for a file it cannot remove, which would end
    // the program from a destructor.
    fs::remove_all(root, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
    fs::path path = file(name);
    fs::create_directories(path.parent_path());
    // The stream is a temporary: it is closed at the end of the statement, so the bytes are handed
    // over before a caller reads the file.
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

// Looks at the top level only, where folders count as well as files; the order is unspecified.
std::vector<std::string> ScratchDir::namesBesides(std::initializer_list<std::string> known) const {
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(root)) {
        std::string name = entry.path().filename();
        if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
    }
    return others;
}

// The working directory belongs to the whole process, so nested objects must end in reverse order.
// A failed change aborts, rather than let a test work in the wrong folder.
InDirectory::InDirectory(const std::string& dir) {
    char buffer[PATH_MAX];
    previous = getcwd(buffer, sizeof buffer) ? buffer : "/";
    if (chdir(dir.c_str()) != 0) abort();
}

InDirectory::~InDirectory() {
    if (chdir(previous.c_str()) != 0) abort();
}

// For example, 0x1234 in 4 bytes gives 34 12 00 00; higher bytes that do not fit are dropped.
std::string littleEndian(unsigned long value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; i++) out += char((value >> (8 * i)) & 0xFF);
    return out;
}

void linkGameData(const std::string& dir) {
    for (const char* name : {"data", "lang"}) {
        fs::path link = fs::path(dir) / name;
        // A name already there is kept, so a test can bring its own data or lang.
        if (!fs::exists(link)) fs::create_directory_symlink(fs::path(sourceDir()) / name, link);
    }
}
