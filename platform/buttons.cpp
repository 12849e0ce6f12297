#include "platform/buttons.h"

#include <SDL/SDL.h>

#include "platform/controls.h"
#include "platform/handed_buttons.h"
#include "platform/quit_signals.h"
#include "platform/replay.h"

static SDL_Joystick* joystick0 = nullptr;
static bool keyboardStandsIn = false;
// Where the pad's hat and left stick stand, as their events left them.
static int hatPosition = SDL_HAT_CENTERED;
static int stickX = 0;
static int stickY = 0;
static ButtonFrame currentFrame;
static WindowEvents currentWindowEvents;
// The Return of Alt+Enter is no Start, even when Alt is let go first or the
// mode change leaves SDL's key state behind: only Return pressed anew is.
static bool returnSwitchedDisplay = false;

bool platformOpenButtons() {
    controlsLoad();
    joystick0 = SDL_JoystickOpen(0);
    hatPosition = SDL_HAT_CENTERED;
    stickX = stickY = 0;
    returnSwitchedDisplay = false;
#ifdef BRAKKAL2_CONSOLE
    keyboardStandsIn = false;
    return joystick0 != nullptr;
#else
    keyboardStandsIn = true;
    return true;
#endif
}

void platformCloseButtons() {
    if (joystick0) SDL_JoystickClose(joystick0);
    joystick0 = nullptr;
    keyboardStandsIn = false;
}

SDL_Joystick* platformJoystick() { return joystick0; }

static uint32_t bitOf(int button) { return button >= 0 && button < BUTTON_COUNT ? 1u << button : 0; }

static void addPress(ButtonFrame& frame, int button) {
    if (button < 0 || button >= BUTTON_COUNT) return;
    if (frame.pressCount < MAX_FRAME_PRESSES) frame.presses[frame.pressCount++] = uint8_t(button);
}

static bool switchesDisplay(const SDL_keysym& key) { return key.sym == SDLK_RETURN && (key.mod & KMOD_ALT); }

// The player may still close the window, switch full screen or take pictures
// while a replay runs.
static void readEventsDuringReplay() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) currentWindowEvents.closeRequested = true;
        if (event.type != SDL_KEYDOWN) continue;
        if (event.key.keysym.sym == SDLK_F12) currentWindowEvents.screenshot = true;
        if (switchesDisplay(event.key.keysym)) currentWindowEvents.toggleFullscreen = true;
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
        if (key == SDLK_RETURN && (altHeld() || returnSwitchedDisplay)) continue;
        held |= bitOf(controlsButtonOfKey(key));
    }
    return held;
}

static uint32_t padDirectionsHeld() {
    return bitOf(controlsDirectionOfHat(hatPosition)) | bitOf(controlsDirectionOfStick(stickX, stickY));
}

static uint32_t joystickHeld() {
    uint32_t held = 0;
    int buttons = SDL_JoystickNumButtons(joystick0);
    for (int b = 0; b < buttons && b < MAX_PAD_BUTTONS; b++)
        if (SDL_JoystickGetButton(joystick0, b)) held |= bitOf(controlsButtonOfPadButton(b));
    return held;
}

#ifdef BRAKKAL2_CONSOLE
// The console's directions are buttons of their own.
static void readPadDirection(const SDL_Event&, ButtonFrame&) {}
#else
// A hat or stick that comes to point another way presses that direction.
static void readPadDirection(const SDL_Event& event, ButtonFrame& frame) {
    if (event.type == SDL_JOYHATMOTION && event.jhat.which == 0 && event.jhat.hat == 0) {
        int before = controlsDirectionOfHat(hatPosition);
        hatPosition = event.jhat.value;
        int now = controlsDirectionOfHat(hatPosition);
        if (now != before) addPress(frame, now);
    } else if (event.type == SDL_JOYAXISMOTION && event.jaxis.which == 0 && event.jaxis.axis < 2) {
        int before = controlsDirectionOfStick(stickX, stickY);
        (event.jaxis.axis == 0 ? stickX : stickY) = event.jaxis.value;
        int now = controlsDirectionOfStick(stickX, stickY);
        if (now != before) addPress(frame, now);
    }
}
#endif

static void readKey(const SDL_keysym& key, ButtonFrame& frame) {
    if (switchesDisplay(key)) {
        currentWindowEvents.toggleFullscreen = true;
        returnSwitchedDisplay = true;
        return;
    }
    if (key.sym == SDLK_F12) {
        currentWindowEvents.screenshot = true;
        return;
    }
    if (key.sym == SDLK_RETURN) returnSwitchedDisplay = false;
    if (keyboardStandsIn) addPress(frame, controlsButtonOfKey(key.sym));
}

static void readSdlFrame() {
    ButtonFrame frame;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_JOYBUTTONDOWN:
            if (event.jbutton.which == 0) addPress(frame, controlsButtonOfPadButton(event.jbutton.button));
            break;
        case SDL_JOYHATMOTION:
        case SDL_JOYAXISMOTION:
            readPadDirection(event, frame);
            break;
        case SDL_KEYDOWN:
            readKey(event.key.keysym, frame);
            break;
        case SDL_QUIT:
            currentWindowEvents.closeRequested = true;
            break;
        case SDL_ACTIVEEVENT:
            if ((event.active.state & SDL_APPINPUTFOCUS) && !event.active.gain)
                currentWindowEvents.focusLost = true;
            break;
        default:
            break;
        }
    }
    if (joystick0) frame.held |= joystickHeld();
    frame.held |= padDirectionsHeld();
    if (keyboardStandsIn) frame.held |= keyboardHeld();
    platformAddHandedButtons(frame);
    currentFrame = frame;
}

void platformReadButtons() {
    currentWindowEvents = WindowEvents();
    if (replayNextFrame(currentFrame, currentWindowEvents)) {
        readEventsDuringReplay();
        if (platformQuitSignal()) currentWindowEvents.closeRequested = true;
        return;
    }
    readSdlFrame();
    // A signal ends the session as the close box does, and is recorded as
    // one, so that its replay ends at the same frame.
    if (platformQuitSignal()) currentWindowEvents.closeRequested = true;
    replayRecordFrame(currentFrame, currentWindowEvents);
}

const ButtonFrame& platformButtons() { return currentFrame; }

bool platformButtonHeld(int button) {
    if (button < 0 || button >= BUTTON_COUNT) return false;
    return (currentFrame.held >> button) & 1u;
}

const WindowEvents& platformWindowEvents() { return currentWindowEvents; }
