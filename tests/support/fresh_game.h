// A fresh game in this process: every unit as a new process finds it, and
// the real start-up again, in one call.
#pragma once
#include <string>
#include <vector>

// The play state, its lists and the pause flags, as a fresh process holds
// them.
void freshPlayState();

// The shell's globals, the play state and its lists, the pause flags,
// the menu, the score table in memory, the overlay's queue, the text table
// of the working directory and a closed store: as a fresh process holds
// them. Where the store and the score table are kept stays as it is (the
// start-up sets both, or a replay's private world did), and so does a
// replay or a recording going on.
void freshGameState();

// Shuts down a game still running (the buttons are closed in any case),
// then freshGameState and the real start-up with these arguments after the
// program's name. False when the start-up fails.
bool restartGame(const std::vector<std::string>& args = {});
