/*
 * Keeps the layout of the touch controls and a table of fingers, both in static state, and turns
 * positions into buttons. Down and move events look up what lies under the finger, store it in the
 * finger's slot and return it only if it is newly pressed; the held mask is built from those
 * slots. A stored button changes only with a finger's own events or when fingers are lifted, which
 * clearing the controls does too.
 */
#include "platform/touch.h"

#include <cmath>

#include "platform/buttons.h"
#include "platform/controls.h"

struct Box {
    float left = 0, top = 0, width = 0, height = 0;
};

struct PlacedButton {
    int button;
    Box box;
};

// What a finger was put down on: the cross keeps its finger wherever it
// slides; any other finger takes the button under it now.
enum FingerKind { FINGER_FREE, FINGER_ON_CROSS };

struct Finger {
    bool down = false;
    int id = 0;
    FingerKind kind = FINGER_FREE;
    int button = NO_BUTTON;
};

static bool crossPlaced = false;
static float crossX = 0, crossY = 0, crossRadius = 0;
static PlacedButton placedButtons[MAX_TOUCH_BUTTONS];
static int placedCount = 0;
static bool picturePlaced = false;
static Box pictureBox;
static Finger fingers[MAX_FINGERS];

void touchLiftAll() {
    for (Finger& finger : fingers) finger = Finger();
}

void touchClearControls() {
    crossPlaced = picturePlaced = false;
    placedCount = 0;
    touchLiftAll();
}

void touchPlaceCross(float centreX, float centreY, float radius) {
    // A radius of zero or less removes the cross, which also keeps directionOnCross from dividing
    // by zero.
    crossPlaced = radius > 0;
    crossX = centreX;
    crossY = centreY;
    crossRadius = radius;
}

void touchPlaceButton(int button, float left, float top, float width, float height) {
    if (button < 0 || button >= BUTTON_COUNT || placedCount == MAX_TOUCH_BUTTONS) return;
    placedButtons[placedCount++] = {button, {left, top, width, height}};
}

void touchPlacePicture(float left, float top, float width, float height) {
    picturePlaced = true;
    pictureBox = {left, top, width, height};
}

static bool inside(const Box& box, float x, float y) {
    // The right and bottom edges are outside, so boxes that touch never share a point.
    return x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
}

static bool onCross(float x, float y) {
    return crossPlaced && std::hypot(x - crossX, y - crossY) <= crossRadius;
}

static int buttonAt(float x, float y) {
    for (int i = 0; i < placedCount; i++)
        if (inside(placedButtons[i].box, x, y)) return placedButtons[i].button;
    return NO_BUTTON;
}

// The cross's rim stands for a stick pushed all the way: its dead zone and
// its eight sectors are the stick's.
static int directionOnCross(float x, float y) {
    const float fullTravel = 32767.0f;
    auto axis = [&](float offset) {
        float value = offset / crossRadius * fullTravel;
        // With a radius of 50, an offset of 25 gives 16383; an offset of 80, from a finger that
        // slid past the rim, is clamped to 32767.
        return int(std::fmax(-fullTravel, std::fmin(fullTravel, value)));
    };
    return controlsDirectionOfStick(axis(x - crossX), axis(y - crossY));
}

static Finger* fingerWithId(int id) {
    // Free slots carry id 0, which a real finger may also have, so down is tested as well.
    for (Finger& finger : fingers)
        if (finger.down && finger.id == id) return &finger;
    return nullptr;
}

static int buttonUnder(const Finger& finger, float x, float y) {
    return finger.kind == FINGER_ON_CROSS ? directionOnCross(x, y) : buttonAt(x, y);
}

// A finger on a button it did not hold before presses it.
static int moveTo(Finger& finger, float x, float y) {
    int before = finger.button;
    finger.button = buttonUnder(finger, x, y);
    // Sliding off a button stores NO_BUTTON, so sliding back onto it counts as a new press.
    return finger.button != before ? finger.button : NO_BUTTON;
}

int touchFingerDown(int id, float x, float y) {
    // An id put down again without a lift gives up its old slot first, so no id holds two.
    touchFingerUp(id);
    Finger* finger = nullptr;
    for (Finger& free : fingers)
        if (!free.down) {
            finger = &free;
            break;
        }
    if (!finger) return NO_BUTTON;
    *finger = Finger();
    finger->down = true;
    finger->id = id;
    // A button wins where it overlaps the cross. The kind must be set before moveTo, which chooses
    // its lookup by it.
    if (buttonAt(x, y) == NO_BUTTON && onCross(x, y)) finger->kind = FINGER_ON_CROSS;
    int pressed = moveTo(*finger, x, y);
    // This press is not stored in the finger, so it never shows as held. A finger in the cross's
    // dead zone is not free, so it cannot press A through a picture beneath.
    if (pressed == NO_BUTTON && finger->kind == FINGER_FREE && picturePlaced && inside(pictureBox, x, y))
        return BUTTON_A;
    return pressed;
}

int touchFingerMoved(int id, float x, float y) {
    Finger* finger = fingerWithId(id);
    return finger ? moveTo(*finger, x, y) : NO_BUTTON;
}

void touchFingerUp(int id) {
    if (Finger* finger = fingerWithId(id)) *finger = Finger();
}

uint32_t touchButtonsHeld() {
    uint32_t held = 0;
    // Two fingers on one button share a bit, which stays set until both have left.
    for (const Finger& finger : fingers)
        if (finger.down && finger.button != NO_BUTTON) held |= 1u << finger.button;
    return held;
}
