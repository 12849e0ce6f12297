#include <SDL/SDL.h>

#include "platform/presentation.h"
#include "tests/platform/presented_frame.h"
#include "tests/shell/windowed_game.h"

namespace {

struct StartCase {
    const char* name;
    std::vector<std::string> args;
    DesktopMode desktop;
};

const StartCase startCases[] = {
    {"window", {}, {1920, 1080, 32}},
    {"scanlines", {"-scanlines"}, {1920, 1080, 32}},
    {"scale3", {"--scale", "3"}, {1366, 768, 32}},
    {"fullscreen", {"-fullscreen"}, {1920, 1080, 32}},
    {"window_on_16_bit_desktop", {"--scale", "2"}, {1024, 768, 16}},
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class WindowSwitch : public WindowedGame, public ::testing::WithParamInterface<StartCase> {};

// Alt+Enter many times while banners rise, open and close: every frame is
// drawn into the same picture and shown whole, the banners play to their
// end, and an even number of switches is back where it started.
TEST_P(WindowSwitch, BannersPlayOnThroughManySwitches) {
    testDesktop = GetParam().desktop;
    ASSERT_TRUE(start(GetParam().args));
    SDL_Surface* picture = screen;
    const PresentationLayout first = platformPresentationLayout();
    overlayNotify(7, 25, "Rock collector", "Climbed three heaps in a row without losing a single life");
    const Uint32 barColour = SDL_MapRGB(picture->format, 101, 143, 101);

    int openFrames = 0;
    for (int turn = 0; turn < 30; turn++) {
        press(SDLK_RETURN, KMOD_LALT);
        for (int frame = 0; frame < 6; frame++) {
            runFrame();
            ASSERT_EQ(screen, picture);
            if (bannerOpen()) {
                openFrames++;
                EXPECT_EQ(rawPixel(picture, BAR_X, BAR_Y), barColour) << "turn " << turn << ", frame " << frame;
            }
        }
        const PresentationLayout& layout = platformPresentationLayout();
        bool switchedAway = turn % 2 == 0;
        EXPECT_EQ(layout.fullscreen, switchedAway != first.fullscreen) << "turn " << turn;
        EXPECT_EQ(screenState, SCREEN_SPLASH) << "Alt+Enter is no button";
        EXPECT_TRUE(displayShowsPicture(picture, SDL_GetVideoSurface(), layout)) << "turn " << turn;
    }
    EXPECT_GT(openFrames, 30);

    // The login banner and the unlock play to their end.
    for (int frame = 0; frame < 1000 && !notificationQueue.empty(); frame++) runFrame();
    EXPECT_TRUE(notificationQueue.empty());

    const PresentationLayout& last = platformPresentationLayout();
    EXPECT_EQ(last.fullscreen, first.fullscreen);
    EXPECT_EQ(last.width, first.width);
    EXPECT_EQ(last.scale, first.scale);
    EXPECT_EQ(last.scanlines, first.scanlines);
}

INSTANTIATE_TEST_SUITE_P(Starts, WindowSwitch, ::testing::ValuesIn(startCases),
                         [](const ::testing::TestParamInfo<StartCase>& param) { return std::string(param.param.name); });

// The window's close box leaves as the menu's exit does: the frame ends,
// and the shutdown saves the score table.
TEST_F(WindowedGame, ClosingTheWindowLeavesThroughTheNormalShutdown) {
    ASSERT_TRUE(start({}));
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    runMainLoop();
    EXPECT_EQ(quitRequested, 1);
    shutDownGame();
    EXPECT_TRUE(gameDir.exists("records.dat"));
}

}  // namespace
