// A player who presses buttons at random, from a seed, so that a long run of
// the real game can be played again exactly. A few reflexes (running from a
// rock overhead, heading for the exit, jumping onto a step) make games last
// long enough for the heap to grow and levels to be won.
#pragma once
#include <cstdint>
#include <random>

#include "game/play_state.h"
#include "platform/buttons.h"

class RandomPlayer {
public:
    explicit RandomPlayer(uint32_t seed);

    // The buttons of the next frame, for the screen now showing: held buttons
    // and, in order, the ones that went down since the last frame.
    ButtonFrame nextFrame();

private:
    int chance(int oneIn);  // 1 with a chance of one in `oneIn`
    int between(int low, int high);
    void hold(int button, int frames);
    void releaseAll();
    template <size_t N>
    bool held(const int (&buttons)[N]) const;

    const Rock* rockAboveHero() const;
    void dodge(const Rock& rock);

    void splash();
    void menu();
    void playing();
    void paused();
    void achievements();

    std::mt19937 random;
    int holdFrames[BUTTON_COUNT] = {};
    uint32_t lastHeld = 0;
    int32_t lastScreen = -1;
    int moveFramesLeft = 0;
    int jumpFramesLeft = 0;
    int pauseFramesLeft = 0;
    bool leaveWhenPauseEnds = false;
    int lookFramesLeft = 0;
    bool dodging = false;
    int32_t lastHeroX = 0;
};
