// The temporary files that a safe replace fills beside the file it
// replaces. Each one is new and belongs to one writer: its name carries the
// file's name, the writer's process and a number of its own, so that no two
// writers, in one process or in two, ever share a name, and a start-up can
// tell what a dead writer left from a live writer's work.
#pragma once
#include <functional>
#include <string>

#include "store/safe_file.h"

namespace expstore {

// Creates a new temporary file for writing beside `path`:
// "." + name + "." + process id + "-" + number + ".tmp". Whatever stands at
// a name already (another writer's file, a link, a FIFO) is never taken: the
// next number is tried. The descriptor, or -1 with errno; `temporary` names
// the file.
int createTemporaryFor(const std::string& path, std::string& temporary);

// The name such a temporary file of `path` has for a writer and a number.
std::string temporaryNameFor(const std::string& path, long writer, unsigned number);

// Whether the name `entry` (of a directory) is such a temporary file; `of`
// then names the file it would replace and `writer` the process that made it.
bool parseTemporaryName(const std::string& entry, std::string& of, long& writer);

// Whether `temporaryPath` is a temporary file of `path`, whoever made it.
bool isTemporaryOf(const std::string& temporaryPath, const std::string& path);

// Removes what dead writers left in the directory `dir`: the temporary
// files, regular files only, of the files for which `ownsName` holds, made
// by a process that is gone. A live process's files stay, whatever their
// age, and so do this process's own: its writer removes what it does not
// put in place. With `lockName`, the directory's lock (see
// store/directory_lock.h) is taken first; while another writer holds it,
// nothing is removed this time.
void removeStaleTemporaries(const std::string& dir, const std::function<bool(const std::string&)>& ownsName,
                            const std::string& lockName = "");
// The same for the temporary files of the one file `path` (beside the file
// its links lead to, with LINK_FOLLOWED).
void removeStaleTemporariesOf(const std::string& path, LinkUse links = LINK_REFUSED,
                              const std::string& lockName = "");

}  // namespace expstore
