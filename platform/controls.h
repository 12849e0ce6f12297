// Which key and which pad input stand for which console button on a
// desktop, and the player's controls file that changes them.
//
// The controls file, $XDG_CONFIG_HOME/brakkal2/controls (else
// ~/.config/brakkal2/controls), holds one binding a line:
//
//   key NAME BUTTON     a key: a-z, 0-9, space, return, escape, backspace,
//                       tab, up, down, left, right, kp0-kp9, kp_enter, ...
//   pad NUMBER BUTTON   a button of joystick 0, counted from 0
//
// BUTTON is up, down, left, right, up_left, up_right, down_left, down_right,
// a, b, x, y, l, r, start, select, volume_up, volume_down, or none to take
// the key or pad button away. Each line changes what one key or pad button
// does; the rest keep their defaults. Names are not case-sensitive; "#"
// starts a comment. A byte-order mark at the start is skipped. A file with
// any malformed line is not used at all.
//
// On the console, joystick 0's buttons are the console's own numbers and
// there is neither keyboard nor file.
#pragma once
#include <string>
#include <vector>

constexpr int NO_BUTTON = -1;
constexpr int MAX_PAD_BUTTONS = 32;
// Of SDL's axis range of -32768 to 32767: a stick nearer the centre is still.
constexpr int STICK_DEAD_ZONE = 8000;

// Back to the built-in bindings (README's table of keys, a common pad).
void controlsUseDefaults();

// The console button that a key (an SDLKey), a pad button, the pad's hat
// (SDL_HAT_* bits) or its left stick (SDL's axis values) stands for, or
// NO_BUTTON. A hat or a stick gives one of the eight direction buttons.
int controlsButtonOfKey(int key);
int controlsButtonOfPadButton(int padButton);
int controlsDirectionOfHat(int hat);
int controlsDirectionOfStick(int x, int y);

// A pad as a web browser reads it, in the browser's standard layout: the
// face buttons 0 to 3, the shoulders 4 and 5, the triggers 6 and 7, Back 8,
// Start 9, the sticks' presses 10 and 11, the cross 12 to 15 (up, down,
// left, right). The console button of one of its buttons as a common pad
// maps it on a desktop, or NO_BUTTON; its cross gives one of the eight
// directions, as a hat does.
constexpr int STANDARD_PAD_BUTTONS = 17;
int controlsButtonOfStandardPadButton(int index);
int controlsDirectionOfStandardCross(bool up, bool down, bool left, bool right);

// Applies a controls file's text over the defaults. When a line is
// malformed, nothing is applied and `problems` holds one message a bad line,
// "FILE line N: ...".
bool controlsApply(const std::string& text, const std::string& fileName, std::vector<std::string>& problems);

// Where the player's controls file is.
std::string controlsFilePath();

// The defaults, then the player's file if there is one. A file that cannot
// be used is named on standard error with its faults (control bytes shown
// as \xNN), and the defaults stay.
void controlsLoad();

// The names the file uses, for messages and help texts, and the button of
// such a name (NO_BUTTON for "none" and for a name no button has).
const char* controlsButtonName(int button);
int controlsButtonOfName(const std::string& name);
