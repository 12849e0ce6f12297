// Whole-file reads and writes for files that other programs, crashes and
// power cuts may meet half-way: a replaced file is either the old version or
// the new one, never a mix. The card is shared and may hold anything where a
// file should be: nothing here follows a link on it, waits on a FIFO or a
// device, or writes through or replaces anything but a regular file.
// Everything goes through the file layer (store/file_ops.h), so tests can
// make any step fail.
#pragma once
#include <string>
#include <vector>

namespace expstore {

// What a symbolic link at a path's last part stands for.
enum LinkUse {
    // The card's files: a link is a file that cannot be read, and is never
    // written through or replaced.
    LINK_REFUSED,
    // The game's own files, which an installation or the player may link
    // elsewhere: reads and writes reach the file the link leads to.
    LINK_FOLLOWED,
};

// Writes `bytes` to a temporary file beside `path` (created new, never one
// that is there already), flushes it to the card, renames it over `path` and
// flushes the directory. Only a missing or regular file is replaced. False
// when any step failed; the previous file is then left as it was. With
// LINK_FOLLOWED, a link at `path` stays and the file it leads to is replaced.
bool replaceFile(const std::string& path, const std::string& bytes, LinkUse links = LINK_REFUSED);

// Creates `path` with `bytes`, whole and flushed, only if nothing stands
// there yet: an existing file is never replaced. False when something is
// there (errno EEXIST) or a step failed.
bool createFile(const std::string& path, const std::string& bytes);

// The temporary file a replacement of `path` fills: a hidden file in the
// same directory, "." + name + ".tmp", a name no file of the store or the
// game takes.
std::string temporaryPathFor(const std::string& path);

// A process killed in the middle of a replacement leaves its temporary file
// behind. These remove such leftovers when they are regular files: the one
// of `path` (beside the file a link leads to, with LINK_FOLLOWED), or those
// in the directory `dir` named after a file for which `ownsName` holds.
// Nothing else is touched.
void removeStaleTemporary(const std::string& path, LinkUse links = LINK_REFUSED);
void removeStaleTemporaries(const std::string& dir, bool (*ownsName)(const std::string& name));

// As replaceFile, with the bytes streamed from the regular file `source`
// (links followed: the source is the program's own). False, with nothing
// changed, when `source` cannot be read.
bool replaceFileWithCopy(const std::string& path, const std::string& source);

// One file of a batch: its new bytes, or the file to copy them from.
struct FileReplacement {
    std::string path;
    std::string bytes;
    std::string copiedFrom;  // when not empty, the bytes come from this file
    LinkUse links = LINK_REFUSED;
};

// Replaces many files (each path once) with one flush each: every temporary file is filled
// and flushed, then all are renamed, then each directory is flushed once.
// Each file is still either its old or its new version at any moment, and
// none is renamed once one before it failed: what follows in the list never
// gets ahead of what precedes it. Tells for each file whether it was
// replaced; a failure leaves that file, and the ones after it, as they were.
std::vector<bool> replaceFiles(const std::vector<FileReplacement>& files);

enum ReadResult {
    READ_OK,
    READ_MISSING,  // no such file (or a directory on the way is missing)
    READ_FAILED,   // there is something, but it cannot be read whole
};

// Reads a whole file, at most `limit` bytes of it; a longer file gives its
// first `limit` bytes. A link (unless followed), directory, FIFO, socket or
// device is READ_FAILED, found so without waiting.
ReadResult readFileBytes(const std::string& path, std::string& bytes, size_t limit,
                         LinkUse links = LINK_REFUSED);

// A text file, at most `limit` bytes of it. When the file is longer, the
// line that the limit cuts is dropped: a cut line is no line.
ReadResult readWholeLines(const std::string& path, std::string& bytes, size_t limit);

// Reads a whole file, at most `limit` bytes of it. False when it cannot be
// opened or read, or is not a regular file; errno then tells why.
bool readWholeFile(const std::string& path, std::string& bytes, size_t limit = 1 << 20);

// True when anything at all stands at `path` (a link itself counts).
bool pathExists(const std::string& path);

// True for a directory that is not a link to one.
bool isRealDirectory(const std::string& path);

// Creates `path` as an empty file, or empties the regular file there. False
// when it cannot, and for anything else that stands there.
bool truncateFile(const std::string& path);

// Creates a directory and any missing parents, mode 0755. True when the
// directory exists afterwards, and is not a link.
bool makeDirectories(const std::string& path);

}  // namespace expstore
