// The console's buttons drawn on a touch screen, and the fingers on them.
//
// The page draws an eight-way cross and the buttons beside or below the
// picture, tells where each one is (in its own pixels, y growing downward)
// and hands in every finger's moves. A finger on the cross points one of the
// eight directions by the pad stick's rule: a diagonal is its own button,
// and near the centre it points nowhere. A finger on a button holds it for
// as long as it stays there. A finger put down on the picture presses A once
// and holds nothing: the splash and the menu go on with a press, while play,
// which reads held buttons only, never makes the hero jump for it.
#pragma once
#include <cstdint>

constexpr int MAX_TOUCH_BUTTONS = 16;
constexpr int MAX_FINGERS = 10;

// Takes every control away (and lets go of every finger); the page places
// them again after each new layout.
void touchClearControls();
void touchPlaceCross(float centreX, float centreY, float radius);
// A button of the console (platform/buttons.h) as a box.
void touchPlaceButton(int button, float left, float top, float width, float height);
void touchPlacePicture(float left, float top, float width, float height);

// A finger put down, moved, or lifted (or taken away by the browser). The
// button the finger now presses anew, or NO_BUTTON.
int touchFingerDown(int finger, float x, float y);
int touchFingerMoved(int finger, float x, float y);
void touchFingerUp(int finger);
void touchLiftAll();

// The buttons the fingers hold now, one bit a button.
uint32_t touchButtonsHeld();
