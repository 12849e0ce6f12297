// The tests' file layer: it takes the place of store/file_ops.cpp at link
// time and does what that one does, but any operation can be made to fail
// the way a worn, full or read-only card fails, and every operation is
// counted and can be traced. The card's writer thread and the test's own
// thread may call it at once.
#pragma once
#include <string>
#include <vector>

#include "store/file_ops.h"

// Kinds of operation, as bits so that a fault can aim at several at once.
enum FileOperation {
    FILE_OPEN_READ = 1 << 0,
    FILE_OPEN_WRITE = 1 << 1,
    FILE_READ = 1 << 2,
    FILE_WRITE = 1 << 3,
    FILE_SYNC = 1 << 4,
    FILE_RENAME = 1 << 5,
    FILE_CLOSE = 1 << 6,
    FILE_MAKE_DIR = 1 << 7,
    FILE_STAT = 1 << 8,
    FILE_UNLINK = 1 << 9,
    // Taking or releasing an advisory lock.
    FILE_LOCK = 1 << 10,
    // What a read-only card refuses.
    FILE_ANY_CHANGE = FILE_OPEN_WRITE | FILE_WRITE | FILE_SYNC | FILE_RENAME | FILE_MAKE_DIR | FILE_UNLINK,
    FILE_ANY_OPERATION = (1 << 11) - 1,
};

// From now on, the `nth` operation (1 = the next) among the kinds
// in `kinds` fails with `error` (EIO, ENOSPC, EROFS...); with `repeat`, every
// later one of those kinds fails too. With `pathEnd`, only operations on a
// path ending so count (a descriptor keeps the path it was opened with; a
// temporary file of a file goes by that file's name and ".tmp"). A
// failing write first writes half of its bytes, as a card that fills up
// mid-write does. A failing close still releases the descriptor.
void fileInjectFault(int kinds, int nth, int error, bool repeat = false, const std::string& pathEnd = "");
void fileClearFault();
// Operations of the given kinds done since the last fileClearFault().
int fileOperationCount(int kinds = FILE_ANY_OPERATION);

// A card with only `bytes` left. Writes succeed until the space is
// used up; the write that reaches the end writes what still fits and returns
// that short count, and every later write fails with ENOSPC. A negative
// amount (the default, and after fileClearFault()) means no limit.
void fileLimitSpace(long long bytes);

// A card that stops answering: while blocked, every flush waits until the
// test releases it. With `pathEnd`, only flushes of a path ending so wait
// (a temporary file goes by its file's name and ".tmp"); the others go on.
void fileBlockSyncs(bool blocked, const std::string& pathEnd = "");
// Waits until a flush is held by fileBlockSyncs (the writer thread has
// taken its work), at most `boundMs`; false when none was held by then.
bool fileWaitForHeldSync(unsigned boundMs);

// While tracing, every operation is recorded in the order done,
// with its path (a descriptor's is the path it was opened with) and, for a
// rename, the target.
struct FileTraceEntry {
    FileOperation kind;
    std::string path;
    std::string target;
};
void fileStartTrace();
std::vector<FileTraceEntry> fileStopTrace();
