// Starting a committed replay the way `brakkal2 --replay FILE --fast` does,
// for the probes that then drive its frames themselves.
#pragma once

// False, with the reason on standard error, when the replay cannot be
// played or the game cannot start.
bool startReplayGame(const char* path);
