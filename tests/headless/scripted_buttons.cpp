/*
 * Feeds the game's input from a queue of frames, oldest first. Queuing appends buttons and window
 * events as a pair, and each frame read takes one pair off the front. Closing the input discards
 * what is left.
 */
#include "tests/headless/scripted_buttons.h"

#include <deque>

#include "platform/input_source.h"

namespace {

struct ScriptedFrame {
    ButtonFrame buttons;
    WindowEvents events;
};

std::deque<ScriptedFrame> script;

}  // namespace

// No joystick, no keyboard and no controls file: only the script.
bool inputOpen() { return true; }

void inputClose() { script.clear(); }

_SDL_Joystick* inputJoystick() { return nullptr; }

void inputReadFrame(ButtonFrame& frame, WindowEvents& events) {
    // An empty queue leaves both arguments as the caller passed them.
    if (script.empty()) return;
    frame = script.front().buttons;
    events = script.front().events;
    script.pop_front();
}

// A replay plays on while the script waits for the frames after it.
void inputReadWindowEvents(WindowEvents&) {}

void headlessQueueButtons(const ButtonFrame& frame, const WindowEvents& events) { script.push_back({frame, events}); }

void headlessClearButtons() { platformCloseButtons(); }

ButtonFrame buttonsHeld(std::initializer_list<int> held) {
    ButtonFrame frame;
    // One bit per button number: button 3 sets 1u << 3 = 8. Numbers must stay from 0 to 31.
    for (int b : held) frame.held |= 1u << b;
    return frame;
}

ButtonFrame buttonsPressed(std::initializer_list<int> pressed) {
    ButtonFrame frame = buttonsHeld(pressed);
    for (int b : pressed) addButtonPress(frame, b);
    return frame;
}

void headlessQueueMenuExit() {
    // One button per frame, so that each press arrives in a read of its own.
    headlessQueueButtons(buttonsPressed({BUTTON_A}));
    headlessQueueButtons(buttonsPressed({BUTTON_UP}));
    headlessQueueButtons(buttonsPressed({BUTTON_A}));
}
