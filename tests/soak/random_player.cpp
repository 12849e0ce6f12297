#include "tests/soak/random_player.h"

#include "game/play_state.h"
#include "screens/menu.h"
#include "screens/screens.h"
#include "shell/shell.h"

namespace {

const int LEFT_BUTTONS[] = {BUTTON_LEFT, BUTTON_UP_LEFT, BUTTON_DOWN_LEFT};
const int RIGHT_BUTTONS[] = {BUTTON_RIGHT, BUTTON_UP_RIGHT, BUTTON_DOWN_RIGHT};
const int FACE_BUTTONS[] = {BUTTON_A, BUTTON_B, BUTTON_X, BUTTON_Y};
// Buttons that the screen at hand should ignore.
const int IDLE_BUTTONS[] = {BUTTON_SELECT, BUTTON_L, BUTTON_R, BUTTON_UP, BUTTON_DOWN};

template <size_t N>
int pick(std::mt19937& random, const int (&buttons)[N]) {
    return buttons[std::uniform_int_distribution<size_t>(0, N - 1)(random)];
}

}  // namespace

RandomPlayer::RandomPlayer(uint32_t seed) : random(seed) {}

int RandomPlayer::chance(int oneIn) { return between(1, oneIn) == 1; }

int RandomPlayer::between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

void RandomPlayer::hold(int button, int frames) {
    if (holdFrames[button] < frames) holdFrames[button] = frames;
}

template <size_t N>
bool RandomPlayer::held(const int (&buttons)[N]) const {
    for (int button : buttons)
        if (holdFrames[button] > 0) return true;
    return false;
}

void RandomPlayer::releaseAll() {
    for (int& frames : holdFrames) frames = 0;
    moveFramesLeft = 0;
    jumpFramesLeft = 0;
}

// Now and then a face button, and buttons the splash screen ignores.
void RandomPlayer::splash() {
    if (chance(20)) hold(pick(random, FACE_BUTTONS), between(1, 3));
    if (chance(10)) hold(between(0, BUTTON_COUNT - 1), 1);
}

// One button a frame, so that a face button never follows a move to the
// last item in the same frame: the player chooses any item but the one that
// leaves.
void RandomPlayer::menu() {
    releaseAll();
    bool leaves = menuSelection < 0 || menuSelection >= MENU_ITEMS || menuItems[menuSelection].choose == leaveProgram;
    if (chance(40))
        hold(chance(2) ? BUTTON_UP : BUTTON_DOWN, 1);
    else if (!leaves && chance(30))
        hold(pick(random, FACE_BUTTONS), 1);
    else if (chance(50))
        hold(pick(random, IDLE_BUTTONS), 1);
}

// A falling rock close above the hero, over his columns.
const Rock* RandomPlayer::rockAboveHero() const {
    for (const Rock& rock : fallingRocks)
        if (rock.x - 16 < play.heroX && play.heroX < rock.x + rockWidth && rock.y < play.heroY &&
            play.heroY - rock.y < 160)
            return &rock;
    return nullptr;
}

// Runs off to one side for a moment, so that games last long enough for the
// heap to grow and levels to be won.
void RandomPlayer::dodge(const Rock& rock) {
    for (int button : LEFT_BUTTONS) holdFrames[button] = 0;
    for (int button : RIGHT_BUTTONS) holdFrames[button] = 0;
    moveFramesLeft = between(16, 32);
    bool left = play.heroX + 8 < rock.x + rockWidth / 2;
    if (play.heroX <= 0) left = false;
    if (play.heroX >= 304) left = true;
    hold(pick(random, left ? LEFT_BUTTONS : RIGHT_BUTTONS), moveFramesLeft);
}

// Walking and jumping in stretches of held buttons, often towards the exit
// so that levels get won too; now and then a pause, the volume buttons and
// buttons that play ignores.
void RandomPlayer::playing() {
    const Rock* rock = rockAboveHero();
    if (rock && !dodging) dodge(*rock);
    dodging = rock != nullptr;
    if (moveFramesLeft == 0) {
        moveFramesLeft = between(1, 90);
        int way = between(0, 9);
        if (way >= 5) way = play.heroX > play.exitX ? 1 : 2;
        if (way == 1 || way == 3) hold(pick(random, LEFT_BUTTONS), moveFramesLeft);
        if (way == 2 || way == 3) hold(pick(random, RIGHT_BUTTONS), moveFramesLeft);
    }
    moveFramesLeft--;
    // Walking into a step: jump onto it.
    bool walking = held(LEFT_BUTTONS) || held(RIGHT_BUTTONS);
    if (walking && play.heroX == lastHeroX && chance(2)) hold(pick(random, FACE_BUTTONS), between(1, 9));
    lastHeroX = play.heroX;
    if (jumpFramesLeft == 0) {
        bool jump = chance(2);
        jumpFramesLeft = jump ? between(1, 40) : between(1, 60);
        if (jump) hold(pick(random, FACE_BUTTONS), jumpFramesLeft);
    }
    jumpFramesLeft--;
    if (chance(1500)) hold(BUTTON_START, between(1, 20));
    if (chance(400)) hold(chance(2) ? BUTTON_VOLUME_UP : BUTTON_VOLUME_DOWN, between(1, 15));
    if (chance(200)) hold(pick(random, IDLE_BUTTONS), 1);
}

// A while in the pause, then Start again (after letting go of it) or, now
// and then, Select to leave the game.
void RandomPlayer::paused() {
    if (lastScreen != SCREEN_PAUSE) {
        pauseFramesLeft = between(1, 120);
        leaveWhenPauseEnds = chance(15);
        moveFramesLeft = jumpFramesLeft = 0;
    }
    if (pauseFramesLeft > 0) {
        pauseFramesLeft--;
        if (chance(30)) hold(pick(random, FACE_BUTTONS), between(1, 10));
        if (chance(60)) hold(chance(2) ? BUTTON_VOLUME_UP : BUTTON_VOLUME_DOWN, between(1, 5));
        return;
    }
    if (leaveWhenPauseEnds)
        hold(BUTTON_SELECT, between(1, 3));
    else if (lastHeld & (1u << BUTTON_START))
        holdFrames[BUTTON_START] = 0;
    else
        hold(BUTTON_START, between(1, 5));
}

// A look at the achievements (R from the menu): scrolling both ways, now
// and then held, then back to the menu with R or Select.
void RandomPlayer::achievements() {
    if (lastScreen != SCREEN_ACHIEVEMENTS) {
        releaseAll();
        lookFramesLeft = between(1, 200);
    }
    if (lookFramesLeft > 0) {
        lookFramesLeft--;
        if (chance(10)) hold(chance(2) ? BUTTON_UP : BUTTON_DOWN, between(1, 40));
        if (chance(50)) hold(pick(random, FACE_BUTTONS), 1);
        return;
    }
    hold(chance(2) ? BUTTON_R : BUTTON_SELECT, 1);
}

ButtonFrame RandomPlayer::nextFrame() {
    switch (screenState) {
    case SCREEN_SPLASH: splash(); break;
    case SCREEN_MENU: menu(); break;
    case SCREEN_PLAY: playing(); break;
    case SCREEN_PAUSE: paused(); break;
    case SCREEN_ACHIEVEMENTS: achievements(); break;
    }
    lastScreen = screenState;

    ButtonFrame frame;
    for (int button = 0; button < BUTTON_COUNT; button++) {
        if (holdFrames[button] == 0) continue;
        holdFrames[button]--;
        frame.held |= 1u << button;
        if (!(lastHeld & (1u << button)) && frame.pressCount < MAX_FRAME_PRESSES)
            frame.presses[frame.pressCount++] = uint8_t(button);
    }
    lastHeld = frame.held;
    return frame;
}
