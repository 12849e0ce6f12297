/*
 * Translates keys, joystick buttons, hats, sticks and standard pads into the console's button
 * numbers. One shared table, bindings, holds the choices for keys and joystick buttons; static
 * initialisation fills it with defaults, and controlsLoad resets it and, off the console, lays the
 * player's file over it. controlsApply works on a copy and commits it only when no problem is
 * listed, so a bad file changes nothing. Hats, sticks and standard pads follow fixed rules that
 * the file cannot alter.
 */
#include "platform/controls.h"

#include <SDL/SDL_joystick.h>
#include <SDL/SDL_keysym.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/buttons.h"
#include "platform/regular_file.h"
#include "platform/shown_bytes.h"

static const size_t CONTROLS_FILE_LIMIT = 64 * 1024;

// Indexed by SDL key number and by joystick button number; a cell holds a Button or NO_BUTTON.
// Cells of one byte are what lets setDefaults fill the arrays with memset.
struct Bindings {
    signed char keys[SDLK_LAST];
    signed char pad[MAX_PAD_BUTTONS];
};

static Bindings bindings;

// Indexed by Button, so the order must follow that enum. The names stay in lower case because
// applyLine lowers a word before comparing it.
static const char* const buttonNames[BUTTON_COUNT] = {
    "up",    "up_left", "left",  "down_left", "down", "down_right", "right", "up_right", "start",
    "select", "l",      "r",     "a",         "b",    "x",          "y",     "volume_up", "volume_down",
};

struct KeyName {
    const char* name;
    int key;
};

static const KeyName keyNames[] = {
    {"space", SDLK_SPACE},        {"return", SDLK_RETURN},       {"escape", SDLK_ESCAPE},
    {"backspace", SDLK_BACKSPACE}, {"tab", SDLK_TAB},            {"up", SDLK_UP},
    {"down", SDLK_DOWN},          {"left", SDLK_LEFT},           {"right", SDLK_RIGHT},
    {"insert", SDLK_INSERT},      {"delete", SDLK_DELETE},       {"home", SDLK_HOME},
    {"end", SDLK_END},            {"pageup", SDLK_PAGEUP},       {"pagedown", SDLK_PAGEDOWN},
    {"lshift", SDLK_LSHIFT},      {"rshift", SDLK_RSHIFT},       {"lctrl", SDLK_LCTRL},
    {"rctrl", SDLK_RCTRL},        {"lalt", SDLK_LALT},           {"ralt", SDLK_RALT},
    {"plus", SDLK_PLUS},          {"minus", SDLK_MINUS},         {"equals", SDLK_EQUALS},
    {"comma", SDLK_COMMA},        {"period", SDLK_PERIOD},       {"slash", SDLK_SLASH},
    {"backslash", SDLK_BACKSLASH}, {"semicolon", SDLK_SEMICOLON}, {"quote", SDLK_QUOTE},
    {"backquote", SDLK_BACKQUOTE}, {"leftbracket", SDLK_LEFTBRACKET}, {"rightbracket", SDLK_RIGHTBRACKET},
    {"kp_enter", SDLK_KP_ENTER},  {"kp_plus", SDLK_KP_PLUS},     {"kp_minus", SDLK_KP_MINUS},
    {"kp_multiply", SDLK_KP_MULTIPLY}, {"kp_divide", SDLK_KP_DIVIDE}, {"kp_period", SDLK_KP_PERIOD},
};

// Letters, digits, keypad digits and F1-F11 go by their plain names; F12
// saves screenshots and is not for the game.
static int keyOfName(const std::string& name) {
    // SDL numbers the letters, the digits, the keypad digits and the function keys in unbroken
    // runs, so an offset from the first of a run finds the key.
    if (name.size() == 1 && islower(static_cast<unsigned char>(name[0]))) return SDLK_a + (name[0] - 'a');
    if (name.size() == 1 && isdigit(static_cast<unsigned char>(name[0]))) return SDLK_0 + (name[0] - '0');
    if (name.size() == 3 && name.compare(0, 2, "kp") == 0 && isdigit(static_cast<unsigned char>(name[2])))
        return SDLK_KP0 + (name[2] - '0');
    // At most two digits reach atoi. "f11" gives SDLK_F1 + 10, while "f0" and "f12" fail the range
    // test, match nothing in the table and end as -1.
    if (name.size() >= 2 && name[0] == 'f' && name.find_first_not_of("0123456789", 1) == std::string::npos &&
        name.size() <= 3) {
        int number = atoi(name.c_str() + 1);
        if (number >= 1 && number <= 11) return SDLK_F1 + number - 1;
    }
    for (const KeyName& known : keyNames)
        if (name == known.name) return known.key;
    return -1;
}

// Both arrays are cleared first, so whatever is not listed below has no button, and bindings from
// an earlier load do not survive.
static void setDefaults(Bindings& b) {
    memset(b.keys, NO_BUTTON, sizeof b.keys);
    memset(b.pad, NO_BUTTON, sizeof b.pad);
#ifdef BRAKKAL2_CONSOLE
    // Joystick 0 is the console itself: its numbers are the buttons'.
    for (int button = 0; button < BUTTON_COUNT; button++) b.pad[button] = static_cast<signed char>(button);
#else
    // Several keys may share one button, but a key has a single cell: if it were listed twice, the
    // later entry would win.
    const struct {
        int key;
        int button;
    } keys[] = {
        {SDLK_UP, BUTTON_UP},         {SDLK_KP8, BUTTON_UP},          {SDLK_KP7, BUTTON_UP_LEFT},
        {SDLK_LEFT, BUTTON_LEFT},     {SDLK_KP4, BUTTON_LEFT},        {SDLK_KP1, BUTTON_DOWN_LEFT},
        {SDLK_DOWN, BUTTON_DOWN},     {SDLK_KP2, BUTTON_DOWN},        {SDLK_KP3, BUTTON_DOWN_RIGHT},
        {SDLK_RIGHT, BUTTON_RIGHT},   {SDLK_KP6, BUTTON_RIGHT},       {SDLK_KP9, BUTTON_UP_RIGHT},
        {SDLK_RETURN, BUTTON_START},  {SDLK_KP_ENTER, BUTTON_START},  {SDLK_p, BUTTON_START},
        {SDLK_ESCAPE, BUTTON_SELECT}, {SDLK_BACKSPACE, BUTTON_SELECT}, {SDLK_q, BUTTON_L},
        {SDLK_e, BUTTON_R},           {SDLK_TAB, BUTTON_R},           {SDLK_SPACE, BUTTON_A},
        {SDLK_a, BUTTON_A},
        {SDLK_b, BUTTON_B},           {SDLK_x, BUTTON_X},             {SDLK_y, BUTTON_Y},
        {SDLK_PLUS, BUTTON_VOLUME_UP}, {SDLK_EQUALS, BUTTON_VOLUME_UP}, {SDLK_KP_PLUS, BUTTON_VOLUME_UP},
        {SDLK_MINUS, BUTTON_VOLUME_DOWN}, {SDLK_KP_MINUS, BUTTON_VOLUME_DOWN},
    };
    for (const auto& binding : keys) b.keys[binding.key] = static_cast<signed char>(binding.button);
    // A common pad: the four face buttons first, then the shoulders; Back
    // and Start of XInput-style pads (6, 7), Select and Start of most others
    // (8, 9).
    const int pad[] = {BUTTON_A, BUTTON_B, BUTTON_X,      BUTTON_Y,     BUTTON_L,
                       BUTTON_R, BUTTON_SELECT, BUTTON_START, BUTTON_SELECT, BUTTON_START};
    for (int i = 0; i < int(sizeof pad / sizeof pad[0]); i++) b.pad[i] = static_cast<signed char>(pad[i]);
#endif
}

void controlsUseDefaults() { setDefaults(bindings); }

// Runs before main, so lookups work even if controlsLoad has not been called. A merely zeroed
// table would read as BUTTON_UP, number 0, for every key.
static struct DefaultsAtStart {
    DefaultsAtStart() { controlsUseDefaults(); }
} defaultsAtStart;

int controlsButtonOfKey(int key) {
    if (key < 0 || key >= SDLK_LAST) return NO_BUTTON;
    return bindings.keys[key];
}

int controlsButtonOfPadButton(int padButton) {
    if (padButton < 0 || padButton >= MAX_PAD_BUTTONS) return NO_BUTTON;
    return bindings.pad[padButton];
}

int controlsDirectionOfHat(int hat) {
    switch (hat) {
    case SDL_HAT_UP: return BUTTON_UP;
    case SDL_HAT_RIGHTUP: return BUTTON_UP_RIGHT;
    case SDL_HAT_RIGHT: return BUTTON_RIGHT;
    case SDL_HAT_RIGHTDOWN: return BUTTON_DOWN_RIGHT;
    case SDL_HAT_DOWN: return BUTTON_DOWN;
    case SDL_HAT_LEFTDOWN: return BUTTON_DOWN_LEFT;
    case SDL_HAT_LEFT: return BUTTON_LEFT;
    case SDL_HAT_LEFTUP: return BUTTON_UP_LEFT;
    // The centred hat lands here, and so do contradictory masks such as up with down.
    default: return NO_BUTTON;
    }
}

int controlsButtonOfStandardPadButton(int index) {
    // The triggers and the sticks' presses stay free, as the page's pad
    // always left them: a trigger pulled by a resting finger must not
    // leave a game as Select would.
    static const signed char standard[STANDARD_PAD_BUTTONS] = {
        BUTTON_A,      BUTTON_B,     BUTTON_X,  BUTTON_Y,  BUTTON_L,  BUTTON_R,  NO_BUTTON, NO_BUTTON, BUTTON_SELECT,
        BUTTON_START, NO_BUTTON,    NO_BUTTON, NO_BUTTON, NO_BUTTON, NO_BUTTON, NO_BUTTON, NO_BUTTON,
    };
    if (index < 0 || index >= STANDARD_PAD_BUTTONS) return NO_BUTTON;
    return standard[index];
}

int controlsDirectionOfStandardCross(bool up, bool down, bool left, bool right) {
    // Builds an SDL hat mask so that both kinds of cross share one rule: up and right give 1 | 2 =
    // 3, which is SDL_HAT_RIGHTUP, while left and right together match no case and give NO_BUTTON.
    int hat = (up ? SDL_HAT_UP : 0) | (down ? SDL_HAT_DOWN : 0) | (left ? SDL_HAT_LEFT : 0) | (right ? SDL_HAT_RIGHT : 0);
    return controlsDirectionOfHat(hat);
}

// Eight sectors of 45 degrees: a stick within 22.5 degrees of an axis points
// along it (tan 22.5° is about 53/128).
int controlsDirectionOfStick(int x, int y) {
    // 64 bits: a full diagonal's squared length overflows a 32-bit long.
    int64_t ax = std::abs(int64_t(x)), ay = std::abs(int64_t(y));
    // Comparing squares avoids a root. A stick exactly at the dead zone's edge already counts as
    // pushed.
    if (ax * ax + ay * ay < int64_t(STICK_DEAD_ZONE) * STICK_DEAD_ZONE) return NO_BUTTON;
    bool left = x < 0, up = y < 0;  // SDL's y grows downward
    // With x = 10000 and y = 4000 this compares 512000 with 530000 and answers right; with y =
    // 4200 it is 537600, both axis tests fail, and the answer is down-right.
    if (ay * 128 < ax * 53) return left ? BUTTON_LEFT : BUTTON_RIGHT;
    if (ax * 128 < ay * 53) return up ? BUTTON_UP : BUTTON_DOWN;
    if (up) return left ? BUTTON_UP_LEFT : BUTTON_UP_RIGHT;
    return left ? BUTTON_DOWN_LEFT : BUTTON_DOWN_RIGHT;
}

const char* controlsButtonName(int button) {
    if (button < 0 || button >= BUTTON_COUNT) return "none";
    return buttonNames[button];
}

// Three outcomes: a button, NO_BUTTON for the word "none", or BUTTON_COUNT for an unknown word.
// The last must stay distinct, so that applyLine can tell a deliberate unbinding from a typing
// error.
static int buttonOfName(const std::string& name) {
    if (name == "none") return NO_BUTTON;
    for (int button = 0; button < BUTTON_COUNT; button++)
        if (name == buttonNames[button]) return button;
    return BUTTON_COUNT;  // not a name
}

// Here an unknown name and "none" give the same result, and the name must already be in lower
// case.
int controlsButtonOfName(const std::string& name) {
    int button = buttonOfName(name);
    return button == BUTTON_COUNT ? NO_BUTTON : button;
}

static std::string lowered(std::string text) {
    // The cast matters: tolower is undefined for negative values other than EOF, which bytes above
    // 127 are where char is signed.
    for (char& c : text) c = char(tolower(static_cast<unsigned char>(c)));
    return text;
}

// The words of a line before its comment, split at white space. (No
// string streams: they would bring the C++ library's whole locale machinery
// into the browser's download.)
static std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    // Without a '#', find returns npos and substr takes the whole line.
    std::string text = line.substr(0, line.find('#'));
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isspace(static_cast<unsigned char>(text[at]))) at++;
        size_t end = at;
        while (end < text.size() && !isspace(static_cast<unsigned char>(text[end]))) end++;
        // White space at the end of the line leaves end equal to at; the test keeps that from
        // adding an empty word.
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// One line's binding; an empty text when it is good.
static std::string applyLine(const std::string& line, Bindings& b) {
    std::vector<std::string> words = wordsOf(line);
    // Blank lines and lines holding only a comment are good and bind nothing.
    if (words.empty()) return "";
    if (words.size() != 3) return "expected \"key NAME BUTTON\" or \"pad NUMBER BUTTON\"";
    std::string kind = lowered(words[0]), input = words[1], name = words[2];
    // The button is checked before the input, so a line with both wrong reports only the button.
    int button = buttonOfName(lowered(name));
    if (button == BUTTON_COUNT) return "unknown button \"" + name + "\"";
    if (kind == "key") {
        int key = keyOfName(lowered(input));
        if (key < 0) return "unknown key \"" + input + "\"";
        // A later line for the same key replaces an earlier one, and "none" takes the key's
        // default away.
        b.keys[key] = static_cast<signed char>(button);
        return "";
    }
    if (kind == "pad") {
        // Digits only and at most two of them, so atoi cannot overflow: "07" is 7, while "-1" and
        // "100" become -1 and are refused below.
        bool number = !input.empty() && input.size() <= 2 && input.find_first_not_of("0123456789") == std::string::npos;
        int padButton = number ? atoi(input.c_str()) : -1;
        if (padButton < 0 || padButton >= MAX_PAD_BUTTONS)
            return "pad button \"" + input + "\" is not a number from 0 to " + std::to_string(MAX_PAD_BUTTONS - 1);
        b.pad[padButton] = static_cast<signed char>(button);
        return "";
    }
    return "expected \"key NAME BUTTON\" or \"pad NUMBER BUTTON\"";
}

// The list of problems must arrive empty: an entry already in it blocks the commit even when each
// line here is good.
bool controlsApply(const std::string& text, const std::string& fileName, std::vector<std::string>& problems) {
    // Starting from the present bindings means the text only changes what it names; other keys and
    // pad buttons keep their buttons.
    Bindings changed = bindings;
    // Some editors begin a UTF-8 file with a byte-order mark; it is no word.
    static const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
    size_t start = text.compare(0, 3, BYTE_ORDER_MARK) == 0 ? 3 : 0;
    for (int number = 1; start < text.size(); number++) {
        size_t end = text.find('\n', start);
        // A last line without a line feed ends at the text's end; start then moves past the size
        // and the loop stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string problem = applyLine(line, changed);
        // Reading goes on after a bad line, so one run reports them all. Blank lines are counted
        // too, which keeps the numbers in step with an editor's.
        if (!problem.empty()) problems.push_back(fileName + " line " + std::to_string(number) + ": " + problem);
        start = end + 1;
    }
    if (!problems.empty()) return false;
    bindings = changed;
    return true;
}

std::string controlsFilePath() {
    const char* xdg = getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as an unset or empty one is, and HOME decides
    // instead.
    if (xdg && *xdg == '/') return std::string(xdg) + "/brakkal2/controls";
    const char* home = getenv("HOME");
    // Without HOME the path becomes "/.config/brakkal2/controls".
    return std::string(home && *home ? home : "") + "/.config/brakkal2/controls";
}

#ifndef BRAKKAL2_CONSOLE
// A regular file of a sane size; a missing file is no fault.
static bool readControlsFile(const std::string& path, std::string& text, std::string& problem) {
    FileReadResult read = readRegularFile(path, CONTROLS_FILE_LIMIT, text);
    if (read.result == FileRead::CANNOT_OPEN && read.error != ENOENT)
        problem = "cannot read " + path + ": " + strerror(read.error);
    if (read.result == FileRead::NOT_REGULAR) problem = path + " is not a regular file";
    if (read.result == FileRead::TOO_LARGE)
        problem = path + " is larger than " + std::to_string(CONTROLS_FILE_LIMIT) + " bytes";
    // For a missing file this is false with the problem left empty, which controlsLoad takes as
    // silent use of the defaults.
    return read.result == FileRead::OK;
}

void controlsLoad() {
    // The defaults go in first, since the file is applied on top of them and they must stand when
    // it is missing or refused.
    controlsUseDefaults();
    std::string path = controlsFilePath();
    std::string text, problem;
    std::vector<std::string> problems;
    if (readControlsFile(path, text, problem)) {
        // The result can be ignored: a refusal always leaves an entry in problems, which is what
        // the code below looks at.
        controlsApply(text, path, problems);
    } else if (!problem.empty()) {
        problems.push_back(problem);
    }
    // The file's bytes are repeated safely: a key name could hold a
    // terminal's escape sequence.
    for (const std::string& message : problems)
        fprintf(stderr, "brakkal2: %s\n", platformShownBytes(message).c_str());
    // One bad line is enough for this message, because the good lines of that file were dropped
    // with it.
    if (!problems.empty()) fprintf(stderr, "brakkal2: using the default controls\n");
}
#else
// The console's buttons are its own; it has no controls file.
void controlsLoad() { controlsUseDefaults(); }
#endif
