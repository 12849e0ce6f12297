// The world a replay carries: what the player's card and score table held
// when the session was recorded, and the private copy of it that the replay
// plays on, so that the player's own files are never read or changed by a
// replay and its end does not depend on them.
#pragma once
#include <string>

#include "platform/replay.h"

// The world as the game sees it now: the active profile of the store's
// root, the game's folder in it and the score table in memory. Called once
// the store's root is set and the score table loaded.
ReplayWorld captureReplayWorld();

// Makes a private card and score table from `world` in a new temporary
// directory, and points the store and the score table at them. False, with
// replayWorldError() telling why, when that cannot be done.
bool enterReplayWorld(const ReplayWorld& world);
const std::string& replayWorldError();
// Removes the private copy.
void leaveReplayWorld();
