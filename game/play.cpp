// The play screen: one call of playFrame is one tick of the game world.
#include "game/achievements.h"
#include "game/play.h"

#include <cstdlib>

#include "game/game_flow.h"
#include "game/hero.h"
#include "game/objects.h"
#include "game/play_state.h"
#include "game/rocks.h"
#include "game/scene.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "shell/assets.h"
#include "shell/shell.h"
#include "store/exp.h"

static const int32_t EXIT_REACH = 16;
static const int32_t EXIT_CLEARANCE = 20;
static const int32_t RESPAWN_COLUMNS = 20;
static const int32_t VOLUME_STEP = 5;
static const int32_t VOLUME_UP_LIMIT = 110;
static const int32_t VOLUME_DOWN_LIMIT = 9;

int heroNearExit() {
    return play.exitX - EXIT_CLEARANCE <= play.heroX && play.heroX < play.exitX + EXIT_CLEARANCE &&
           play.exitY - EXIT_CLEARANCE < play.heroY && play.heroY < play.exitY + EXIT_CLEARANCE;
}

// The hero must be at the exit's height or a little below it, never above.
int heroAtExit() {
    return play.exitX - EXIT_REACH < play.heroX && play.heroX < play.exitX + EXIT_REACH &&
           play.exitY - EXIT_REACH < play.heroY && play.heroY <= play.exitY;
}

void loseLife() {
    if (play.powerActive && play.objectKind == Fly && landedRockUnderHero() == 0) expUnlock(ACHIEVEMENT_KNOCKED_OUT_OF_THE_AIR);
    // The hero reappears at the exit's height, well to the side of it.
    do {
        play.heroY = play.exitY;
        play.heroX = 16 * (nextRandom() % RESPAWN_COLUMNS);
    } while (heroNearExit());
    lives -= 1;
    if (lives == 0) endGame();
    play.heroState = Respawning;
    respawnTimer = RESPAWN_FRAMES;
    play.powerActive = 0;
    play.wellTop = 0;
    playSound(shoutSound);
}

static bool anyHeld(std::initializer_list<int> buttons) {
    for (int button : buttons)
        if (platformButtonHeld(button)) return true;
    return false;
}

// Start pauses only after it has been seen released during play.
static bool pauseRequested() {
    bool startHeld = platformButtonHeld(BUTTON_START);
    if (!startHeld) playStartReleased = 1;
    if (!startHeld || playStartReleased != 1) return false;
    pauseGame();
    return true;
}

static void hitByRock() {
    if (play.heroState != Respawning && fallingRockAtHero() != 0) loseLife();
}

static void pickUpObject() {
    if (!heroTouchesObject()) return;
    score += 10;
    collectObject();
    if (allCollected()) expUnlock(ACHIEVEMENT_ALL_OBJECTS);
    playSound(powerSound);
}

// Time spent paused does not count: the pause screen moves powerStartTicks.
static void runPowerClock() {
    uint32_t now = platformTicks();
    play.lastPlayTicks = now;
    if (play.powerActive && now - play.powerStartTicks > POWER_DURATION_MS) {
        play.powerActive = 0;
        play.objectState = OBJECT_NONE;
    }
}

static void readPlayButtons() {
    play.leftHeld = anyHeld({BUTTON_LEFT, BUTTON_UP_LEFT, BUTTON_DOWN_LEFT});
    play.rightHeld = anyHeld({BUTTON_RIGHT, BUTTON_UP_RIGHT, BUTTON_DOWN_RIGHT});
    play.jumpHeld = anyHeld({BUTTON_X, BUTTON_Y, BUTTON_A, BUTTON_B});
    if (platformButtonHeld(BUTTON_VOLUME_UP) && masterVolume <= VOLUME_UP_LIMIT)
        setMasterVolume(masterVolume + VOLUME_STEP);
    if (platformButtonHeld(BUTTON_VOLUME_DOWN) && masterVolume > VOLUME_DOWN_LIMIT)
        setMasterVolume(masterVolume - VOLUME_STEP);
}

// The well recorded at the last deep landing: climbing out of it counts.
static void checkWellEscape() {
    if (play.wellTop > 0 && play.wellTop >= play.heroY) expUnlock(ACHIEVEMENT_OUT_OF_THE_WELL);
}

static void checkExit() {
    if (!heroAtExit()) return;
    score += 100;
    startLevel();
}

// The buttons were read into this frame's snapshot before the call.
void playFrame() {
    if (pauseRequested()) {
        drawScene();
        return;
    }
    updateRocks();
    updateObject();
    hitByRock();
    pickUpObject();
    runPowerClock();
    readPlayButtons();
    if (play.heroState != Respawning) walkHero();
    showStandingPicture();
    if (play.heroState != Respawning) jumpOrFall();
    checkWellEscape();
    checkExit();
    rollRay();
    drawScene();
}
