/*
 * Checks how keys and a pad's buttons, hat and stick become the console's buttons, on three
 * levels: the lookup functions by themselves, the text of a controls file applied over the
 * defaults, and SDL events read a frame at a time. The bindings are shared by the whole process,
 * so tests call controlsUseDefaults before they rely on them and again after changing them. The
 * file tests also redirect XDG_CONFIG_HOME and restore it. The event tests push into SDL's queue,
 * call platformReadButtons, and then look at the presses and held buttons of that frame.
 */
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/buttons.h"
#include "platform/controls.h"
#include "tests/support/test_support.h"

namespace {

// One row of an expectation table. The input is an SDL key, a pad button number or a hat position,
// depending on the table, and NO_BUTTON as the button means the input gives nothing.
struct Binding {
    int input;
    int button;
};

TEST(Controls, DefaultKeysAreTheTableOfTheReadme) {
    controlsUseDefaults();
    // The rows with -1 and SDLK_LAST lie just outside SDL's key range: the lookup has to answer
    // NO_BUTTON for them instead of reading past its table.
    const Binding keys[] = {
        {SDLK_UP, BUTTON_UP},           {SDLK_KP7, BUTTON_UP_LEFT},      {SDLK_LEFT, BUTTON_LEFT},
        {SDLK_KP1, BUTTON_DOWN_LEFT},   {SDLK_DOWN, BUTTON_DOWN},        {SDLK_KP3, BUTTON_DOWN_RIGHT},
        {SDLK_RIGHT, BUTTON_RIGHT},     {SDLK_KP9, BUTTON_UP_RIGHT},     {SDLK_RETURN, BUTTON_START},
        {SDLK_p, BUTTON_START},         {SDLK_ESCAPE, BUTTON_SELECT},    {SDLK_BACKSPACE, BUTTON_SELECT},
        {SDLK_q, BUTTON_L},             {SDLK_e, BUTTON_R},              {SDLK_SPACE, BUTTON_A},
        {SDLK_a, BUTTON_A},             {SDLK_b, BUTTON_B},              {SDLK_x, BUTTON_X},
        {SDLK_y, BUTTON_Y},             {SDLK_PLUS, BUTTON_VOLUME_UP},   {SDLK_MINUS, BUTTON_VOLUME_DOWN},
        {SDLK_F12, NO_BUTTON},          {SDLK_z, NO_BUTTON},             {-1, NO_BUTTON},
        {SDLK_LAST, NO_BUTTON},         {SDLK_TAB, BUTTON_R},
    };
    for (const Binding& key : keys) EXPECT_EQ(controlsButtonOfKey(key.input), key.button) << "key " << key.input;
}

TEST(Controls, ACommonPadHasItsFaceButtonsFirstAndStartSelectWhereMostPadsPutThem) {
    controlsUseDefaults();
    // Pads differ in where they put Select and Start, so 6 and 8 both give Select, and 7 and 9
    // both give Start. The last two rows are the numbers just below and just above the valid
    // range.
    const Binding pad[] = {
        {0, BUTTON_A},      {1, BUTTON_B},     {2, BUTTON_X},      {3, BUTTON_Y},
        {4, BUTTON_L},      {5, BUTTON_R},     {6, BUTTON_SELECT}, {7, BUTTON_START},
        {8, BUTTON_SELECT}, {9, BUTTON_START}, {10, NO_BUTTON},    {12, NO_BUTTON},
        {-1, NO_BUTTON},    {MAX_PAD_BUTTONS, NO_BUTTON},
    };
    for (const Binding& b : pad) EXPECT_EQ(controlsButtonOfPadButton(b.input), b.button) << "pad button " << b.input;
}

TEST(Controls, TheHatGivesOneOfEightDirections) {
    // Hat positions are bit masks, a diagonal being two bits set together. Up with down is a mask
    // that names no direction, so it must give no button.
    const Binding hat[] = {
        {SDL_HAT_CENTERED, NO_BUTTON},        {SDL_HAT_UP, BUTTON_UP},
        {SDL_HAT_RIGHTUP, BUTTON_UP_RIGHT},   {SDL_HAT_RIGHT, BUTTON_RIGHT},
        {SDL_HAT_RIGHTDOWN, BUTTON_DOWN_RIGHT}, {SDL_HAT_DOWN, BUTTON_DOWN},
        {SDL_HAT_LEFTDOWN, BUTTON_DOWN_LEFT}, {SDL_HAT_LEFT, BUTTON_LEFT},
        {SDL_HAT_LEFTUP, BUTTON_UP_LEFT},     {SDL_HAT_UP | SDL_HAT_DOWN, NO_BUTTON},
    };
    for (const Binding& h : hat) EXPECT_EQ(controlsDirectionOfHat(h.input), h.button) << "hat " << h.input;
}

TEST(Controls, TheStickHasADeadZoneAndEightSectors) {
    // The sectors are 45 degrees wide and centred on the axes, so the border lies at 22.5 degrees,
    // a slope of about 0.414: 12000/30000 is 0.400 and stays on the axis, 13000/30000 is 0.433 and
    // becomes a diagonal. The dead zone goes by distance from the centre, not by axis. In the
    // corner at -32768, -32768 the squares add up to 2^31, one more than a signed 32-bit integer
    // holds.
    const struct {
        int x, y, button;
    } stick[] = {
        {0, 0, NO_BUTTON},
        {STICK_DEAD_ZONE - 1, 0, NO_BUTTON},
        {5000, -5000, NO_BUTTON},  // about 7071 from the centre
        {STICK_DEAD_ZONE, 0, BUTTON_RIGHT},
        {-32768, 0, BUTTON_LEFT},
        {0, -32768, BUTTON_UP},  // SDL's y grows downward
        {0, 32767, BUTTON_DOWN},
        {30000, 12000, BUTTON_RIGHT},  // 21.8 degrees below the axis: still along it
        {30000, 13000, BUTTON_DOWN_RIGHT},  // 23.4 degrees: a diagonal
        {-20000, -20000, BUTTON_UP_LEFT},
        {20000, -20000, BUTTON_UP_RIGHT},
        {-20000, 20000, BUTTON_DOWN_LEFT},
        {-32768, -32768, BUTTON_UP_LEFT},
        {12000, 30000, BUTTON_DOWN},
    };
    for (const auto& s : stick)
        EXPECT_EQ(controlsDirectionOfStick(s.x, s.y), s.button) << "stick at " << s.x << ", " << s.y;
}

TEST(Controls, AFileChangesOnlyWhatItNames) {
    controlsUseDefaults();
    std::vector<std::string> problems;
    // One file with the variations the parser must accept: CRLF and LF endings, an empty line,
    // upper and lower case, leading spaces, a comment after a binding, and a last line without a
    // newline.
    const std::string file =
        "# my keys\r\n"
        "key J a\r\n"
        "\r\n"
        "KEY space none   # Space no longer jumps\n"
        "  pad 11 Start\n"
        "pad 0 b\n"
        "key kp5 up_left\n"
        "key f11 volume_up\n"
        "key 1 select";
    EXPECT_TRUE(controlsApply(file, "controls", problems));
    EXPECT_TRUE(problems.empty());
    const Binding keys[] = {
        {SDLK_j, BUTTON_A},   {SDLK_SPACE, NO_BUTTON}, {SDLK_a, BUTTON_A},         {SDLK_KP5, BUTTON_UP_LEFT},
        {SDLK_1, BUTTON_SELECT}, {SDLK_F11, BUTTON_VOLUME_UP}, {SDLK_RETURN, BUTTON_START},
    };
    for (const Binding& key : keys) EXPECT_EQ(controlsButtonOfKey(key.input), key.button) << "key " << key.input;
    EXPECT_EQ(controlsButtonOfPadButton(11), BUTTON_START);
    EXPECT_EQ(controlsButtonOfPadButton(0), BUTTON_B);
    // Binding pad button 0 to B does not take B away from pad button 1: several inputs may share a
    // button.
    EXPECT_EQ(controlsButtonOfPadButton(1), BUTTON_B);
    controlsUseDefaults();
    EXPECT_EQ(controlsButtonOfKey(SDLK_SPACE), BUTTON_A);
}

// Some editors start a UTF-8 file with a byte-order mark: it is no word of
// the first line. Anywhere else it is.
TEST(Controls, AByteOrderMarkAtTheStartIsSkipped) {
    controlsUseDefaults();
    std::vector<std::string> problems;
    EXPECT_TRUE(controlsApply("\xEF\xBB\xBFkey j b\n", "controls", problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(controlsButtonOfKey(SDLK_j), BUTTON_B);
    // Here the mark sticks to the word "key" of the second line, which then is neither "key" nor
    // "pad". The k after \xBF also ends the hex escape; a digit or a letter from a to f there
    // would be read as part of it.
    EXPECT_FALSE(controlsApply("key j a\n\xEF\xBB\xBFkey k a\n", "controls", problems));
    EXPECT_EQ(problems.size(), 1u);
    controlsUseDefaults();
}

TEST(Controls, AMalformedFileIsNamedLineByLineAndChangesNothing) {
    controlsUseDefaults();
    const struct {
        const char* line;
        const char* message;
    } bad[] = {
        {"key j jump", "unknown button \"jump\""},
        {"key f12 a", "unknown key \"f12\""},
        {"key leftarrow a", "unknown key \"leftarrow\""},
        {"pad 32 a", "pad button \"32\" is not a number from 0 to 31"},
        {"pad -1 a", "pad button \"-1\" is not a number from 0 to 31"},
        {"pad one a", "pad button \"one\" is not a number from 0 to 31"},
        {"key j", "expected \"key NAME BUTTON\" or \"pad NUMBER BUTTON\""},
        {"key j a b", "expected \"key NAME BUTTON\" or \"pad NUMBER BUTTON\""},
        {"mouse 1 a", "expected \"key NAME BUTTON\" or \"pad NUMBER BUTTON\""},
    };
    for (const auto& b : bad) {
        std::vector<std::string> problems;
        // The bad line stands third, after a good line and a comment, so the reported number shows
        // that comment lines are counted. A good line follows it as well, to show that neither
        // side of the fault takes effect.
        std::string file = std::string("key j a\n# fine so far\n") + b.line + "\npad 0 y\n";
        EXPECT_FALSE(controlsApply(file, "/home/u/.config/brakkal2/controls", problems)) << b.line;
        ASSERT_EQ(problems.size(), 1u) << b.line;
        EXPECT_EQ(problems[0], std::string("/home/u/.config/brakkal2/controls line 3: ") + b.message);
        EXPECT_EQ(controlsButtonOfKey(SDLK_j), NO_BUTTON) << "the good lines of a bad file count neither";
        EXPECT_EQ(controlsButtonOfPadButton(0), BUTTON_A);
    }
    std::vector<std::string> problems;
    EXPECT_FALSE(controlsApply("key j jump\nkey k a\npad x a\n", "c", problems));
    EXPECT_EQ(problems.size(), 2u) << "every bad line is named";
}

// The player's file, found through the environment, and what the game
// says about one it cannot use.
class ControlsFile : public ::testing::Test {
protected:
    ScratchDir dir;
    // Empty also stands for a variable that was not set, and TearDown then unsets it.
    std::string previousXdg;

    void SetUp() override {
        const char* xdg = getenv("XDG_CONFIG_HOME");
        previousXdg = xdg ? xdg : "";
        setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    }
    // The environment and the bindings outlive the fixture, so both are put back for the tests
    // that follow.
    void TearDown() override {
        if (previousXdg.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", previousXdg.c_str(), 1);
        controlsUseDefaults();
    }
    // Loads the controls and returns what was written to stderr meanwhile. An empty string means
    // that the load had nothing to complain about.
    std::string loadAndCaptureWarnings() {
        testing::internal::CaptureStderr();
        controlsLoad();
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(ControlsFile, LivesInTheConfigDirectory) {
    EXPECT_EQ(controlsFilePath(), dir.file("brakkal2/controls"));
    // The test may change the variable freely, since TearDown restores the value saved in SetUp.
    unsetenv("XDG_CONFIG_HOME");
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    EXPECT_EQ(controlsFilePath(), home + "/.config/brakkal2/controls");
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    EXPECT_EQ(controlsFilePath(), home + "/.config/brakkal2/controls") << "a relative XDG directory is ignored";
}

TEST_F(ControlsFile, NoFileIsNoFault) {
    EXPECT_EQ(loadAndCaptureWarnings(), "");
    EXPECT_EQ(controlsButtonOfKey(SDLK_SPACE), BUTTON_A);
}

TEST_F(ControlsFile, AGoodFileTakesEffect) {
    dir.write("brakkal2/controls", "key j a\npad 3 start\n");
    EXPECT_EQ(loadAndCaptureWarnings(), "");
    EXPECT_EQ(controlsButtonOfKey(SDLK_j), BUTTON_A);
    EXPECT_EQ(controlsButtonOfPadButton(3), BUTTON_START);
}

TEST_F(ControlsFile, ABadFileIsReportedAndTheDefaultsStay) {
    // The first line is good by itself. That J stays unbound below shows that loading, too, takes
    // a file whole or not at all.
    dir.write("brakkal2/controls", "key j a\nkey k jmp\n");
    std::string warnings = loadAndCaptureWarnings();
    EXPECT_NE(warnings.find(dir.file("brakkal2/controls") + " line 2: unknown button \"jmp\""), std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("using the default controls"), std::string::npos) << warnings;
    EXPECT_EQ(controlsButtonOfKey(SDLK_j), NO_BUTTON);
}

TEST_F(ControlsFile, WhatIsNoFileIsReportedWithoutWaiting) {
    dir.makeDir("brakkal2");
    // A plain open of a FIFO for reading waits until someone opens it for writing. Nobody does
    // here, so a loader that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(dir.file("brakkal2/controls").c_str(), 0600), 0);
    std::string warnings = loadAndCaptureWarnings();
    EXPECT_NE(warnings.find("is not a regular file"), std::string::npos) << warnings;

    // The FIFO has to go before the next write, which would otherwise open it and wait for a
    // reader.
    unlink(dir.file("brakkal2/controls").c_str());
    // 70000 number signs make one long comment, valid as text, so the size limit alone can turn
    // this file down.
    dir.write("brakkal2/controls", std::string(70000, '#'));
    warnings = loadAndCaptureWarnings();
    EXPECT_NE(warnings.find("is larger than 65536 bytes"), std::string::npos) << warnings;
    EXPECT_EQ(controlsButtonOfKey(SDLK_SPACE), BUTTON_A);
}

// The pad's events in the order they come, through the real reading of a
// frame: each new direction of the hat or the stick is a press.
TEST(PadEvents, ButtonsHatAndStickBecomePressesAndHeldDirections) {
    DummyScreen display;
    controlsUseDefaults();
    // SDL_PushEvent copies the event, so the caller can go on reusing its own. A failed ASSERT
    // leaves just this lambda, not the test.
    auto push = [](SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 0); };
    SDL_Event event = {};
    event.type = SDL_JOYBUTTONDOWN;
    event.jbutton.which = 0;
    event.jbutton.button = 9;
    push(event);
    // SDL_Event is a union: clearing it keeps the button's fields from showing up as hat or axis
    // values.
    event = {};
    event.type = SDL_JOYHATMOTION;
    event.jhat.value = SDL_HAT_LEFTUP;
    push(event);
    event.jhat.value = SDL_HAT_LEFTUP;  // the same position again: no new press
    push(event);
    event = {};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.axis = 1;
    event.jaxis.value = 30000;
    push(event);
    // Further out but still straight down, so the direction is unchanged and this is no second
    // press.
    event.jaxis.value = 31000;
    push(event);
    event = {};
    event.type = SDL_JOYBUTTONDOWN;
    event.jbutton.which = 1;  // another pad's button is not the console's
    event.jbutton.button = 0;
    push(event);

    platformReadButtons();
    const ButtonFrame& frame = platformButtons();
    // Six events make three presses: the repeated hat position, the second stick value and the
    // other pad's button add nothing.
    ASSERT_EQ(frame.pressCount, 3);
    EXPECT_EQ(frame.presses[0], BUTTON_START);
    EXPECT_EQ(frame.presses[1], BUTTON_UP_LEFT);
    EXPECT_EQ(frame.presses[2], BUTTON_DOWN);
    // Hat and stick are held side by side: the later direction of the stick does not release that
    // of the hat.
    EXPECT_TRUE(platformButtonHeld(BUTTON_UP_LEFT));
    EXPECT_TRUE(platformButtonHeld(BUTTON_DOWN));

    // Going back to the centre must end the hold without counting as a press.
    event = {};
    event.type = SDL_JOYHATMOTION;
    event.jhat.value = SDL_HAT_CENTERED;
    push(event);
    event = {};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.axis = 1;
    event.jaxis.value = 2000;  // back inside the dead zone
    push(event);
    platformReadButtons();
    EXPECT_EQ(platformButtons().pressCount, 0);
    EXPECT_FALSE(platformButtonHeld(BUTTON_UP_LEFT));
    EXPECT_FALSE(platformButtonHeld(BUTTON_DOWN));
}

// Players often let go of Alt before Enter, and the mode change may leave
// SDL's key state behind: the Return of Alt+Enter is no Start until Return is
// pressed anew.
TEST(KeyEvents, ReturnOfAltEnterIsNoStartUntilReleased) {
    DummyScreen display;
    controlsUseDefaults();
    platformCloseButtons();
    ASSERT_TRUE(platformOpenButtons());
    // This is SDL's own array, not a copy. A pushed event does not change it, so the lambda below
    // writes the key's state there as well to keep the two in step.
    Uint8* keys = SDL_GetKeyState(nullptr);
    auto key = [&](Uint8 type, SDLMod mod) {
        SDL_Event event = {};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_RETURN;
        event.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        keys[SDLK_RETURN] = event.key.state;
    };

    key(SDL_KEYDOWN, KMOD_LALT);
    platformReadButtons();
    EXPECT_TRUE(platformWindowEvents().toggleFullscreen);
    EXPECT_EQ(platformButtons().pressCount, 0);
    EXPECT_FALSE(platformButtonHeld(BUTTON_START));

    // No event is queued for this read: Return is simply still down in the key state, now without
    // Alt, and that must not turn into a held Start.
    SDL_SetModState(KMOD_NONE);  // Alt let go, Return still down
    platformReadButtons();
    EXPECT_FALSE(platformButtonHeld(BUTTON_START));

    key(SDL_KEYUP, KMOD_NONE);
    // Overwrites the released state that the lambda has just stored, so the event says up while
    // the array says down.
    keys[SDLK_RETURN] = SDL_PRESSED;  // a key state read back after the switch
    platformReadButtons();
    EXPECT_FALSE(platformButtonHeld(BUTTON_START));

    // This time event and key state agree that Return is up. The release gets a read of its own,
    // so the press after it is a new one and counts as Start.
    key(SDL_KEYUP, KMOD_NONE);
    platformReadButtons();
    key(SDL_KEYDOWN, KMOD_NONE);
    platformReadButtons();
    // The request to switch belongs to the read that saw Alt+Enter and must not linger into this
    // one.
    EXPECT_FALSE(platformWindowEvents().toggleFullscreen);
    ASSERT_EQ(platformButtons().pressCount, 1);
    EXPECT_EQ(platformButtons().presses[0], BUTTON_START);
    EXPECT_TRUE(platformButtonHeld(BUTTON_START));
    // Return is let go and read once more, so that SDL's key array is not left with the key down.
    key(SDL_KEYUP, KMOD_NONE);
    platformReadButtons();
    platformCloseButtons();
}

}  // namespace
