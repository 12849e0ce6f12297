// The signals that ask a program to end: a closed terminal (HUP), Ctrl+C
// (INT), Ctrl+\ (QUIT) and a window manager or `kill` (TERM). Each ends the
// game as its window's close box does, through the normal quit path: the
// recording finished, the score table saved, a replay's private copy
// removed. A second such signal ends the program at once, as it would have
// without the game's handler, once QUIT_REPEAT_GRACE_MS have passed since
// the first: one sooner is the same request sent twice.
#pragma once

constexpr int QUIT_REPEAT_GRACE_MS = 1000;

// Installs the handlers, except for a signal that the program was started
// ignoring (nohup's HUP, a shell's INT and QUIT for a job in the
// background); SDL, started later, leaves them in place.
void platformCatchQuitSignals();
// The signal that asked the game to end, or 0.
int platformQuitSignal();
