// Buttons that a web page hands in beside SDL's keys: fingers on the
// controls it draws (platform/touch.h) and a gamepad as the browser reads it.
// The frame's snapshot takes them with the keyboard's and the joystick's;
// elsewhere nothing hands any in, and they add nothing.
#pragma once
#include <cstdint>

struct ButtonFrame;

// A finger put down, moved or lifted on the page's controls.
void handedFingerDown(int finger, float x, float y);
void handedFingerMoved(int finger, float x, float y);
void handedFingerUp(int finger);

// The pad as read now: its buttons in the browser's standard layout (bit n
// is button n, platform/controls.h), its left stick from -1 to 1 on each
// axis, y growing downward. A button or direction it holds anew is a press.
void handedPadReading(uint32_t pressed, float stickX, float stickY);

// Everything let go, as when the page loses the focus.
void handedLetGo();

// Adds the buttons held now to the frame's, and the presses since the last
// frame after its own, in the order they came.
void platformAddHandedButtons(ButtonFrame& frame);
