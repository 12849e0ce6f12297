// What a session did to the card, operation by operation, as the recording
// file layer saw it: the raw material from which every state a power cut
// could leave is built. The same events are written by hand in the tests
// of the check itself.
#pragma once
#include <string>
#include <vector>

enum class TraceKind {
    OPEN,        // path, flags, fd; `created` when the call made the file
    WRITE,       // fd, offset, the bytes written
    TRUNCATE,    // fd, the new length in `offset`
    SYNC,        // fd: a file's data, or a directory's entries
    CLOSE,       // fd
    RENAME,      // path over target
    RENAME_NEW,  // path to target, only where nothing stood
    UNLINK,      // path
    MAKE_DIR,    // path
    LOCK,        // fd; neither changes anything on the card
    UNLOCK,      // fd
    // Not operations: what the player was told, and the moments when the
    // session's call returned, when every file is a version it hands over.
    REPORT_UNLOCK,     // value: the achievement
    REPORT_SCORE,      // value: the score, and the name it was entered under
    REPORT_RECORDING,  // the game ended with its recording finished
    SETTLED,
};

struct TraceEvent {
    TraceKind kind;
    // The session's clock when the event began, in milliseconds.
    long long timeMs = 0;
    // The path named, or the one the descriptor was opened with.
    std::string path;
    std::string target;
    int fd = -1;
    int flags = 0;
    bool created = false;
    long long offset = 0;
    std::string bytes;
    // Below 0 when the call failed: it changed nothing.
    long long result = 0;
    int value = 0;
    std::string name;
};

typedef std::vector<TraceEvent> Trace;
