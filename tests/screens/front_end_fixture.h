// A headless screen, scripted buttons and the texts of the front-end screens.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "platform/buttons.h"
#include "tests/support/test_support.h"

class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one frame of a screen handler with these buttons.
    void runFrame(void (*handler)(), const ButtonFrame& buttons);

    // Loads the UI font and a language with lines 1 to 7, for drawing tests.
    void loadFontAndTexts();

    ScratchDir scratch;
    DummyScreen dummyScreen;
};

// How many pixels of a box of the screen satisfy a test.
int countPixels(int x, int y, int width, int height, const std::function<bool(const Rgb&)>& test);

bool isYellow(const Rgb& c);
bool isWhite(const Rgb& c);
bool isPureRed(const Rgb& c);
