// Recording and replaying a session: the seed seconds, every frame's buttons
// and window events, every frame's readings of the millisecond clock, and the
// world the session started in (the player's profile, the game's files on the
// card, the score table). The game is deterministic given these, so a replay
// runs the same frames to the same end on any machine, for any player.
//
// The file format, version 2 (all numbers little-endian):
//
//   header  16 bytes "BRAKKAL2 REPLAY\n", then the version as 4 bytes
//   records one after the other, each a tag byte and its fields:
//     'S' 4 bytes: a reading of the seconds that seed the random numbers
//     'T' a reading of the millisecond clock: the zig-zag of its difference
//         to the previous reading (the first to 0), 7 bits a byte, low first,
//         the top bit set on every byte but the last. A reading belongs to
//         the frame of the last 'F' before it (to the start-up before the
//         first): a replay gives each frame its own readings, in order; a
//         frame that asks for more gets its last one again, and one that
//         asks for fewer leaves the rest, so that a reading added or moved
//         in the code never shifts the frames after it
//     'F' one frame: 4 bytes of held buttons (bit n = button n), 1 byte of
//         window events (1 closed, 2 focus lost), 1 byte press count (at
//         most 16), then the pressed buttons in order, one byte each
//     'W' the world, exactly once: 4 bytes of length, then
//         1 byte: 1 when the card had an active profile the store could read
//         text  the profile's player name
//         text  the profile's language
//         4 bytes: the number of the game's files on the card, then for each
//           text  its name ("exp.dat", "exp.summary", "exp.lang", or
//                 "exp.desc." and a language)
//           1 byte: 0 its bytes follow, 1 it was there but unreadable
//           text  its bytes
//         text  the score table as the game held it, in the bytes of
//               "records.dat" (empty: there was none)
//       where a text is 4 bytes of length and that many bytes.
//
// Version 1 is the same without the world: it is played on a fresh card
// whose profile is "player", in English, with the default score table, and a
// warning says so; it ends as recorded when it was recorded that way.
//
// A replay file must be a regular file of at most MAX_REPLAY_BYTES; the body
// is read up to its first damaged record, with a warning.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/buttons.h"

constexpr uint32_t REPLAY_VERSION = 2;
// About nine hours of play; a recording stops there.
constexpr uint64_t MAX_REPLAY_BYTES = 32u << 20;
// The bounds of what a world may hold.
constexpr uint32_t MAX_WORLD_BYTES = 8u << 20;
constexpr uint32_t MAX_WORLD_FILES = 64;

// One of the game's files in its folder on the card.
struct ReplayFile {
    std::string name;
    bool unreadable = false;
    std::string bytes;
};

// What the player's files held when the session started.
struct ReplayWorld {
    bool hasProfile = false;
    std::string playerName;
    std::string language;
    std::vector<ReplayFile> gameFiles;
    std::string scoreTable;
};

// The world a version 1 replay is played in.
ReplayWorld replayDefaultWorld();

// False, with platformReplayError() telling why, when the file cannot be
// written or read. A recording grows in a temporary file beside `path` and
// takes its place at the first frame after the world, or at its finish if no
// frame came; until then a file already at `path` stays as it was. From
// then on the file holds whole records up to the last safe point (every
// 300 frames), whatever ends the program. A recording finished without its
// world (a start that failed) is thrown away.
bool platformStartRecording(const std::string& path);
void platformFinishRecording();
// `paced`: sleep the recorded waits, to watch; otherwise run flat out.
bool platformStartReplay(const std::string& path, bool paced);
void platformStopReplay();
const std::string& platformReplayError();
// Warnings about a replay that plays nonetheless (an older version, damage).
const std::vector<std::string>& platformReplayWarnings();

// Records the world the session starts in; once, before the first frame.
void platformRecordWorld(const ReplayWorld& world);
// The world of the replay being played.
const ReplayWorld& platformReplayWorld();

bool platformRecording();
bool platformReplaying();
// True once a replay has run out of recorded frames.
bool platformReplayFinished();
int platformReplayFramesPlayed();
// The frames the replay holds: one played short of them was stopped early.
int platformReplayFramesRecorded();

// Used by the buttons and the clock: each reading is recorded while
// recording; while replaying, the next recorded one of the same frame takes
// its place (true).
void replayRecordFrame(const ButtonFrame& frame, const WindowEvents& events);
bool replayNextFrame(ButtonFrame& frame, WindowEvents& events);
void replayRecordTicks(uint32_t ticks);
bool replayNextTicks(uint32_t& ticks);
void replayRecordSeconds(uint32_t seconds);
bool replayNextSeconds(uint32_t& seconds);
bool replayPaced();
