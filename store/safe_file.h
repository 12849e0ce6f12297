// Whole-file reads and writes for files that other programs, crashes and
// power cuts may meet half-way: a replaced file is either the old version or
// the new one, never a mix. Everything goes through the file layer
// (store/file_ops.h), so tests can make any step fail.
#pragma once
#include <string>
#include <vector>

// Writes `bytes` to a temporary file beside `path`, flushes it to the card,
// renames it over `path` and flushes the directory. False when any step
// failed; the previous file is then left as it was.
bool replaceFile(const std::string& path, const std::string& bytes);

// The temporary file a replacement of `path` fills: a hidden file in the
// same directory, "." + name + ".tmp", a name no file of the store or the
// game takes.
std::string temporaryPathFor(const std::string& path);

// A process killed in the middle of a replacement leaves its temporary file
// behind. These remove such leftovers: the one of `path`, or all of them in
// the directory `dir`. Nothing else is touched.
void removeStaleTemporary(const std::string& path);
void removeStaleTemporaries(const std::string& dir);

// The same, with the bytes streamed from the file `source`. False, with
// nothing changed, when `source` cannot be read.
bool replaceFileWithCopy(const std::string& path, const std::string& source);

// One file of a batch: its new bytes, or the file to copy them from.
struct FileReplacement {
    std::string path;
    std::string bytes;
    std::string copiedFrom;  // when not empty, the bytes come from this file
};

// Replaces many files (each path once) with one flush each: every temporary file is filled
// and flushed, then all are renamed, then each directory is flushed once.
// Each file is still either its old or its new version at any moment. Tells
// for each file whether it was replaced; a failure leaves that file as it was.
std::vector<bool> replaceFiles(const std::vector<FileReplacement>& files);

enum ReadResult {
    READ_OK,
    READ_MISSING,  // no such file (or a directory on the way is missing)
    READ_FAILED,   // there is something, but it cannot be read whole
};

// Reads a whole file, at most `limit` bytes of it; a longer file gives its
// first `limit` bytes. A directory or other non-regular file is READ_FAILED.
ReadResult readFileBytes(const std::string& path, std::string& bytes, size_t limit);

// Reads a whole file, at most `limit` bytes of it. False when it cannot be
// opened or read, or is not a regular file; errno then tells why.
bool readWholeFile(const std::string& path, std::string& bytes, size_t limit = 1 << 20);

// True when anything at all stands at `path`.
bool pathExists(const std::string& path);

// Creates `path` as an empty file, or empties it. False when it cannot.
bool truncateFile(const std::string& path);

// Creates a directory and any missing parents, mode 0755. True when the
// directory exists afterwards.
bool makeDirectories(const std::string& path);
