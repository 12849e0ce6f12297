// The touch controls and the browser's pad as the page hands them in: which
// button a finger or a pad reading stands for, and what the frame's snapshot
// takes from them.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/buttons.h"
#include "platform/controls.h"
#include "platform/handed_buttons.h"
#include "platform/touch.h"
#include "tests/support/test_support.h"

namespace {

// A phone in portrait, in the page's pixels: the picture on top, the cross
// below on the left (radius 60), A and B on the right, Start between.
const float CROSS_X = 80, CROSS_Y = 400, CROSS_RADIUS = 60;

// It clears before it places, so a call in mid-test replaces the layout and lets go of the fingers
// on the old one. The rectangles are x, y, width and height: A covers x 300 to 356 and y 380 to
// 436, which is why the tests touch it at 320, 400.
void layOutPhone() {
    touchClearControls();
    touchPlacePicture(35, 0, 320, 240);
    touchPlaceCross(CROSS_X, CROSS_Y, CROSS_RADIUS);
    touchPlaceButton(BUTTON_A, 300, 380, 56, 56);
    touchPlaceButton(BUTTON_B, 240, 420, 56, 56);
    touchPlaceButton(BUTTON_START, 170, 480, 50, 30);
}

// What the next frame's snapshot takes.
ButtonFrame nextFrame() {
    // The frame starts empty, so what comes back was handed in by fingers or the pad. Taking it
    // also uses up the waiting presses: a second call without new input returns none.
    ButtonFrame frame;
    platformAddHandedButtons(frame);
    return frame;
}

// Only the first pressCount entries count. Their order is kept, so the tests also check which
// press came first.
std::vector<int> pressesOf(const ButtonFrame& frame) {
    return std::vector<int>(frame.presses, frame.presses + frame.pressCount);
}

// The held mask has one bit for each button number. NO_BUTTON has no bit, so callers choose 0u for
// it before they get here.
uint32_t bit(int button) { return 1u << button; }

// The fingers, the layout and the waiting presses live outside the fixture and outlast a test, so
// both ends of a test let go and drain a frame.
class Touch : public ::testing::Test {
protected:
    void SetUp() override {
        handedLetGo();
        layOutPhone();
        nextFrame();  // nothing left from an earlier test
    }
    void TearDown() override {
        handedLetGo();
        touchClearControls();
        nextFrame();
    }
};

// With a radius of 60 the dead zone ends at 15, so 14 gives nothing and 16 points right. Each way
// covers 45 degrees, 22.5 to either side of its axis: 50, 20 lies at 21.8 degrees and stays right,
// while 50, 22 lies at 23.7 and becomes the diagonal.
TEST_F(Touch, AFingerOnTheCrossPointsOneOfEightWaysWithTheSticksDeadZone) {
    const struct {
        float dx, dy;
        int button;
        const char* why;
    } cases[] = {
        {0, 0, NO_BUTTON, "the centre"},
        {14, 0, NO_BUTTON, "inside the dead zone, a quarter of the radius"},
        {16, 0, BUTTON_RIGHT, "just past the dead zone"},
        {-50, 0, BUTTON_LEFT, ""},
        {0, -50, BUTTON_UP, "the page's y grows downward"},
        {0, 50, BUTTON_DOWN, ""},
        {40, -40, BUTTON_UP_RIGHT, "a diagonal is its own button"},
        {-40, -40, BUTTON_UP_LEFT, ""},
        {-40, 40, BUTTON_DOWN_LEFT, ""},
        {40, 40, BUTTON_DOWN_RIGHT, ""},
        {50, 20, BUTTON_RIGHT, "21.8 degrees off the axis: still along it"},
        {50, 22, BUTTON_DOWN_RIGHT, "23.7 degrees: the diagonal"},
        {59, 0, BUTTON_RIGHT, "on the rim"},
    };
    for (const auto& c : cases) {
        int pressed = touchFingerDown(1, CROSS_X + c.dx, CROSS_Y + c.dy);
        EXPECT_EQ(pressed, c.button) << c.dx << ", " << c.dy << ": " << c.why;
        EXPECT_EQ(touchButtonsHeld(), c.button == NO_BUTTON ? 0u : bit(c.button)) << c.dx << ", " << c.dy;
        // The same finger number serves every case, so it is lifted here to make the next touch a
        // fresh one.
        touchFingerUp(1);
        EXPECT_EQ(touchButtonsHeld(), 0u);
    }
}

TEST_F(Touch, TheCrossKeepsItsFingerAsItSlidesAndPressesEachNewWay) {
    // Landing in the dead zone presses nothing, yet the cross takes the finger: the moves that
    // follow are read from its centre.
    EXPECT_EQ(touchFingerDown(7, CROSS_X, CROSS_Y), NO_BUTTON);
    EXPECT_EQ(touchFingerMoved(7, CROSS_X + 40, CROSS_Y), BUTTON_RIGHT);
    // 45 across and 3 down is under 4 degrees off the axis, so the way is still right. A move
    // returns a button only when the way changes.
    EXPECT_EQ(touchFingerMoved(7, CROSS_X + 45, CROSS_Y + 3), NO_BUTTON) << "the same way is no new press";
    EXPECT_EQ(touchFingerMoved(7, CROSS_X + 40, CROSS_Y - 40), BUTTON_UP_RIGHT);
    // Far past the rim, and over the B button: still the cross's finger.
    EXPECT_EQ(touchFingerMoved(7, 260, CROSS_Y + 40), BUTTON_DOWN_RIGHT);
    EXPECT_EQ(touchButtonsHeld(), bit(BUTTON_DOWN_RIGHT));
    touchFingerUp(7);
    EXPECT_EQ(touchButtonsHeld(), 0u);
}

TEST_F(Touch, AButtonIsHeldWhileItsFingerStaysAndAnotherButtonTakesASlidingFinger) {
    EXPECT_EQ(touchFingerDown(3, 320, 400), BUTTON_A);
    // 330, 410 is still inside A, so the button stays held without a second press.
    EXPECT_EQ(touchFingerMoved(3, 330, 410), NO_BUTTON);
    EXPECT_EQ(touchButtonsHeld(), bit(BUTTON_A));
    EXPECT_EQ(touchFingerMoved(3, 260, 440), BUTTON_B) << "slid from A onto B";
    EXPECT_EQ(touchButtonsHeld(), bit(BUTTON_B));
    // 200, 300 is below the picture, which ends at y 240, and outside each button. The finger
    // stays known while it holds nothing, so the next move can press A without a new touch.
    EXPECT_EQ(touchFingerMoved(3, 200, 300), NO_BUTTON) << "off every control";
    EXPECT_EQ(touchButtonsHeld(), 0u);
    EXPECT_EQ(touchFingerMoved(3, 320, 400), BUTTON_A) << "and back onto one";
    touchFingerUp(3);
    EXPECT_EQ(touchButtonsHeld(), 0u);
}

TEST_F(Touch, TwoFingersWalkAndJumpAtOnceAndLetGoOneByOne) {
    handedFingerDown(1, CROSS_X + 50, CROSS_Y);
    handedFingerDown(2, 320, 400);
    ButtonFrame frame = nextFrame();
    EXPECT_EQ(frame.held, bit(BUTTON_RIGHT) | bit(BUTTON_A));
    // The presses come in the order in which the fingers landed.
    EXPECT_EQ(pressesOf(frame), (std::vector<int>{BUTTON_RIGHT, BUTTON_A}));
    // Held on: no more presses.
    frame = nextFrame();
    EXPECT_EQ(frame.held, bit(BUTTON_RIGHT) | bit(BUTTON_A));
    EXPECT_EQ(frame.pressCount, 0);
    handedFingerUp(2);
    EXPECT_EQ(nextFrame().held, bit(BUTTON_RIGHT));
    handedFingerUp(1);
    EXPECT_EQ(nextFrame().held, 0u);
}

TEST_F(Touch, ATapOnThePicturePressesAOnceAndHoldsNothing) {
    // 200, 100 lies inside the picture, which spans x 35 to 355 and y 0 to 240.
    handedFingerDown(4, 200, 100);
    ButtonFrame frame = nextFrame();
    EXPECT_EQ(pressesOf(frame), std::vector<int>{BUTTON_A});
    EXPECT_EQ(frame.held, 0u) << "play reads held buttons: the hero does not jump";
    handedFingerMoved(4, 320, 400);
    EXPECT_EQ(nextFrame().held, bit(BUTTON_A)) << "a finger slid onto a drawn button holds it";
    handedFingerUp(4);
    // A tap anywhere else is nothing.
    handedFingerDown(5, 10, 700);
    frame = nextFrame();
    EXPECT_EQ(frame.pressCount, 0);
    EXPECT_EQ(frame.held, 0u);
}

TEST_F(Touch, AQuickTapWithinOneFrameStillPresses) {
    // The press is kept from the moment of touch, while held shows only fingers still down when
    // the frame is taken. A tap that ends before the snapshot therefore gives a press and no held
    // bit.
    handedFingerDown(1, 190, 490);
    handedFingerUp(1);
    ButtonFrame frame = nextFrame();
    EXPECT_EQ(pressesOf(frame), std::vector<int>{BUTTON_START});
    EXPECT_EQ(frame.held, 0u);
}

TEST_F(Touch, ANewLayoutOrALostFocusLetsGoOfEveryFinger) {
    handedFingerDown(1, CROSS_X - 50, CROSS_Y);
    handedFingerDown(2, 320, 400);
    nextFrame();
    layOutPhone();
    EXPECT_EQ(nextFrame().held, 0u);
    // The finger was forgotten with the old layout, so its moves count for nothing until it is put
    // down again.
    handedFingerMoved(1, CROSS_X + 50, CROSS_Y);
    EXPECT_EQ(nextFrame().held, 0u) << "a finger of the old layout moves nothing";
    handedFingerDown(1, CROSS_X - 50, CROSS_Y);
    // Bit 9 is Start on the standard pad. With a finger and the pad both holding something, the
    // next call has to release both sources.
    handedPadReading(1u << 9, 0, 0);
    EXPECT_EQ(nextFrame().held, bit(BUTTON_LEFT) | bit(BUTTON_START));
    handedLetGo();
    EXPECT_EQ(nextFrame().held, 0u);
}

TEST_F(Touch, FingersBeyondTheTenthAndAFingerPutDownTwiceAreHandled) {
    // 200, 700 is on no control, but each of these fingers still takes up a place.
    for (int finger = 0; finger < MAX_FINGERS; finger++) touchFingerDown(100 + finger, 200, 700);
    EXPECT_EQ(touchFingerDown(999, 320, 400), NO_BUTTON) << "no room for an eleventh finger";
    EXPECT_EQ(touchButtonsHeld(), 0u);
    touchFingerUp(100);
    EXPECT_EQ(touchFingerDown(999, 320, 400), BUTTON_A);
    // The browser gives a finger's start again (a lost end): it is one finger.
    EXPECT_EQ(touchFingerDown(999, 260, 440), BUTTON_B);
    EXPECT_EQ(touchButtonsHeld(), bit(BUTTON_B));
}

// The cross, from index 12 on, is no button here, because its directions are worked out together.
// An index below zero or past the end gives NO_BUTTON.
TEST(StandardPad, ButtonsMapAsACommonPadAndTheTriggersStayFree) {
    const struct {
        int index, button;
    } cases[] = {
        {0, BUTTON_A},      {1, BUTTON_B},     {2, BUTTON_X},   {3, BUTTON_Y},   {4, BUTTON_L},
        {5, BUTTON_R},      {6, NO_BUTTON},    {7, NO_BUTTON},  {8, BUTTON_SELECT}, {9, BUTTON_START},
        {10, NO_BUTTON},    {11, NO_BUTTON},   {12, NO_BUTTON}, {16, NO_BUTTON},  {-1, NO_BUTTON},
        {STANDARD_PAD_BUTTONS, NO_BUTTON},
    };
    for (const auto& c : cases) EXPECT_EQ(controlsButtonOfStandardPadButton(c.index), c.button) << c.index;
}

// The arguments are up, down, left and right. Opposite ways cancel out to no direction.
TEST(StandardPad, TheCrossIsAHat) {
    EXPECT_EQ(controlsDirectionOfStandardCross(true, false, false, false), BUTTON_UP);
    EXPECT_EQ(controlsDirectionOfStandardCross(false, true, true, false), BUTTON_DOWN_LEFT);
    EXPECT_EQ(controlsDirectionOfStandardCross(true, false, false, true), BUTTON_UP_RIGHT);
    EXPECT_EQ(controlsDirectionOfStandardCross(false, false, false, false), NO_BUTTON);
    EXPECT_EQ(controlsDirectionOfStandardCross(true, true, false, false), NO_BUTTON) << "no hat points both ways";
}

// It borrows the touch fixture because handedLetGo() clears the pad's state along with the
// fingers.
class HandedPad : public Touch {};

TEST_F(HandedPad, AReadingHoldsAndPressesOnlyWhatIsNew) {
    // Each bit is the pad button's index in the standard layout, not a BUTTON_ number, so these
    // masks must not be compared with bit().
    const uint32_t A = 1u << 0, START = 1u << 9, CROSS_UP = 1u << 12, CROSS_LEFT = 1u << 14, TRIGGER = 1u << 6;
    handedPadReading(A | CROSS_UP | CROSS_LEFT | TRIGGER, 0, 0);
    ButtonFrame frame = nextFrame();
    EXPECT_EQ(frame.held, bit(BUTTON_A) | bit(BUTTON_UP_LEFT)) << "a diagonal of the cross is no Up: the menu stays";
    // The direction is pressed before the buttons, whatever their bit order in the reading.
    EXPECT_EQ(pressesOf(frame), (std::vector<int>{BUTTON_UP_LEFT, BUTTON_A}));
    // A reading is the pad's whole state and is compared with the one before: A is in both, so
    // only Start is a new press, and the cross is let go by being absent.
    handedPadReading(A | START, 0, 0);
    frame = nextFrame();
    EXPECT_EQ(frame.held, bit(BUTTON_A) | bit(BUTTON_START));
    EXPECT_EQ(pressesOf(frame), std::vector<int>{BUTTON_START});
    handedPadReading(0, 0, 0);
    EXPECT_EQ(nextFrame().held, 0u);
}

TEST_F(HandedPad, TheStickHasTheDesktopsDeadZoneAndSectors) {
    const struct {
        float x, y;
        int button;
    } cases[] = {
        {0, 0, NO_BUTTON},
        {0.2f, 0.1f, NO_BUTTON},  // inside the dead zone
        {1, 0, BUTTON_RIGHT},
        {-1, 0, BUTTON_LEFT},
        {0, -1, BUTTON_UP},
        {0.7f, -0.7f, BUTTON_UP_RIGHT},
        {-0.7f, 0.7f, BUTTON_DOWN_LEFT},
        {1.5f, 0, BUTTON_RIGHT},      // past the range some pads report
        {std::nanf(""), 0, NO_BUTTON},  // a broken reading points nowhere
    };
    for (const auto& c : cases) {
        handedPadReading(0, c.x, c.y);
        EXPECT_EQ(nextFrame().held, c.button == NO_BUTTON ? 0u : bit(c.button)) << c.x << ", " << c.y;
        // Centring the stick and draining the frame keeps one case from leaking into the next.
        handedPadReading(0, 0, 0);
        nextFrame();
    }
}

TEST_F(Touch, TheFramesOwnPressesComeFirstAndAFullFrameDropsTheRest) {
    ButtonFrame frame;
    // The frame already holds a press of its own, and the handed ones are appended after it.
    frame.presses[frame.pressCount++] = BUTTON_START;
    handedFingerDown(1, 320, 400);
    platformAddHandedButtons(frame);
    EXPECT_EQ(pressesOf(frame), (std::vector<int>{BUTTON_START, BUTTON_A}));

    // Each tap adds one press, four more than a frame can hold. Finger 1 is still down from above,
    // so the first round is a repeated start.
    for (int i = 0; i < MAX_FRAME_PRESSES + 4; i++) {
        handedFingerDown(1, 320, 400);
        handedFingerUp(1);
    }
    frame = nextFrame();
    EXPECT_EQ(frame.pressCount, MAX_FRAME_PRESSES);
    EXPECT_EQ(nextFrame().pressCount, 0) << "what did not fit is not carried into the next frame";
}

// The real reading of a frame: a key pressed on the keyboard, then a finger
// and the pad, all in one frame's snapshot.
TEST_F(Touch, TheFramesSnapshotTakesFingersAndThePadWithTheKeyboard) {
    DummyScreen display;
    controlsUseDefaults();
    platformCloseButtons();
    ASSERT_TRUE(platformOpenButtons());
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_RETURN;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
    handedFingerDown(1, CROSS_X + 50, CROSS_Y);
    handedPadReading(1u << 0, 0, 0);
    platformReadButtons();
    // The order shows the order of reading: keyboard, then finger, then pad.
    EXPECT_EQ(pressesOf(platformButtons()), (std::vector<int>{BUTTON_START, BUTTON_RIGHT, BUTTON_A}));
    EXPECT_TRUE(platformButtonHeld(BUTTON_RIGHT));
    EXPECT_TRUE(platformButtonHeld(BUTTON_A));
    handedLetGo();
    platformReadButtons();
    // No key-up was pushed, so this also shows that the key-down event alone leaves nothing held.
    EXPECT_EQ(platformButtons().held, 0u);
    platformCloseButtons();
}

}  // namespace
