// Recording and replaying a session: the seed seconds, every frame's buttons
// and window events, and every reading of the millisecond clock, in order.
// The game is deterministic given these, so a replay runs the same frames to
// the same end.
#pragma once
#include <cstdint>
#include <string>

#include "platform/buttons.h"

constexpr uint32_t REPLAY_VERSION = 1;

bool platformStartRecording(const std::string& path);
void platformFinishRecording();
// `paced`: sleep the recorded waits, to watch; otherwise run flat out.
bool platformStartReplay(const std::string& path, bool paced);
void platformStopReplay();

bool platformRecording();
bool platformReplaying();
// True once a replay has run out of recorded frames.
bool platformReplayFinished();
int platformReplayFramesPlayed();

// The time in seconds that seeds the random numbers: recorded, or replayed.
uint32_t platformSeconds();
// Makes platformSeconds give a fixed value (still recorded): for tools that
// make replays of chosen games.
void platformFixSeconds(uint32_t seconds);

// Used by the buttons and the clock.
void replayRecordFrame(const ButtonFrame& frame, const WindowEvents& events);
bool replayNextFrame(ButtonFrame& frame, WindowEvents& events);
void replayRecordTicks(uint32_t ticks);
bool replayNextTicks(uint32_t& ticks);
bool replayPaced();
