// The console's buttons, read once per frame.
//
// On the handheld they are the buttons of SDL joystick 0. On a desktop the
// keyboard stands in for them, and joystick 0 is a common gamepad; which key
// and pad input is which button is in platform/controls.h. A replay feeds
// its recorded frames instead. The tests, the benchmark and the bot link a
// front end of scripted frames in place of this one (tests/headless).
#pragma once
#include <cstdint>

struct _SDL_Joystick;

// Button numbers of the console.
enum Button {
    BUTTON_UP = 0,
    BUTTON_UP_LEFT = 1,
    BUTTON_LEFT = 2,
    BUTTON_DOWN_LEFT = 3,
    BUTTON_DOWN = 4,
    BUTTON_DOWN_RIGHT = 5,
    BUTTON_RIGHT = 6,
    BUTTON_UP_RIGHT = 7,
    BUTTON_START = 8,
    BUTTON_SELECT = 9,
    BUTTON_L = 10,
    BUTTON_R = 11,
    BUTTON_A = 12,
    BUTTON_B = 13,
    BUTTON_X = 14,
    BUTTON_Y = 15,
    BUTTON_VOLUME_UP = 16,
    BUTTON_VOLUME_DOWN = 17,
    BUTTON_COUNT = 18
};

constexpr int MAX_FRAME_PRESSES = 16;

// One frame of input: the buttons held now, and the presses since the last
// frame in the order they came.
struct ButtonFrame {
    uint32_t held = 0;
    uint8_t pressCount = 0;
    uint8_t presses[MAX_FRAME_PRESSES] = {};
};

// Window events that are not buttons.
struct WindowEvents {
    bool closeRequested = false;  // the window's close box
    bool focusLost = false;       // the window lost the input focus
    bool toggleFullscreen = false;  // Alt+Enter
    bool screenshot = false;        // F12
};

// Opens joystick 0, and on a desktop the keyboard stand-in with the
// player's controls. False when the console has no joystick 0: the game
// cannot run.
bool platformOpenButtons();
void platformCloseButtons();
_SDL_Joystick* platformJoystick();  // null when the keyboard stands in

// Takes every pending SDL event and the held buttons into this frame's
// snapshot. The main loop calls it once per frame, before the screen handler.
void platformReadButtons();

const ButtonFrame& platformButtons();
bool platformButtonHeld(int button);
const WindowEvents& platformWindowEvents();
