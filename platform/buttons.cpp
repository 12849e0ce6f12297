#include "platform/buttons.h"

#include <SDL/SDL.h>

#include <deque>

#include "platform/replay.h"

static SDL_Joystick* joystick0 = nullptr;
static bool keyboardStandsIn = false;
static ButtonFrame currentFrame;
static WindowEvents currentWindowEvents;
static bool scripted = false;
static std::deque<ButtonFrame> scriptedFrames;

bool platformOpenButtons() {
    joystick0 = SDL_JoystickOpen(0);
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

// The keyboard's stand-ins for the console's buttons.
static int buttonOfKey(SDLKey key) {
    switch (key) {
    case SDLK_UP: case SDLK_KP8: return BUTTON_UP;
    case SDLK_KP7: return BUTTON_UP_LEFT;
    case SDLK_LEFT: case SDLK_KP4: return BUTTON_LEFT;
    case SDLK_KP1: return BUTTON_DOWN_LEFT;
    case SDLK_DOWN: case SDLK_KP2: return BUTTON_DOWN;
    case SDLK_KP3: return BUTTON_DOWN_RIGHT;
    case SDLK_RIGHT: case SDLK_KP6: return BUTTON_RIGHT;
    case SDLK_KP9: return BUTTON_UP_RIGHT;
    case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_p: return BUTTON_START;
    case SDLK_ESCAPE: case SDLK_BACKSPACE: return BUTTON_SELECT;
    case SDLK_q: return BUTTON_L;
    case SDLK_e: return BUTTON_R;
    case SDLK_SPACE: case SDLK_a: return BUTTON_A;
    case SDLK_b: return BUTTON_B;
    case SDLK_x: return BUTTON_X;
    case SDLK_y: return BUTTON_Y;
    case SDLK_PLUS: case SDLK_EQUALS: case SDLK_KP_PLUS: return BUTTON_VOLUME_UP;
    case SDLK_MINUS: case SDLK_KP_MINUS: return BUTTON_VOLUME_DOWN;
    default: return -1;
    }
}

static void addPress(ButtonFrame& frame, int button) {
    if (button < 0 || button >= BUTTON_COUNT) return;
    if (frame.pressCount < MAX_FRAME_PRESSES) frame.presses[frame.pressCount++] = uint8_t(button);
}

// The player may still close the window or take pictures while a replay runs.
static void readEventsDuringReplay() {
    if (scripted) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) currentWindowEvents.closeRequested = true;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12) currentWindowEvents.screenshot = true;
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
        if (key == SDLK_RETURN && altHeld()) continue;
        int button = buttonOfKey(SDLKey(key));
        if (button >= 0) held |= 1u << button;
    }
    return held;
}

static uint32_t joystickHeld() {
    uint32_t held = 0;
    int buttons = SDL_JoystickNumButtons(joystick0);
    for (int b = 0; b < buttons && b < BUTTON_COUNT; b++)
        if (SDL_JoystickGetButton(joystick0, b)) held |= 1u << b;
    return held;
}

static void readKey(const SDL_keysym& key, ButtonFrame& frame) {
    if (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT)) {
        currentWindowEvents.toggleFullscreen = true;
        return;
    }
    if (key.sym == SDLK_F12) {
        currentWindowEvents.screenshot = true;
        return;
    }
    if (keyboardStandsIn) addPress(frame, buttonOfKey(key.sym));
}

static void readSdlFrame() {
    ButtonFrame frame;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_JOYBUTTONDOWN:
            if (event.jbutton.which == 0) addPress(frame, event.jbutton.button);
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
    if (keyboardStandsIn) frame.held |= keyboardHeld();
    currentFrame = frame;
}

void platformReadButtons() {
    currentWindowEvents = WindowEvents();
    if (replayNextFrame(currentFrame, currentWindowEvents)) {
        readEventsDuringReplay();
        return;
    }
    if (!scripted) {
        readSdlFrame();
    } else if (scriptedFrames.empty()) {
        currentFrame = ButtonFrame();
    } else {
        currentFrame = scriptedFrames.front();
        scriptedFrames.pop_front();
    }
    replayRecordFrame(currentFrame, currentWindowEvents);
}

const ButtonFrame& platformButtons() { return currentFrame; }

bool platformButtonHeld(int button) {
    if (button < 0 || button >= BUTTON_COUNT) return false;
    return (currentFrame.held >> button) & 1u;
}

const WindowEvents& platformWindowEvents() { return currentWindowEvents; }

void platformUseScriptedButtons(bool on) {
    scripted = on;
    scriptedFrames.clear();
    currentFrame = ButtonFrame();
    currentWindowEvents = WindowEvents();
}

void platformQueueButtons(const ButtonFrame& frame) { scriptedFrames.push_back(frame); }

void platformClearScriptedButtons() { scriptedFrames.clear(); }

ButtonFrame buttonsHeld(std::initializer_list<int> held) {
    ButtonFrame frame;
    for (int b : held) frame.held |= 1u << b;
    return frame;
}

ButtonFrame buttonsPressed(std::initializer_list<int> pressed) {
    ButtonFrame frame = buttonsHeld(pressed);
    for (int b : pressed) addPress(frame, b);
    return frame;
}
