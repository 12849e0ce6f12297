// The one reader and writer of replay files; the format is described in
// replay.h.
#include "platform/replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/regular_file.h"
#include "platform/shown_bytes.h"

#include "store/little_endian.h"

static const char REPLAY_MAGIC[16] = {'B', 'R', 'A', 'K', 'K', 'A', 'L', '2', ' ', 'R', 'E', 'P', 'L', 'A', 'Y', '\n'};
static const size_t HEADER_BYTES = sizeof REPLAY_MAGIC + 4;
enum : uint8_t { TAG_SECONDS = 'S', TAG_TICKS = 'T', TAG_FRAME = 'F', TAG_WORLD = 'W' };
enum : uint8_t { EVENT_CLOSE = 1, EVENT_FOCUS_LOST = 2 };
enum : uint8_t { WORLD_HAS_PROFILE = 1 };
enum : uint8_t { FILE_BYTES = 0, FILE_UNREADABLE = 1 };

static std::string replayError;
static std::vector<std::string> replayWarnings;

static FILE* recordFile = nullptr;
static std::string recordPath;       // the file the player named
static std::string recordTemporary;  // where it grows until it is put in place
static bool recordInPlace = false;
static bool worldRecorded = false;
static int framesSinceSafePoint = 0;
static uint64_t recordedBytes = 0;
static bool recordWriteFailed = false;
static uint32_t lastRecordedTicks = 0;

static bool replaying = false;
static bool paced = false;
static bool finished = false;
static int framesPlayed = 0;
static int framesRecorded = 0;
static std::deque<uint32_t> replaySeconds;
// The clock readings of each frame: [0] those of the start-up, [n] those
// after frame n's buttons.
struct FrameTicks {
    std::vector<uint32_t> readings;
    // The last reading recorded before these, for a frame that has none.
    uint32_t before = 0;
};
static std::vector<FrameTicks> replayTicks;
static size_t ticksFrame = 0;
static size_t ticksTaken = 0;
static std::deque<std::pair<ButtonFrame, WindowEvents>> replayFrames;
static ReplayWorld world;

const std::string& platformReplayError() { return replayError; }
const std::vector<std::string>& platformReplayWarnings() { return replayWarnings; }

ReplayWorld replayDefaultWorld() {
    ReplayWorld fresh;
    fresh.hasProfile = true;
    fresh.playerName = "player";
    fresh.language = "english";
    return fresh;
}

// ---- Writing ----

// How often a recording is made safe: every 300 frames, about five seconds
// of play; a program that crashes keeps what was played up to there.
static const int SAFE_POINT_FRAMES = 300;

static mode_t currentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

static void putU8(std::string& out, uint8_t value) { out += char(value); }

static void putU32(std::string& out, uint32_t value) { expstore::appendLittle32(out, value); }

static void putText(std::string& out, const std::string& text) {
    putU32(out, uint32_t(text.size()));
    out += text;
}

// Clock readings are stored as the zig-zag varint of their difference to the
// previous one: mostly one or two bytes.
static void putVarint(std::string& out, uint32_t value) {
    while (value >= 0x80) {
        out += char((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += char(value);
}

// A recording that reaches the size a replay may have ends there, so that
// every recording can be played back.
static void writeRecord(const std::string& record) {
    if (!recordFile) return;
    if (recordedBytes + record.size() > MAX_REPLAY_BYTES) {
        fprintf(stderr, "brakkal2: the recording %s has reached %llu bytes and ends here\n",
                platformShownBytes(recordPath).c_str(), static_cast<unsigned long long>(recordedBytes));
        platformFinishRecording();
        return;
    }
    if (fwrite(record.data(), 1, record.size(), recordFile) != record.size()) recordWriteFailed = true;
    recordedBytes += record.size();
}

// The file a recording is to end up in: a link is followed, so that the
// link stays and the file it names is replaced; anything but a regular file
// or nothing at all is refused (a recording must never replace a device).
static bool recordingTarget(const std::string& path, std::string& target) {
    struct stat status;
    target = path;
    if (lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return true;
        replayError = strerror(errno);
        return false;
    }
    if (S_ISLNK(status.st_mode)) {
        char resolved[PATH_MAX];
        if (!realpath(path.c_str(), resolved) || stat(resolved, &status) != 0) {
            replayError = "a link to nothing that can be written";
            return false;
        }
        target = resolved;
    }
    if (!S_ISREG(status.st_mode)) {
        replayError = "not a regular file";
        return false;
    }
    return true;
}

static std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The new recording grows in a file of its own beside the target, which
// keeps the player's old recording until the new one can be played.
static int createTemporaryBeside(const std::string& target, std::string& temporary) {
    size_t slash = target.find_last_of('/');
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    temporary = directoryOf(target) + "/." + name + ".XXXXXX";
    std::vector<char> pattern(temporary.begin(), temporary.end());
    pattern.push_back('\0');
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        replayError = strerror(errno);
        return -1;
    }
    temporary = pattern.data();
    // The mode a new file would get, or the one the old recording had.
    struct stat old;
    mode_t mode = stat(target.c_str(), &old) == 0 ? old.st_mode & 0777 : 0666 & ~currentUmask();
    fchmod(fd, mode);
    return fd;
}

// Puts what is written so far in place of the target: once there, the file
// is the target and later records are added to it.
static bool putRecordingInPlace() {
    if (fflush(recordFile) != 0 || fdatasync(fileno(recordFile)) != 0) recordWriteFailed = true;
    if (recordWriteFailed) return false;
    if (rename(recordTemporary.c_str(), recordPath.c_str()) != 0) {
        fprintf(stderr, "brakkal2: the recording cannot be put in place as %s: %s\n",
                platformShownBytes(recordPath).c_str(), strerror(errno));
        recordWriteFailed = true;
        return false;
    }
    recordInPlace = true;
    return true;
}

bool platformStartRecording(const std::string& path) {
    replayError.clear();
    std::string target;
    if (!recordingTarget(path, target)) return false;
    std::string temporary;
    int fd = createTemporaryBeside(target, temporary);
    if (fd < 0) return false;
    recordFile = fdopen(fd, "wb");
    if (!recordFile) {
        replayError = strerror(errno);
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    recordPath = target;
    recordTemporary = temporary;
    recordInPlace = false;
    worldRecorded = false;
    framesSinceSafePoint = 0;
    recordedBytes = 0;
    recordWriteFailed = false;
    lastRecordedTicks = 0;
    std::string header(REPLAY_MAGIC, sizeof REPLAY_MAGIC);
    putU32(header, REPLAY_VERSION);
    writeRecord(header);
    return true;
}

// A recording without its world cannot be played (the game did not start):
// it goes, and the player's old file stays as it was.
void platformFinishRecording() {
    if (!recordFile) return;
    if (recordInPlace) {
        if (fflush(recordFile) != 0 || fdatasync(fileno(recordFile)) != 0) recordWriteFailed = true;
    } else if (worldRecorded && !recordWriteFailed) {
        putRecordingInPlace();
    }
    if (fclose(recordFile) != 0) recordWriteFailed = true;
    recordFile = nullptr;
    if (!recordInPlace) unlink(recordTemporary.c_str());
    if (!recordWriteFailed) return;
    if (recordInPlace)
        fprintf(stderr, "brakkal2: the recording %s could not be written whole; it plays up to where it ends\n",
                platformShownBytes(recordPath).c_str());
    else
        fprintf(stderr, "brakkal2: the recording %s could not be written; a file there before is kept as it was\n",
                platformShownBytes(recordPath).c_str());
}

bool platformRecording() { return recordFile != nullptr; }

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
    worldRecorded = recordFile != nullptr;
}

void replayRecordFrame(const ButtonFrame& frame, const WindowEvents& events) {
    if (!recordFile) return;
    std::string record;
    putU8(record, TAG_FRAME);
    putU32(record, frame.held);
    putU8(record, (events.closeRequested ? EVENT_CLOSE : 0) | (events.focusLost ? EVENT_FOCUS_LOST : 0));
    putU8(record, frame.pressCount);
    record.append(reinterpret_cast<const char*>(frame.presses), frame.pressCount);
    writeRecord(record);
    // A safe point: the records so far reach the file, and the first one
    // puts the recording in place of the player's old one.
    if (!recordFile || ++framesSinceSafePoint < SAFE_POINT_FRAMES) return;
    framesSinceSafePoint = 0;
    if (!worldRecorded || recordWriteFailed) return;
    if (!recordInPlace) {
        putRecordingInPlace();
    } else if (fflush(recordFile) != 0) {
        recordWriteFailed = true;
    }
}

void replayRecordTicks(uint32_t ticks) {
    if (!recordFile) return;
    int32_t delta = int32_t(ticks - lastRecordedTicks);
    lastRecordedTicks = ticks;
    std::string record;
    putU8(record, TAG_TICKS);
    putVarint(record, (uint32_t(delta) << 1) ^ uint32_t(delta >> 31));
    writeRecord(record);
}

// ---- Reading ----

namespace {

// Reads the bytes of a replay file; every read checks what is left first.
struct ReplayReader {
    const std::string& bytes;
    size_t at = 0;
    size_t end = bytes.size();

    size_t left() const { return end - at; }
    bool u8(uint8_t& value) {
        if (left() < 1) return false;
        value = uint8_t(bytes[at++]);
        return true;
    }
    bool u32(uint32_t& value) {
        if (left() < 4) return false;
        value = expstore::readLittle32(bytes, at);
        at += 4;
        return true;
    }
    bool text(std::string& value) {
        uint32_t length;
        if (!u32(length) || length > left()) return false;
        value.assign(bytes, at, length);
        at += length;
        return true;
    }
    bool varint(uint32_t& value) {
        value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            uint8_t byte;
            if (!u8(byte)) return false;
            value |= uint32_t(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return true;
        }
        return false;
    }
};

// Only a regular file of a sane size is read.
bool readReplayFile(const std::string& path, std::string& bytes) {
    FileReadResult read = readRegularFile(path, MAX_REPLAY_BYTES, bytes);
    switch (read.result) {
    case FileRead::CANNOT_OPEN:
        replayError = strerror(read.error);
        return false;
    case FileRead::NOT_REGULAR:
        replayError = "not a regular file";
        return false;
    case FileRead::TOO_LARGE:
        replayError = "too large for a replay (" + std::to_string(read.size) + " bytes, at most " +
                      std::to_string(MAX_REPLAY_BYTES) + ")";
        return false;
    case FileRead::OK:
        break;
    }
    if (bytes.size() < HEADER_BYTES) {
        replayError = "too short for a replay";
        return false;
    }
    return true;
}

bool readWorld(ReplayReader& in, ReplayWorld& into) {
    uint32_t length;
    if (!in.u32(length) || length > in.left() || length > MAX_WORLD_BYTES) return false;
    ReplayReader fields{in.bytes, in.at, in.at + length};
    in.at += length;
    uint8_t flags;
    uint32_t files;
    if (!fields.u8(flags) || !fields.text(into.playerName) || !fields.text(into.language) || !fields.u32(files) ||
        files > MAX_WORLD_FILES)
        return false;
    into.hasProfile = flags & WORLD_HAS_PROFILE;
    for (uint32_t i = 0; i < files; i++) {
        ReplayFile file;
        uint8_t kind;
        if (!fields.text(file.name) || !fields.u8(kind) || kind > FILE_UNREADABLE || !fields.text(file.bytes))
            return false;
        file.unreadable = kind == FILE_UNREADABLE;
        into.gameFiles.push_back(file);
    }
    return fields.text(into.scoreTable) && fields.left() == 0;
}

// A new frame's readings start after each frame's buttons.
void startFrameTicks() {
    FrameTicks next;
    const FrameTicks& last = replayTicks.back();
    next.before = last.readings.empty() ? last.before : last.readings.back();
    replayTicks.push_back(next);
}

bool readFrame(ReplayReader& in) {
    ButtonFrame frame;
    WindowEvents events;
    uint8_t flags, count;
    if (!in.u32(frame.held) || !in.u8(flags) || !in.u8(count) || count > MAX_FRAME_PRESSES) return false;
    for (int i = 0; i < count; i++)
        if (!in.u8(frame.presses[i])) return false;
    frame.pressCount = count;
    events.closeRequested = flags & EVENT_CLOSE;
    events.focusLost = flags & EVENT_FOCUS_LOST;
    replayFrames.emplace_back(frame, events);
    startFrameTicks();
    return true;
}

// The records after the header; false when the world is damaged or missing.
// Damage elsewhere ends the replay at the last whole record.
bool readBody(ReplayReader& in, uint32_t version) {
    uint32_t ticks = 0;
    bool haveWorld = false;
    uint8_t tag;
    while (in.u8(tag)) {
        bool whole = false;
        if (tag == TAG_SECONDS) {
            uint32_t seconds;
            whole = in.u32(seconds);
            if (whole) replaySeconds.push_back(seconds);
        } else if (tag == TAG_TICKS) {
            uint32_t zigzag;
            whole = in.varint(zigzag);
            ticks += (zigzag >> 1) ^ (0u - (zigzag & 1));
            if (whole) replayTicks.back().readings.push_back(ticks);
        } else if (tag == TAG_FRAME) {
            whole = readFrame(in);
        } else if (tag == TAG_WORLD && version >= 2 && !haveWorld) {
            world = ReplayWorld();
            if (!readWorld(in, world)) {
                replayError = "its record of the player's world is damaged";
                return false;
            }
            haveWorld = whole = true;
        }
        if (!whole) {
            replayWarnings.push_back("damaged after frame " + std::to_string(replayFrames.size()) +
                                     "; it plays up to there and may end differently");
            break;
        }
    }
    if (version >= 2 && !haveWorld) {
        replayError = "it holds no record of the player's world";
        return false;
    }
    return true;
}

void clearReplay() {
    replaySeconds.clear();
    replayTicks.assign(1, FrameTicks());
    ticksFrame = ticksTaken = 0;
    replayFrames.clear();
    world = ReplayWorld();
}

}  // namespace

bool platformStartReplay(const std::string& path, bool pacedReplay) {
    replayError.clear();
    replayWarnings.clear();
    clearReplay();
    std::string bytes;
    if (!readReplayFile(path, bytes)) return false;
    if (bytes.size() < HEADER_BYTES || memcmp(bytes.data(), REPLAY_MAGIC, sizeof REPLAY_MAGIC) != 0) {
        replayError = "not a Brakkal 2 replay";
        return false;
    }
    ReplayReader in{bytes, sizeof REPLAY_MAGIC};
    uint32_t version = 0;
    in.u32(version);
    if (version < 1 || version > REPLAY_VERSION) {
        replayError = "a replay of version " + std::to_string(version) + ", which this game cannot play (it plays 1 to " +
                      std::to_string(REPLAY_VERSION) + ")";
        return false;
    }
    if (!readBody(in, version)) {
        clearReplay();
        return false;
    }
    if (version == 1) {
        world = replayDefaultWorld();
        replayWarnings.insert(replayWarnings.begin(),
                              "a version 1 replay, which holds no record of the player's world: it plays on a "
                              "fresh card as \"player\", in English, with the default score table");
    }
    replaying = true;
    paced = pacedReplay;
    finished = false;
    framesPlayed = 0;
    framesRecorded = int(replayFrames.size());
    return true;
}

void platformStopReplay() {
    replaying = false;
    clearReplay();
}

const ReplayWorld& platformReplayWorld() { return world; }
bool platformReplaying() { return replaying; }
bool platformReplayFinished() { return finished; }
int platformReplayFramesPlayed() { return framesPlayed; }
int platformReplayFramesRecorded() { return framesRecorded; }
bool replayPaced() { return paced; }

bool replayNextFrame(ButtonFrame& frame, WindowEvents& events) {
    if (!replaying) return false;
    if (replayFrames.empty()) {
        finished = true;
        frame = ButtonFrame();
        events = WindowEvents();
        events.closeRequested = true;
        return true;
    }
    frame = replayFrames.front().first;
    events = replayFrames.front().second;
    replayFrames.pop_front();
    framesPlayed++;
    return true;
}

// The frame's readings in order; past its last, the last again.
bool replayNextTicks(uint32_t& ticks) {
    if (!replaying) return false;
    size_t frame = std::min(size_t(framesPlayed), replayTicks.size() - 1);
    if (frame != ticksFrame) {
        ticksFrame = frame;
        ticksTaken = 0;
    }
    const FrameTicks& recorded = replayTicks[frame];
    if (ticksTaken < recorded.readings.size())
        ticks = recorded.readings[ticksTaken++];
    else
        ticks = recorded.readings.empty() ? recorded.before : recorded.readings.back();
    return true;
}

// A replay that has run out of seconds gives 0.
bool replayNextSeconds(uint32_t& seconds) {
    if (!replaying) return false;
    seconds = 0;
    if (!replaySeconds.empty()) {
        seconds = replaySeconds.front();
        replaySeconds.pop_front();
    }
    return true;
}

void replayRecordSeconds(uint32_t seconds) {
    if (!recordFile) return;
    std::string record;
    putU8(record, TAG_SECONDS);
    putU32(record, seconds);
    writeRecord(record);
}
