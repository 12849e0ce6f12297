#include "platform/paths.h"
#include "shell/shell.h"

// The language list is read while static objects are built, so the move to
// the game's directory has to come before them.
__attribute__((constructor(101))) static void enterGameDirectory() { platformEnterGameDirectory(); }

int main(int argc, char** argv) { return runGame(argc, argv); }
