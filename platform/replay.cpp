#include "platform/replay.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <vector>

static const char REPLAY_MAGIC[16] = {'B', 'R', 'A', 'K', 'K', 'A', 'L', '2', ' ', 'R', 'E', 'P', 'L', 'A', 'Y', '\n'};
enum : uint8_t { TAG_SECONDS = 'S', TAG_TICKS = 'T', TAG_FRAME = 'F' };
enum : uint8_t { EVENT_CLOSE = 1, EVENT_FOCUS_LOST = 2 };

static FILE* recordFile = nullptr;
static uint32_t lastRecordedTicks = 0;

static bool replaying = false;
static bool paced = false;
static bool finished = false;
static int framesPlayed = 0;
static std::deque<uint32_t> replaySeconds;
static std::deque<uint32_t> replayTicks;
static std::deque<std::pair<ButtonFrame, WindowEvents>> replayFrames;
static uint32_t lastReplayedTicks = 0;

static void putU32(FILE* file, uint32_t value) {
    for (int i = 0; i < 4; i++) fputc(int((value >> (8 * i)) & 0xFF), file);
}

// Clock readings are stored as the zig-zag varint of their difference to the
// previous one: mostly one or two bytes.
static void putVarint(FILE* file, uint32_t value) {
    while (value >= 0x80) {
        fputc(int((value & 0x7F) | 0x80), file);
        value >>= 7;
    }
    fputc(int(value), file);
}

bool platformStartRecording(const std::string& path) {
    recordFile = fopen(path.c_str(), "wb");
    if (!recordFile) return false;
    fwrite(REPLAY_MAGIC, 1, sizeof REPLAY_MAGIC, recordFile);
    putU32(recordFile, REPLAY_VERSION);
    lastRecordedTicks = 0;
    return true;
}

void platformFinishRecording() {
    if (recordFile) fclose(recordFile);
    recordFile = nullptr;
}

bool platformRecording() { return recordFile != nullptr; }

void replayRecordFrame(const ButtonFrame& frame, const WindowEvents& events) {
    if (!recordFile) return;
    fputc(TAG_FRAME, recordFile);
    putU32(recordFile, frame.held);
    fputc((events.closeRequested ? EVENT_CLOSE : 0) | (events.focusLost ? EVENT_FOCUS_LOST : 0), recordFile);
    fputc(frame.pressCount, recordFile);
    fwrite(frame.presses, 1, frame.pressCount, recordFile);
}

void replayRecordTicks(uint32_t ticks) {
    if (!recordFile) return;
    int32_t delta = int32_t(ticks - lastRecordedTicks);
    lastRecordedTicks = ticks;
    fputc(TAG_TICKS, recordFile);
    putVarint(recordFile, (uint32_t(delta) << 1) ^ uint32_t(delta >> 31));
}

namespace {

// Reads the bytes of a replay file; any damage ends the replay there.
struct ReplayReader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;

    bool u8(uint8_t& value) {
        if (at >= bytes.size()) return false;
        value = bytes[at++];
        return true;
    }
    bool u32(uint32_t& value) {
        if (at > bytes.size() || bytes.size() - at < 4) return false;
        value = 0;
        for (int i = 0; i < 4; i++) value |= uint32_t(bytes[at++]) << (8 * i);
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

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(file);
    return true;
}

}  // namespace

bool platformStartReplay(const std::string& path, bool pacedReplay) {
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes)) return false;
    if (bytes.size() < sizeof REPLAY_MAGIC + 4 || memcmp(bytes.data(), REPLAY_MAGIC, sizeof REPLAY_MAGIC) != 0)
        return false;
    ReplayReader in{bytes, sizeof REPLAY_MAGIC};
    uint32_t version = 0;
    if (!in.u32(version) || version != REPLAY_VERSION) return false;
    replaySeconds.clear();
    replayTicks.clear();
    replayFrames.clear();
    uint32_t ticks = 0;
    uint8_t tag;
    while (in.u8(tag)) {
        if (tag == TAG_SECONDS) {
            uint32_t seconds;
            if (!in.u32(seconds)) break;
            replaySeconds.push_back(seconds);
        } else if (tag == TAG_TICKS) {
            uint32_t zigzag;
            if (!in.varint(zigzag)) break;
            ticks += (zigzag >> 1) ^ (0u - (zigzag & 1));
            replayTicks.push_back(ticks);
        } else if (tag == TAG_FRAME) {
            ButtonFrame frame;
            WindowEvents events;
            uint8_t flags, count;
            if (!in.u32(frame.held) || !in.u8(flags) || !in.u8(count) || count > MAX_FRAME_PRESSES) break;
            bool complete = true;
            for (int i = 0; i < count && complete; i++) complete = in.u8(frame.presses[i]);
            if (!complete) break;
            frame.pressCount = count;
            events.closeRequested = flags & EVENT_CLOSE;
            events.focusLost = flags & EVENT_FOCUS_LOST;
            replayFrames.emplace_back(frame, events);
        } else {
            break;
        }
    }
    replaying = true;
    paced = pacedReplay;
    finished = false;
    framesPlayed = 0;
    lastReplayedTicks = 0;
    return true;
}

void platformStopReplay() {
    replaying = false;
    replaySeconds.clear();
    replayTicks.clear();
    replayFrames.clear();
}

bool platformReplaying() { return replaying; }
bool platformReplayFinished() { return finished; }
int platformReplayFramesPlayed() { return framesPlayed; }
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

bool replayNextTicks(uint32_t& ticks) {
    if (!replaying) return false;
    if (!replayTicks.empty()) {
        lastReplayedTicks = replayTicks.front();
        replayTicks.pop_front();
    }
    ticks = lastReplayedTicks;
    return true;
}

static bool secondsFixed = false;
static uint32_t fixedSeconds = 0;

void platformFixSeconds(uint32_t seconds) {
    secondsFixed = true;
    fixedSeconds = seconds;
}

uint32_t platformSeconds() {
    if (replaying) {
        if (replaySeconds.empty()) return 0;
        uint32_t seconds = replaySeconds.front();
        replaySeconds.pop_front();
        return seconds;
    }
    uint32_t seconds = secondsFixed ? fixedSeconds : uint32_t(time(nullptr));
    if (recordFile) {
        fputc(TAG_SECONDS, recordFile);
        putU32(recordFile, seconds);
    }
    return seconds;
}
