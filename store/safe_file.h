// Whole-file reads and writes for files that other programs, crashes and
// power cuts may meet half-way: a replaced file is either the old version or
// the new one, never a mix.
#pragma once
#include <string>

// Writes `bytes` to a temporary file beside `path`, flushes it to the card,
// renames it over `path` and flushes the directory. False when any step
// failed; the previous file is then left as it was.
bool replaceFile(const std::string& path, const std::string& bytes);

// Reads a whole file, at most `limit` bytes of it. False when it cannot be
// opened or is not a regular file.
bool readWholeFile(const std::string& path, std::string& bytes, size_t limit = 1 << 20);
