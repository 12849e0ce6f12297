// Scripted buttons: the frames that a test, the benchmark or the bot queues
// take the place of SDL's input (platform/sdl_input.cpp) at link time, one
// frame for each read. Once the queue is empty, nothing is held. They go
// through the game's own door (platform/buttons.cpp): a replay still plays
// its recorded frames, a recording records these, and a quit signal closes
// the window as it does in the game.
#pragma once
#include <initializer_list>

#include "platform/buttons.h"

void headlessQueueButtons(const ButtonFrame& frame, const WindowEvents& events = WindowEvents());
// Empties the queue and the frame read last (so does platformCloseButtons).
void headlessClearButtons();

// Frames to queue.
ButtonFrame buttonsHeld(std::initializer_list<int> held);
ButtonFrame buttonsPressed(std::initializer_list<int> pressed);  // pressed and held

// Queues what leaves the splash and chooses the menu's exit: Up from the
// first item goes round to the last, the exit, however many items come
// between.
void headlessQueueMenuExit();
