// Reading a file the player names (a replay, the controls): only a regular
// file, found so without waiting on a FIFO or a device, and never more than
// it said it held, so that a file that grows cannot take the memory.
#pragma once
#include <cstdint>
#include <string>

enum class FileRead {
    OK,
    CANNOT_OPEN,  // `error` says why (ENOENT: there is none)
    NOT_REGULAR,
    TOO_LARGE,    // `size` says how large
};

struct FileReadResult {
    FileRead result;
    int error = 0;
    uint64_t size = 0;
};

// The whole of a regular file of at most `limit` bytes into `bytes`.
FileReadResult readRegularFile(const std::string& path, uint64_t limit, std::string& bytes);
