// What the replay's writer (platform/replay_recording.cpp) and its reader
// (platform/replay.cpp) share: the constants of the format that replay.h
// describes, and the messages of the last start of either.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

const char REPLAY_MAGIC[16] = {'B', 'R', 'A', 'K', 'K', 'A', 'L', '2', ' ', 'R', 'E', 'P', 'L', 'A', 'Y', '\n'};
const size_t REPLAY_HEADER_BYTES = sizeof REPLAY_MAGIC + 4;
enum : uint8_t { TAG_SECONDS = 'S', TAG_TICKS = 'T', TAG_FRAME = 'F', TAG_WORLD = 'W' };
enum : uint8_t { EVENT_CLOSE = 1, EVENT_FOCUS_LOST = 2 };
enum : uint8_t { WORLD_HAS_PROFILE = 1 };
enum : uint8_t { FILE_BYTES = 0, FILE_UNREADABLE = 1 };

// Why the last recording or replay could not start, and what a replay that
// plays nonetheless warns of. Each start begins with a fresh one.
struct ReplayMessages {
    std::string error;
    std::vector<std::string> warnings;
};

ReplayMessages& replayMessages();
