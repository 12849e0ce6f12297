// Handing the console back to its launcher when the game ends.
#pragma once

constexpr const char* LAUNCHER_DIR = "/usr/gp2x";
constexpr const char* LAUNCHER_PATH = "/usr/gp2x/gp2xmenu";

// Replaces the process with the console's launcher. Returns only when that
// cannot be done: 1 on the console (as the game's exit status), 0 on a
// desktop where there is no launcher to go back to.
int platformRunLauncher();
