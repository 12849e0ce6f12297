// Scripted buttons: the frames that a test, the benchmark or the bot queues
// take the place of SDL's input (platform/buttons.cpp) at link time, one
// frame for each read. Once the queue is empty, nothing is held. A replay
// still plays its recorded frames, and a recording records these.
#pragma once
#include <initializer_list>

#include "platform/buttons.h"

void headlessQueueButtons(const ButtonFrame& frame, const WindowEvents& events = WindowEvents());
// Empties the queue and the frame read last (so does platformCloseButtons).
void headlessClearButtons();

// Frames to queue.
ButtonFrame buttonsHeld(std::initializer_list<int> held);
ButtonFrame buttonsPressed(std::initializer_list<int> pressed);  // pressed and held
