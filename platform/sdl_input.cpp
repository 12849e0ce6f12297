// The buttons as SDL delivers them: joystick 0, and on a desktop the
// keyboard and a common pad by the player's controls (platform/controls.h),
// with the window's events.
#include <SDL/SDL.h>

#include "platform/controls.h"
#include "platform/input_source.h"

namespace {

struct SdlInput {
    SDL_Joystick* joystick0 = nullptr;
    bool keyboardStandsIn = false;
    // Where the pad's hat and left stick stand, as their events left them.
    int hatPosition = SDL_HAT_CENTERED;
    int stickX = 0;
    int stickY = 0;
    // The Return of Alt+Enter is no Start, even when Alt is let go first or
    // the mode change leaves SDL's key state behind: only Return pressed
    // anew is.
    bool returnSwitchedDisplay = false;
};

SdlInput input;

}  // namespace

bool inputOpen() {
    controlsLoad();
    input = SdlInput();
    input.joystick0 = SDL_JoystickOpen(0);
#ifdef BRAKKAL2_CONSOLE
    return input.joystick0 != nullptr;
#else
    input.keyboardStandsIn = true;
    return true;
#endif
}

void inputClose() {
    if (input.joystick0) SDL_JoystickClose(input.joystick0);
    input = SdlInput();
}

SDL_Joystick* inputJoystick() { return input.joystick0; }

static uint32_t bitOf(int button) { return button >= 0 && button < BUTTON_COUNT ? 1u << button : 0; }

static bool switchesDisplay(const SDL_keysym& key) { return key.sym == SDLK_RETURN && (key.mod & KMOD_ALT); }

void inputReadWindowEvents(WindowEvents& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) events.closeRequested = true;
        if (event.type != SDL_KEYDOWN) continue;
        if (event.key.keysym.sym == SDLK_F12) events.screenshot = true;
        if (switchesDisplay(event.key.keysym)) events.toggleFullscreen = true;
    }
}

static bool altHeld() { return (SDL_GetModState() & KMOD_ALT) != 0; }

static uint32_t keyboardHeld() {
    uint32_t held = 0;
    int count = 0;
    const Uint8* keys = SDL_GetKeyState(&count);
    for (int key = 0; key < count; key++) {
        if (!keys[key]) continue;
        // Alt+Enter switches the display; it is no Start press.
        if (key == SDLK_RETURN && (altHeld() || input.returnSwitchedDisplay)) continue;
        held |= bitOf(controlsButtonOfKey(key));
    }
    return held;
}

static uint32_t padDirectionsHeld() {
    return bitOf(controlsDirectionOfHat(input.hatPosition)) |
           bitOf(controlsDirectionOfStick(input.stickX, input.stickY));
}

static uint32_t joystickHeld() {
    uint32_t held = 0;
    int buttons = SDL_JoystickNumButtons(input.joystick0);
    for (int b = 0; b < buttons && b < MAX_PAD_BUTTONS; b++)
        if (SDL_JoystickGetButton(input.joystick0, b)) held |= bitOf(controlsButtonOfPadButton(b));
    return held;
}

#ifdef BRAKKAL2_CONSOLE
// The console's directions are buttons of their own.
static void readPadDirection(const SDL_Event&, ButtonFrame&) {}
#else
// A hat or stick that comes to point another way presses that direction.
static void readPadDirection(const SDL_Event& event, ButtonFrame& frame) {
    if (event.type == SDL_JOYHATMOTION && event.jhat.which == 0 && event.jhat.hat == 0) {
        int before = controlsDirectionOfHat(input.hatPosition);
        input.hatPosition = event.jhat.value;
        int now = controlsDirectionOfHat(input.hatPosition);
        if (now != before) addButtonPress(frame, now);
    } else if (event.type == SDL_JOYAXISMOTION && event.jaxis.which == 0 && event.jaxis.axis < 2) {
        int before = controlsDirectionOfStick(input.stickX, input.stickY);
        (event.jaxis.axis == 0 ? input.stickX : input.stickY) = event.jaxis.value;
        int now = controlsDirectionOfStick(input.stickX, input.stickY);
        if (now != before) addButtonPress(frame, now);
    }
}
#endif

static void readKey(const SDL_keysym& key, ButtonFrame& frame, WindowEvents& events) {
    if (switchesDisplay(key)) {
        events.toggleFullscreen = true;
        input.returnSwitchedDisplay = true;
        return;
    }
    if (key.sym == SDLK_F12) {
        events.screenshot = true;
        return;
    }
    if (key.sym == SDLK_RETURN) input.returnSwitchedDisplay = false;
    if (input.keyboardStandsIn) addButtonPress(frame, controlsButtonOfKey(key.sym));
}

void inputReadFrame(ButtonFrame& frame, WindowEvents& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_JOYBUTTONDOWN:
            if (event.jbutton.which == 0) addButtonPress(frame, controlsButtonOfPadButton(event.jbutton.button));
            break;
        case SDL_JOYHATMOTION:
        case SDL_JOYAXISMOTION:
            readPadDirection(event, frame);
            break;
        case SDL_KEYDOWN:
            readKey(event.key.keysym, frame, events);
            break;
        case SDL_QUIT:
            events.closeRequested = true;
            break;
        case SDL_ACTIVEEVENT:
            if ((event.active.state & SDL_APPINPUTFOCUS) && !event.active.gain) events.focusLost = true;
            break;
        default:
            break;
        }
    }
    if (input.joystick0) frame.held |= joystickHeld();
    frame.held |= padDirectionsHeld();
    if (input.keyboardStandsIn) frame.held |= keyboardHeld();
}
