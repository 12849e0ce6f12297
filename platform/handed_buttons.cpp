/*
 * Presses and held buttons take separate paths to the frame. Fingers and newly held pad buttons
 * queue presses in a list shared by both, which keeps their order and is emptied once a frame.
 * What is held is not queued: the touch code and the last pad reading are asked for it when the
 * frame is filled.
 */
#include "platform/handed_buttons.h"

#include "platform/buttons.h"
#include "platform/controls.h"
#include "platform/touch.h"

// Enough for a frame's worth of fingers and pad changes; more are dropped,
// as the frame's own list drops them.
static const int MOST_WAITING_PRESSES = 32;
static uint8_t waitingPresses[MOST_WAITING_PRESSES];
static int waitingCount = 0;
static uint32_t padHeld = 0;

static void press(int button) {
    if (button < 0 || button >= BUTTON_COUNT || waitingCount == MOST_WAITING_PRESSES) return;
    waitingPresses[waitingCount++] = uint8_t(button);
}

void handedFingerDown(int finger, float x, float y) { press(touchFingerDown(finger, x, y)); }
void handedFingerMoved(int finger, float x, float y) { press(touchFingerMoved(finger, x, y)); }
void handedFingerUp(int finger) { touchFingerUp(finger); }

// NO_BUTTON gives 0, so unmapped inputs can be OR-ed in without a check.
static uint32_t bitOf(int button) { return button >= 0 && button < BUTTON_COUNT ? 1u << button : 0; }

static uint32_t padButtonsHeld(uint32_t pressed, float stickX, float stickY) {
    auto down = [&](int index) { return ((pressed >> index) & 1u) != 0; };
    uint32_t held = 0;
    for (int index = 0; index < STANDARD_PAD_BUTTONS; index++)
        if (down(index)) held |= bitOf(controlsButtonOfStandardPadButton(index));
    held |= bitOf(controlsDirectionOfStandardCross(down(12), down(13), down(14), down(15)));
    // The stick in SDL's units, where its dead zone is given.
    auto axis = [](float value) {
        // NaN would pass both range tests below, and converting it to int is undefined.
        if (value != value) return 0;  // a reading that is no number
        if (value <= -1.0f) return -32767;
        if (value >= 1.0f) return 32767;
        return int(value * 32767.0f);
    };
    held |= bitOf(controlsDirectionOfStick(axis(stickX), axis(stickY)));
    return held;
}

void handedPadReading(uint32_t pressed, float stickX, float stickY) {
    uint32_t now = padButtonsHeld(pressed, stickX, stickY);
    // Only bits absent from the previous reading count: with 0b0011 held before and 0b0110 now,
    // button 2 alone is pressed.
    for (int button = 0; button < BUTTON_COUNT; button++)
        if ((now & ~padHeld) & bitOf(button)) press(button);
    padHeld = now;
}

void handedLetGo() {
    touchLiftAll();
    // Waiting presses stay queued, and a pad button still down at the next reading is pressed
    // anew.
    padHeld = 0;
}

void platformAddHandedButtons(ButtonFrame& frame) {
    frame.held |= touchButtonsHeld() | padHeld;
    for (int i = 0; i < waitingCount && frame.pressCount < MAX_FRAME_PRESSES; i++)
        frame.presses[frame.pressCount++] = waitingPresses[i];
    // Presses that found no room in the frame are dropped, not carried over.
    waitingCount = 0;
}
