// Writers of one directory take turns: each copy of the game, and each game
// that links the store, holds an advisory lock on a file in the directory
// while it writes a group of files there, and a start-up holds it while it
// clears away what a dead writer left. A program that ignores the lock is
// not kept out; the files it meets are still whole, old or new.
#pragma once
#include <string>

namespace expstore {

// How long a writer waits for another one to finish in the same directory.
// Past it, its own write counts as failed, and is tried again later.
const unsigned DIRECTORY_LOCK_WAIT_MS = 2000;

enum LockResult {
    LOCK_TAKEN,
    // Another writer holds it, for longer than the wait.
    LOCK_BUSY,
    // There is no lock to take: a file system without locks (the browser's),
    // a card that cannot be written, or something other than a regular file
    // at its name. The caller goes on without it, as before locks.
    LOCK_UNAVAILABLE,
};

struct DirectoryLock {
    int fd = -1;
};

// Takes the lock on the file `lockPath` (made empty when missing; never
// through a link), waiting at most `waitMs` for another holder.
LockResult takeDirectoryLock(const std::string& lockPath, unsigned waitMs, DirectoryLock& lock);
void releaseDirectoryLock(DirectoryLock& lock);

}  // namespace expstore
