#include "platform/launcher.h"

#include <unistd.h>

int platformRunLauncher() {
#ifndef BRAKKAL2_CONSOLE
    // A desktop has no launcher to return to: the game simply ends.
    if (access(LAUNCHER_PATH, X_OK) != 0) return 0;
#endif
    if (chdir(LAUNCHER_DIR) != 0) return 1;
    execl(LAUNCHER_PATH, LAUNCHER_PATH, static_cast<char*>(nullptr));
    return 1;
}
