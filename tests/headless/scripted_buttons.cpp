#include "tests/headless/scripted_buttons.h"

#include <deque>

#include "platform/replay.h"

namespace {

struct ScriptedFrame {
    ButtonFrame buttons;
    WindowEvents events;
};

std::deque<ScriptedFrame> script;
ButtonFrame currentFrame;
WindowEvents currentEvents;

void addPress(ButtonFrame& frame, int button) {
    if (button < 0 || button >= BUTTON_COUNT) return;
    if (frame.pressCount < MAX_FRAME_PRESSES) frame.presses[frame.pressCount++] = uint8_t(button);
}

}  // namespace

// No joystick, no keyboard and no controls file: only the script.
bool platformOpenButtons() { return true; }

void platformCloseButtons() { headlessClearButtons(); }

_SDL_Joystick* platformJoystick() { return nullptr; }

void platformReadButtons() {
    currentEvents = WindowEvents();
    if (replayNextFrame(currentFrame, currentEvents)) return;
    if (script.empty()) {
        currentFrame = ButtonFrame();
    } else {
        currentFrame = script.front().buttons;
        currentEvents = script.front().events;
        script.pop_front();
    }
    replayRecordFrame(currentFrame, currentEvents);
}

const ButtonFrame& platformButtons() { return currentFrame; }

bool platformButtonHeld(int button) {
    if (button < 0 || button >= BUTTON_COUNT) return false;
    return (currentFrame.held >> button) & 1u;
}

const WindowEvents& platformWindowEvents() { return currentEvents; }

void headlessQueueButtons(const ButtonFrame& frame, const WindowEvents& events) { script.push_back({frame, events}); }

void headlessClearButtons() {
    script.clear();
    currentFrame = ButtonFrame();
    currentEvents = WindowEvents();
}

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
