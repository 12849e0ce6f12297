// Whole-file reads and writes for files that other programs, crashes and
// power cuts may meet half-way: a replaced file is either the old version or
// the new one, never a mix. The card is shared and may hold anything where a
// file should be: nothing here follows a link on it, waits on a FIFO or a
// device, or writes through or replaces anything but a regular file.
// Everything goes through the file layer (store/file_ops.h), so tests can
// make any step fail.
#pragma once
#include <cstdint>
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

// Writes `bytes` to a temporary file of its own beside `path` (see
// store/temporary_files.h), flushes it to the card, renames it over `path`
// and flushes the directory. Only a missing or regular file is replaced.
// False when any step failed, errno telling why; the previous file is then
// left as it was (or, when only the directory's flush failed, the new one
// may not be on the card for good). With LINK_FOLLOWED, a link at `path`
// stays and the file it leads to is replaced.
bool replaceFile(const std::string& path, const std::string& bytes, LinkUse links = LINK_REFUSED);

// Creates `path` with `bytes`, whole and flushed, only if nothing stands
// there yet: an existing file is never replaced. False when something is
// there (errno EEXIST) or a step failed.
bool createFile(const std::string& path, const std::string& bytes);

// As replaceFile, with the bytes streamed from the regular file `source`
// (links followed: the source is the program's own). False, with nothing
// changed, when `source` cannot be read.
bool replaceFileWithCopy(const std::string& path, const std::string& source);

struct FileReplacement;
// Joins what the card holds into a file just before it is written (by the
// card's writer, under the directory's lock): `before` holds the files of
// the same group ahead of it, already joined. False, errno telling why,
// when what the card holds cannot be read: it is never replaced with less.
typedef bool (*MergeWithCard)(FileReplacement& file, const std::vector<FileReplacement>& before);

// One file of a batch: its new bytes, or the file to copy them from.
struct FileReplacement {
    std::string path;
    std::string bytes;
    std::string copiedFrom;  // when not empty, the bytes come from this file
    LinkUse links = LINK_REFUSED;
    // How the card's own version joins in, for a file that another copy of
    // the game may have written meanwhile; none when null.
    MergeWithCard merge = nullptr;
    // Starts of the game that this version of the summary counts, added to
    // the count the card holds when it is joined in. Hand-overs that
    // replace one another add theirs up.
    int32_t startsCounted = 0;
    // Renamed only once the files before it are in their directory for
    // good: a card without a journal could otherwise keep this rename and
    // lose the one before (the summary after the records it counts).
    bool followsThoseBefore = false;
};

// Replaces many files (each path once) with one flush each: every
// temporary file is filled and flushed, then all are renamed in order, then
// each directory is flushed once (and before the rename of a file that
// follows those before it). Each file is still either its old or its new
// version at any moment, and none is renamed once one before it failed:
// what follows in the list never gets ahead of what precedes it. Gives for
// each file 0 when it is on the card, else the errno of the failure (the
// file's own, or that of the one before it that stopped it). A file whose
// entry in `refused` is not 0 is not written, and fails with that errno.
// `renamed` tells which files were renamed into place, whether their
// directory's flush then failed or not.
std::vector<int> replaceFiles(const std::vector<FileReplacement>& files, const std::vector<int>& refused = {},
                              std::vector<bool>* renamed = nullptr);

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

// Creates one directory, mode 0755, and flushes it into its parent: 0, or
// -1 with errno as mkdir sets it.
int makeDirectoryOnCard(const std::string& path);

// Creates a directory and any missing parents, mode 0755. True when the
// directory exists afterwards; with LINK_REFUSED, when it is no link to one.
bool makeDirectories(const std::string& path, LinkUse links = LINK_REFUSED);

// The directory part of a path: "." for a bare name, "/" for the root's.
std::string directoryOf(const std::string& path);

// Where a chain of links starting at `path` ends: `path` itself when it is
// no link. The end need not exist yet. False for a loop or a link that
// cannot be read.
bool followLinks(const std::string& path, std::string& end);

}  // namespace expstore
