// The one writer of replay files; the format is described in replay.h.
//
// A recording grows in a hidden file of its own beside the file the player
// named, takes that file's place at the first frame, as soon as it can be
// played, and is brought up to date at every safe point after. Whatever
// ends the game from its first frame on (the menu's exit, the closed
// window, a signal, a crash) leaves a recording in place that plays up to
// where it ends. Every write, flush and rename goes through the file layer
// (store/file_ops.h), as the store's own files do.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/replay.h"
#include "platform/replay_parts.h"
#include "platform/shown_bytes.h"

#include "store/file_ops.h"
#include "store/little_endian.h"
#include "store/safe_file.h"

using expstore::directoryOf;

namespace {

// How often a recording is brought up to date: every 300 frames, about five
// seconds of play; a program that crashes keeps what was played up to there.
const int SAFE_POINT_FRAMES = 300;

struct Recording {
    int fd = -1;
    std::string path;       // the file the player named, or the one its link leads to
    std::string temporary;  // where it grows until it is put in place
    bool inPlace = false;
    bool worldRecorded = false;
    // Once a write failed nothing more is written: the file ends at the last
    // whole record before the failure, and plays up to there.
    bool writeFailed = false;
    // Whole records not written yet, so that the file never ends in the
    // middle of one.
    std::string pending;
    uint64_t bytes = 0;  // written and pending
    int framesSinceSafePoint = 0;
    uint32_t lastTicks = 0;
};

Recording recording;

void putU8(std::string& out, uint8_t value) { out += char(value); }

void putU32(std::string& out, uint32_t value) { expstore::appendLittle32(out, value); }

void putText(std::string& out, const std::string& text) {
    putU32(out, uint32_t(text.size()));
    out += text;
}

// Clock readings are stored as the zig-zag varint of their difference to the
// previous one: mostly one or two bytes.
void putVarint(std::string& out, uint32_t value) {
    while (value >= 0x80) {
        out += char((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += char(value);
}

std::string nameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a recording is to end up in: a link is followed, so that the
// link stays and the file it names is replaced; anything but a regular file
// or nothing at all is refused (a recording must never replace a device).
bool recordingTarget(const std::string& path, std::string& target) {
    struct stat status;
    target = path;
    if (lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return true;
        replayMessages().error = strerror(errno);
        return false;
    }
    if (S_ISLNK(status.st_mode)) {
        char resolved[PATH_MAX];
        if (!realpath(path.c_str(), resolved) || stat(resolved, &status) != 0) {
            replayMessages().error = "a link to nothing that can be written";
            return false;
        }
        target = resolved;
    }
    if (!S_ISREG(status.st_mode)) {
        replayMessages().error = "not a regular file";
        return false;
    }
    return true;
}

// Six letters or digits that no other recording started now is likely to
// take; the exclusive create settles the rare clash.
std::string temporarySuffix(unsigned attempt) {
    static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t mixed = (uint64_t(getpid()) << 32) ^ uint64_t(now.tv_nsec) ^ (uint64_t(now.tv_sec) << 20) ^ attempt;
    // splitmix64's finaliser spreads every bit of the mix over the letters.
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    mixed ^= mixed >> 31;
    std::string suffix;
    for (int i = 0; i < 6; i++, mixed /= sizeof LETTERS - 1) suffix += LETTERS[mixed % (sizeof LETTERS - 1)];
    return suffix;
}

// The new recording grows in a file of its own beside the target, always a
// new one, which keeps the player's old recording until the new one can be
// played.
int createTemporaryBeside(const std::string& target, std::string& temporary) {
    const std::string stem = directoryOf(target) + "/." + nameOf(target) + ".";
    for (unsigned attempt = 0; attempt < 100; attempt++) {
        temporary = stem + temporarySuffix(attempt);
        int fd = expstore::fileOpen(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            // The mode the old recording had; a new one gets what any new
            // file would.
            struct stat old;
            if (stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 0777);
            return fd;
        }
        if (errno != EEXIST) break;
    }
    replayMessages().error = strerror(errno);
    return -1;
}

void writePending() {
    if (recording.writeFailed) return;
    const char* data = recording.pending.data();
    size_t left = recording.pending.size();
    while (left > 0) {
        ssize_t written = expstore::fileWrite(recording.fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            recording.writeFailed = true;
            break;
        }
        data += written;
        left -= size_t(written);
    }
    recording.pending.clear();
}

// What is written so far reaches the card.
void flushToCard() {
    writePending();
    if (!recording.writeFailed && expstore::fileSync(recording.fd) != 0) recording.writeFailed = true;
}

void flushDirectory(const std::string& dir) {
    int fd = expstore::fileOpen(dir, O_RDONLY | O_DIRECTORY | O_NONBLOCK);
    if (fd < 0) return;
    expstore::fileSync(fd);
    expstore::fileClose(fd);
}

// Puts what is written so far in place of the target, on the card: once
// there, the file is the target and later records are added to it.
void putInPlace() {
    flushToCard();
    if (recording.writeFailed) return;
    if (expstore::fileRename(recording.temporary, recording.path) != 0) {
        fprintf(stderr, "brakkal2: the recording cannot be put in place as %s: %s\n",
                platformShownBytes(recording.path).c_str(), strerror(errno));
        recording.writeFailed = true;
        return;
    }
    recording.inPlace = true;
    flushDirectory(directoryOf(recording.path));
}

// A recording that reaches the size a replay may have ends there, so that
// every recording can be played back.
void writeRecord(const std::string& record) {
    if (recording.fd < 0) return;
    if (recording.bytes + record.size() > MAX_REPLAY_BYTES) {
        fprintf(stderr, "brakkal2: the recording %s has reached %llu bytes and ends here\n",
                platformShownBytes(recording.path).c_str(), static_cast<unsigned long long>(recording.bytes));
        platformFinishRecording();
        return;
    }
    recording.pending += record;
    recording.bytes += record.size();
}

// After each frame: the first one that follows the world puts the
// recording in place; from then on the records reach the file every
// SAFE_POINT_FRAMES frames.
void reachSafePoint() {
    if (!recording.worldRecorded || recording.writeFailed) return;
    if (!recording.inPlace) {
        putInPlace();
        return;
    }
    if (++recording.framesSinceSafePoint < SAFE_POINT_FRAMES) return;
    recording.framesSinceSafePoint = 0;
    writePending();
}

}  // namespace

bool platformStartRecording(const std::string& path) {
    replayMessages() = ReplayMessages();
    std::string target;
    if (!recordingTarget(path, target)) return false;
    std::string temporary;
    int fd = createTemporaryBeside(target, temporary);
    if (fd < 0) return false;
    recording = Recording();
    recording.fd = fd;
    recording.path = target;
    recording.temporary = temporary;
    std::string header(REPLAY_MAGIC, sizeof REPLAY_MAGIC);
    putU32(header, REPLAY_VERSION);
    writeRecord(header);
    return true;
}

// A recording without its world cannot be played (the game did not start):
// it goes, and the player's old file stays as it was.
void platformFinishRecording() {
    if (recording.fd < 0) return;
    if (recording.inPlace)
        flushToCard();
    else if (recording.worldRecorded && !recording.writeFailed)
        putInPlace();
    if (expstore::fileClose(recording.fd) != 0) recording.writeFailed = true;
    if (!recording.inPlace) expstore::fileUnlink(recording.temporary);
    const Recording finished = recording;
    recording = Recording();
    if (!finished.writeFailed) return;
    if (finished.inPlace)
        fprintf(stderr, "brakkal2: the recording %s could not be written whole; it plays up to where it ends\n",
                platformShownBytes(finished.path).c_str());
    else
        fprintf(stderr, "brakkal2: the recording %s could not be written; a file there before is kept as it was\n",
                platformShownBytes(finished.path).c_str());
}

bool platformRecording() { return recording.fd >= 0; }

void platformRecordWorld(const ReplayWorld& recorded) {
    std::string fields;
    putU8(fields, recorded.hasProfile ? WORLD_HAS_PROFILE : 0);
    putText(fields, recorded.playerName);
    putText(fields, recorded.language);
    putU32(fields, uint32_t(recorded.gameFiles.size()));
    for (const ReplayFile& file : recorded.gameFiles) {
        putText(fields, file.name);
        putU8(fields, file.unreadable ? FILE_UNREADABLE : FILE_BYTES);
        putText(fields, file.bytes);
    }
    putText(fields, recorded.scoreTable);
    std::string record;
    putU8(record, TAG_WORLD);
    putU32(record, uint32_t(fields.size()));
    writeRecord(record + fields);
    recording.worldRecorded = recording.fd >= 0;
}

void replayRecordFrame(const ButtonFrame& frame, const WindowEvents& events) {
    if (recording.fd < 0) return;
    std::string record;
    putU8(record, TAG_FRAME);
    putU32(record, frame.held);
    putU8(record, (events.closeRequested ? EVENT_CLOSE : 0) | (events.focusLost ? EVENT_FOCUS_LOST : 0));
    putU8(record, frame.pressCount);
    record.append(reinterpret_cast<const char*>(frame.presses), frame.pressCount);
    writeRecord(record);
    if (recording.fd >= 0) reachSafePoint();
}

void replayRecordTicks(uint32_t ticks) {
    if (recording.fd < 0) return;
    int32_t delta = int32_t(ticks - recording.lastTicks);
    recording.lastTicks = ticks;
    std::string record;
    putU8(record, TAG_TICKS);
    putVarint(record, (uint32_t(delta) << 1) ^ uint32_t(delta >> 31));
    writeRecord(record);
}

void replayRecordSeconds(uint32_t seconds) {
    if (recording.fd < 0) return;
    std::string record;
    putU8(record, TAG_SECONDS);
    putU32(record, seconds);
    writeRecord(record);
}
