// The one reader of replay files, and the player of what it read; the
// format is described in replay.h, its writer is replay_recording.cpp.
#include "platform/replay.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "platform/regular_file.h"
#include "platform/replay_parts.h"

#include "store/little_endian.h"

namespace {

// The clock readings of one frame.
struct FrameTicks {
    // Full clock values, already summed from the differences that the file stores.
    std::vector<uint32_t> readings;
    // The last reading recorded before these, for a frame that has none.
    uint32_t before = 0;
};

// A replay being played: what its file held, and how far it has come.
struct Playback {
    bool on = false;
    bool paced = false;
    // Set when a frame is asked for after the last one was played, not when the last one is handed
    // out.
    bool finished = false;
    int framesPlayed = 0;
    int framesRecorded = 0;
    std::deque<uint32_t> seconds;
    // [0] the readings of the start-up, [n] those after frame n's buttons.
    std::vector<FrameTicks> ticks = std::vector<FrameTicks>(1);
    // The entry of `ticks` that replayNextTicks served last, and below it how many of that entry's
    // readings are used up.
    size_t ticksFrame = 0;
    size_t ticksTaken = 0;
    // Drained from the front as the replay plays, which is why framesRecorded keeps the total
    // apart.
    std::deque<std::pair<ButtonFrame, WindowEvents>> frames;
    ReplayWorld world;
};

Playback playback;
ReplayMessages messages;

}  // namespace

ReplayMessages& replayMessages() { return messages; }
const std::string& platformReplayError() { return messages.error; }
const std::vector<std::string>& platformReplayWarnings() { return messages.warnings; }

ReplayWorld replayDefaultWorld() {
    ReplayWorld fresh;
    fresh.hasProfile = true;
    fresh.playerName = "player";
    fresh.language = "english";
    return fresh;
}

namespace {

// Reads the bytes of a replay file; every read checks what is left first.
struct ReplayReader {
    // Only a reference: the string must outlive the reader.
    const std::string& bytes;
    size_t at = 0;
    // readWorld sets a nearer end, so that a field inside the world's record cannot run on into
    // the records after it.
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
        // The length is compared with what is left, not added to `at`, so a huge value cannot
        // overflow the check.
        if (!u32(length) || length > left()) return false;
        value.assign(bytes, at, length);
        at += length;
        return true;
    }
    // Seven bits a byte, the lowest first, with the top bit set while more follow: 0xAC 0x02 is 44
    // + (2 << 7) = 300. A fifth byte that still asks for more makes it fail.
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
        messages.error = strerror(read.error);
        return false;
    case FileRead::NOT_REGULAR:
        messages.error = "not a regular file";
        return false;
    case FileRead::TOO_LARGE:
        messages.error = "too large for a replay (" + std::to_string(read.size) + " bytes, at most " +
                         std::to_string(MAX_REPLAY_BYTES) + ")";
        return false;
    case FileRead::OK:
        break;
    }
    // readReplay compares the magic without a length check of its own, so a shorter file has to be
    // refused here.
    if (bytes.size() < REPLAY_HEADER_BYTES) {
        messages.error = "too short for a replay";
        return false;
    }
    return true;
}

bool readWorld(ReplayReader& in, ReplayWorld& into) {
    uint32_t length;
    if (!in.u32(length) || length > in.left() || length > MAX_WORLD_BYTES) return false;
    // The world gets a reader of its own, while `in` moves straight past the record.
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
        // An unknown kind makes the whole world count as damaged, not just this file.
        if (!fields.text(file.name) || !fields.u8(kind) || kind > FILE_UNREADABLE || !fields.text(file.bytes))
            return false;
        file.unreadable = kind == FILE_UNREADABLE;
        into.gameFiles.push_back(file);
    }
    // The fields must use up the record exactly; bytes left over count as damage too.
    return fields.text(into.scoreTable) && fields.left() == 0;
}

// A new frame's readings start after each frame's buttons.
void startFrameTicks(Playback& into) {
    // After a frame with readings 100 and 116, `before` is 116; if the next frame has none, 116 is
    // passed on again. `last` points into the vector, so it must not be used after the push_back,
    // which may move the entries.
    FrameTicks next;
    const FrameTicks& last = into.ticks.back();
    next.before = last.readings.empty() ? last.before : last.readings.back();
    into.ticks.push_back(next);
}

bool readFrame(ReplayReader& in, Playback& into) {
    ButtonFrame frame;
    WindowEvents events;
    uint8_t flags, count;
    // The count is checked before the loop below fills the presses from it.
    if (!in.u32(frame.held) || !in.u8(flags) || !in.u8(count) || count > MAX_FRAME_PRESSES) return false;
    for (int i = 0; i < count; i++)
        if (!in.u8(frame.presses[i])) return false;
    frame.pressCount = count;
    events.closeRequested = flags & EVENT_CLOSE;
    events.focusLost = flags & EVENT_FOCUS_LOST;
    into.frames.emplace_back(frame, events);
    // Each frame adds one entry here, so `ticks` stays one longer than `frames`: the extra one is
    // the start-up's.
    startFrameTicks(into);
    return true;
}

// The records after the header; false when the world is damaged or missing.
// Damage elsewhere ends the replay at the last whole record.
bool readBody(ReplayReader& in, uint32_t version, Playback& into) {
    uint32_t ticks = 0;
    bool haveWorld = false;
    uint8_t tag;
    while (in.u8(tag)) {
        // Stays false for a record cut short, an unknown tag, a second world or a world in a
        // version 1 file; all of these end the reading in the same way.
        bool whole = false;
        if (tag == TAG_SECONDS) {
            uint32_t seconds;
            whole = in.u32(seconds);
            if (whole) into.seconds.push_back(seconds);
        } else if (tag == TAG_TICKS) {
            uint32_t zigzag;
            whole = in.varint(zigzag);
            // Undoes the zigzag coding, where 1 is -1, 2 is 1 and 3 is -2. The sum wraps modulo
            // 2^32, so adding a negative step as unsigned comes out right.
            ticks += (zigzag >> 1) ^ (0u - (zigzag & 1));
            if (whole) into.ticks.back().readings.push_back(ticks);
        } else if (tag == TAG_FRAME) {
            whole = readFrame(in, into);
        } else if (tag == TAG_WORLD && version >= 2 && !haveWorld) {
            if (!readWorld(in, into.world)) {
                messages.error = "its record of the player's world is damaged";
                return false;
            }
            haveWorld = whole = true;
        }
        if (!whole) {
            messages.warnings.push_back("damaged after frame " + std::to_string(into.frames.size()) +
                                        "; it plays up to there and may end differently");
            break;
        }
    }
    // Damage that ended the loop leads here as well: a file of version 2 or later that breaks off
    // before its world is refused, not played with a warning.
    if (version >= 2 && !haveWorld) {
        messages.error = "it holds no record of the player's world";
        return false;
    }
    return true;
}

// Reads the whole file into `into`; false, with messages.error telling why,
// when it cannot be played.
bool readReplay(const std::string& path, Playback& into) {
    std::string bytes;
    if (!readReplayFile(path, bytes)) return false;
    if (memcmp(bytes.data(), REPLAY_MAGIC, sizeof REPLAY_MAGIC) != 0) {
        messages.error = "not a Brakkal 2 replay";
        return false;
    }
    ReplayReader in{bytes, sizeof REPLAY_MAGIC};
    uint32_t version = 0;
    // The result can go unchecked: a failed read leaves version 0, which the next test refuses.
    in.u32(version);
    if (version < 1 || version > REPLAY_VERSION) {
        messages.error = "a replay of version " + std::to_string(version) +
                         ", which this game cannot play (it plays 1 to " + std::to_string(REPLAY_VERSION) + ")";
        return false;
    }
    if (!readBody(in, version, into)) return false;
    if (version == 1) {
        into.world = replayDefaultWorld();
        // Put in front, since readBody may already have added a warning about damage.
        messages.warnings.insert(messages.warnings.begin(),
                                 "a version 1 replay, which holds no record of the player's world: it plays on a "
                                 "fresh card as \"player\", in English, with the default score table");
    }
    return true;
}

}  // namespace

bool platformStartReplay(const std::string& path, bool paced) {
    messages = ReplayMessages();
    // The replay before is dropped even when the new one fails to load. Reading goes into a local,
    // so `playback` never holds a half-read file.
    playback = Playback();
    Playback loaded;
    if (!readReplay(path, loaded)) return false;
    loaded.on = true;
    loaded.paced = paced;
    loaded.framesRecorded = int(loaded.frames.size());
    playback = std::move(loaded);
    return true;
}

// The messages are left as they are, so the error and warnings can still be read afterwards.
void platformStopReplay() { playback = Playback(); }

const ReplayWorld& platformReplayWorld() { return playback.world; }
bool platformReplaying() { return playback.on; }
bool platformReplayFinished() { return playback.finished; }
int platformReplayFramesPlayed() { return playback.framesPlayed; }
int platformReplayFramesRecorded() { return playback.framesRecorded; }
bool replayPaced() { return playback.paced; }

// False, with both arguments untouched, when no replay is on. Past the last frame every call gives
// no buttons and a close request, and framesPlayed stands still, so the clock stays with the last
// frame's readings.
bool replayNextFrame(ButtonFrame& frame, WindowEvents& events) {
    if (!playback.on) return false;
    if (playback.frames.empty()) {
        playback.finished = true;
        frame = ButtonFrame();
        events = WindowEvents();
        events.closeRequested = true;
        return true;
    }
    frame = playback.frames.front().first;
    events = playback.frames.front().second;
    playback.frames.pop_front();
    playback.framesPlayed++;
    return true;
}

// The frame's readings in order; past its last, the last again.
bool replayNextTicks(uint32_t& ticks) {
    if (!playback.on) return false;
    // Before the first frame this is 0, the start-up's readings; once frame n has been handed out
    // it is n. Readings that the game did not take in one frame are skipped when the next begins.
    size_t frame = std::min(size_t(playback.framesPlayed), playback.ticks.size() - 1);
    if (frame != playback.ticksFrame) {
        playback.ticksFrame = frame;
        playback.ticksTaken = 0;
    }
    const FrameTicks& recorded = playback.ticks[frame];
    if (playback.ticksTaken < recorded.readings.size())
        ticks = recorded.readings[playback.ticksTaken++];
    else
        ticks = recorded.readings.empty() ? recorded.before : recorded.readings.back();
    return true;
}

// A replay that has run out of seconds gives 0.
bool replayNextSeconds(uint32_t& seconds) {
    // False means only that no replay is on; running out of seconds still returns true.
    if (!playback.on) return false;
    seconds = 0;
    if (!playback.seconds.empty()) {
        seconds = playback.seconds.front();
        playback.seconds.pop_front();
    }
    return true;
}
