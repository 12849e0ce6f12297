/*
 * Gives front-end tests a known starting state and drives a screen handler one frame at a time,
 * without the main loop. Game state, the selected screen and the font are globals that outlive a
 * test, so they are reset around each one. Drawing tests load font and texts first, run a frame,
 * then count pixels by colour.
 */
#include "tests/screens/front_end_fixture.h"

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <string>

#include "game/play_state.h"
#include "localisation/text_table.h"
#include "game/highscores.h"
#include "screens/screen_table.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "tests/headless/headless.h"
#include "tests/support/fresh_game.h"

void FrontEndTest::SetUp() {
    freshGameState();
    headlessClearButtons();
    screenState = SCREEN_MENU;
    recordsPath = scratch.file("records.dat");
}

void FrontEndTest::TearDown() {
    if (uiFont) TTF_CloseFont(uiFont);
    // The pointer outlives the fixture; left set, the next teardown would close the same font
    // again.
    uiFont = nullptr;
    freshGameState();
}

void FrontEndTest::runFrame(void (*handler)(), const ButtonFrame& buttons) {
    headlessQueueButtons(buttons);
    platformReadButtons();
    // Wipes the previous frame, so pixel counts see only what this one draws.
    SDL_FillRect(screen, nullptr, 0);
    // As the main loop does: a screen moved to is entered before its frame.
    enterMovedScreen();
    handler();
}

void FrontEndTest::loadFontAndTexts() {
    scratch.write("lang/01-test.txt",
                  "@lang test\r\n@1 Splash\r\n@2 Press\r\n@3 START GAME\r\n@4 EXIT GAME\r\n"
                  "@5 PAUSED\r\n@6 START TO RESUME\r\n@7 SELECT TO QUIT\r\n");
    InDirectory inScratch(scratch.path());
    textTable = TextTable();
    textTable.load(0);
    ASSERT_STREQ(textTable.line(3), "START GAME");
    if (!TTF_WasInit()) TTF_Init();
    uiFont = TTF_OpenFont((sourceDir() + "/data/gemfont.ttf").c_str(), 8);
    ASSERT_NE(uiFont, nullptr) << "the UI font data/gemfont.ttf is missing";
}

int countPixels(int x, int y, int width, int height, const std::function<bool(const Rgb&)>& test) {
    int count = 0;
    // The far edges are excluded: x 160 with width 160 covers columns 160 to 319.
    for (int py = y; py < y + height; py++)
        for (int px = x; px < x + width; px++)
            if (test(pixelAt(screen, px, py))) count++;
    return count;
}

// Blended edge pixels such as (240, 240, 128) match none of these three tests.
bool isYellow(const Rgb& c) { return c.r >= 240 && c.g >= 240 && c.b <= 16; }
bool isWhite(const Rgb& c) { return c.r >= 240 && c.g >= 240 && c.b >= 240; }
bool isPureRed(const Rgb& c) { return c.r >= 240 && c.g <= 16 && c.b <= 16; }
