// What the fuzz targets share: a scratch directory of their own, files
// written into it, and a store card on which the game runs its whole use of
// the store.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A broken promise of the code under test is a finding: stop as a crash does.
#define FUZZ_CHECK(condition) \
    ((condition) ? (void)0 : fuzzCheckFailed(#condition, __FILE__, __LINE__))
[[noreturn]] void fuzzCheckFailed(const char* condition, const char* file, int line);

// A directory of this process (in memory under /dev/shm when there is one),
// made on first use and removed at exit.
const std::string& scratchDir();
void writeFile(const std::string& path, const std::string& bytes);  // makes parent directories
std::string readFile(const std::string& path);                      // "" when missing
bool fileExists(const std::string& path);
void removeTree(const std::string& path);

// Reads every byte of a text up to its terminator, so that AddressSanitizer
// sees a text that runs past its buffer; the length.
size_t touchText(const char* text);

// The card: its store root, and the game's directory in profile "ann".
std::string cardRoot();
std::string gameDirectory();
// Empties the card, then lays down the active profile "ann" (name Ann,
// language english) and, with `withGame`, the game's directory.
void resetCard(bool withGame);
// The game's whole use of the store, as at start-up and in play: expInit,
// every definition, texts in several languages, icons, the login,
// unlocks and every accessor. Returns what expInit returned.
int exerciseStore();
