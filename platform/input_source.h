// Where the buttons come from: SDL's events, the keyboard and joystick 0 in
// the game (platform/sdl_input.cpp); the tests, the benchmark and the bot
// link a script in its place (tests/headless/scripted_buttons.cpp). The
// frame's snapshot, its recording and replay and the quit signals belong to
// platform/buttons.cpp, whichever source is linked, so every program goes
// through the same door.
#pragma once
#include "platform/buttons.h"

// Opens what delivers the buttons; false when the game cannot run without
// it (the console's joystick 0).
bool inputOpen();
void inputClose();
_SDL_Joystick* inputJoystick();  // null when there is none

// The buttons of one frame of play and the window's events since the last
// frame. Both arrive empty.
void inputReadFrame(ButtonFrame& frame, WindowEvents& events);
// While a replay plays its recorded buttons, what the player may still do to
// the window: close it, switch full screen, take a picture. The recorded
// events are in `events` already; these are added.
void inputReadWindowEvents(WindowEvents& events);

// Adds a press to a frame: a button the console has, while there is room.
void addButtonPress(ButtonFrame& frame, int button);
