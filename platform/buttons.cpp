// The door every frame's input comes through: the snapshot the screens
// read, its recording or replay, and the quit signals. What delivers the
// buttons is platform/input_source.h's.
#include "platform/buttons.h"

#include "platform/handed_buttons.h"
#include "platform/input_source.h"
#include "platform/quit_signals.h"
#include "platform/replay.h"

namespace {

// What the screens read this frame.
struct ButtonSnapshot {
    ButtonFrame frame;
    WindowEvents events;
};

ButtonSnapshot snapshot;

}  // namespace

bool platformOpenButtons() {
    snapshot = ButtonSnapshot();
    return inputOpen();
}

void platformCloseButtons() {
    inputClose();
    snapshot = ButtonSnapshot();
}

_SDL_Joystick* platformJoystick() { return inputJoystick(); }

void addButtonPress(ButtonFrame& frame, int button) {
    if (button < 0 || button >= BUTTON_COUNT) return;
    if (frame.pressCount < MAX_FRAME_PRESSES) frame.presses[frame.pressCount++] = uint8_t(button);
}

// A signal ends the session as the close box does. In a recording it is
// recorded as one, so that the replay ends at the same frame.
static void takeQuitSignal(WindowEvents& events) {
    if (platformQuitSignal()) events.closeRequested = true;
}

void platformReadButtons() {
    ButtonSnapshot next;
    if (replayNextFrame(next.frame, next.events)) {
        inputReadWindowEvents(next.events);
        takeQuitSignal(next.events);
    } else {
        inputReadFrame(next.frame, next.events);
        platformAddHandedButtons(next.frame);
        takeQuitSignal(next.events);
        replayRecordFrame(next.frame, next.events);
    }
    snapshot = next;
}

const ButtonFrame& platformButtons() { return snapshot.frame; }

bool platformButtonHeld(int button) {
    if (button < 0 || button >= BUTTON_COUNT) return false;
    return (snapshot.frame.held >> button) & 1u;
}

const WindowEvents& platformWindowEvents() { return snapshot.events; }
