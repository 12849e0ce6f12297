#include "bench/scenes.h"

#include <SDL/SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/app.h"
#include "bench/bench_card.h"
#include "bench/old_presentation.h"
#include "bench/presentation_scenes.h"
#include "bench/score_scene.h"
#include "game/achievements.h"
#include "game/game_flow.h"
#include "game/highscores.h"
#include "game/play.h"
#include "game/play_state.h"
#include "localisation/text_table.h"
#include "overlay/overlay.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "screens/screens.h"
#include "shell/options.h"
#include "shell/shell.h"
#include "tests/headless/headless.h"

// The test clock stands still during a frame, so the power's seconds and the
// banner's phase stay where they were set.
static constexpr uint32_t BENCH_TICKS = 100000;
static constexpr unsigned BENCH_SEED = 1;

bool benchStartGame(const char* recordPath) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchCard();
    headlessSetTicks(BENCH_TICKS);
    char name[] = "brakkal2";
    char record[] = "--record";
    char* argv[] = {name, record, const_cast<char*>(recordPath), nullptr};
    int argc = recordPath ? 3 : 1;
    if (recordPath) {
        // The recording starts before anything reads the clock, as the game does it.
        readCommandLine(argc, argv);
        if (!startSessionRecording()) return false;
    }
    if (!startGame(argc, argv)) return false;
    // Scores the session makes go to the card, not the game's directory.
    recordsPath = benchCard() + "/" + RECORDS_FILE;
    // The login banner starts with the first frame; the scenes set their own.
    overlayDraw();
    notificationQueue.clear();
    seedRandom(BENCH_SEED);
    return true;
}

void benchStopGame() {
    freeOldPresentation();
    shutDownGame();
    benchRemoveCard();
}

// Every measured frame is the game's own, runFrame, linked with the headless
// front end: it shows nothing, and its clock moves by the pacing sleep
// instead of sleeping. Each starts at the same tick, 16 ms after the last
// frame's pacing mark, so that each waits the same and draws its banner at
// the same moment.
static void startFrameAtBenchTicks() {
    headlessSetTicks(BENCH_TICKS);
    startFramePacing();
}

// ---- The heaviest play field ----------------------------------------------

static constexpr int32_t SMALL_ROCK_WIDTH = 8;
static constexpr int32_t SMALL_ROCK_SIZE = 2;
static constexpr int32_t EXIT_X = 224;
static constexpr int32_t EXIT_Y = 48;
static constexpr int32_t HEAP_TOP_Y = 64;  // the highest row that stays; one higher is the exit's
static constexpr int32_t ROCK_HEIGHT = 16;
static constexpr int32_t FIELD_WIDTH = 320;

struct PlayField {
    PlayState play;
    int32_t score, level, lives, rockWidth, rockSize, thunderOdds, respawnTimer, rayX, rayFrames, facingRight,
        playStartReleased;
    std::vector<Rock> falling, landed;
    std::vector<Explosion> explosions;
};

static PlayField heaviestField;
static bool heaviestFieldBuilt = false;

static bool underTheExit(int32_t x) { return x + SMALL_ROCK_WIDTH > EXIT_X && x < EXIT_X + 16; }

// Rows land from the floor up, as a heap grows; the exit's columns stay open.
static std::vector<Rock> fullHeap() {
    std::vector<Rock> heap;
    for (int32_t y = FLOOR_Y; y >= HEAP_TOP_Y; y -= ROCK_HEIGHT)
        for (int32_t x = 0; x < FIELD_WIDTH; x += SMALL_ROCK_WIDTH)
            if (!underTheExit(x)) heap.push_back(Rock{x, y, 0, (x / SMALL_ROCK_WIDTH + y / ROCK_HEIGHT) % 5});
    return heap;
}

// Five rocks in the air, clear of the hero and of the heap for this frame.
static std::vector<Rock> rocksInTheAir() {
    return {Rock{96, -8, 1, 0}, Rock{136, 0, 1, 1}, Rock{176, 12, 1, 2}, Rock{264, 24, 1, 3}, Rock{304, 36, 1, 4}};
}

// Rocks that would have rested at the exit's height, at every stage of their
// explosion.
static std::vector<Explosion> sixExplosions() {
    std::vector<Explosion> list;
    const int32_t xs[] = {0, 8, 16, 280, 288, 296};
    for (int i = 0; i < 6; i++) list.push_back(Explosion{xs[i], EXIT_Y, i});
    return list;
}

static void snapshotField(PlayField& f) {
    f.play = play;
    f.score = score;
    f.level = level;
    f.lives = lives;
    f.rockWidth = rockWidth;
    f.rockSize = rockSize;
    f.thunderOdds = thunderOdds;
    f.respawnTimer = respawnTimer;
    f.rayX = rayX;
    f.rayFrames = rayFrames;
    f.facingRight = facingRight;
    f.playStartReleased = playStartReleased;
    f.falling = fallingRocks;
    f.landed = landedRocks;
    f.explosions = explosions;
}

static void restoreField(const PlayField& f) {
    play = f.play;
    score = f.score;
    level = f.level;
    lives = f.lives;
    rockWidth = f.rockWidth;
    rockSize = f.rockSize;
    thunderOdds = f.thunderOdds;
    respawnTimer = f.respawnTimer;
    rayX = f.rayX;
    rayFrames = f.rayFrames;
    facingRight = f.facingRight;
    playStartReleased = f.playStartReleased;
    fallingRocks = f.falling;
    landedRocks = f.landed;
    explosions = f.explosions;
}

void buildHeaviestPlayField() {
    resetGame();
    uint32_t now = platformTicks();
    level = 27;
    lives = 6;
    score = 123456;
    rockWidth = SMALL_ROCK_WIDTH;
    rockSize = SMALL_ROCK_SIZE;
    thunderOdds = 200;
    respawnTimer = 0;
    playStartReleased = 1;
    facingRight = 1;
    // A ray has just struck.
    rayX = 120;
    rayFrames = 12;
    play.exitX = EXIT_X;
    play.exitY = EXIT_Y;
    // On top of the heap, walking right with the running power: every step
    // tests the hero against the whole heap.
    play.heroX = 40;
    play.heroY = HEAP_TOP_Y - 16;
    play.heroState = Normal;
    play.heroFrame = 1;
    play.objectState = OBJECT_NONE;
    play.objectKind = RunSpeed;
    play.powerActive = 1;
    play.powerStartTicks = now - 10000;
    play.lastPlayTicks = now;
    landedRocks = fullHeap();
    fallingRocks = rocksInTheAir();
    explosions = sixExplosions();
}

static void preparePlayField() {
    if (!heaviestFieldBuilt) {
        buildHeaviestPlayField();
        snapshotField(heaviestField);
        heaviestFieldBuilt = true;
    }
    restoreField(heaviestField);
    headlessSetTicks(BENCH_TICKS);
    seedRandom(BENCH_SEED);
}

// ---- The banner --------------------------------------------------------------

// The achievement with the longest description in the loaded language: its
// two lines are the most text the banner draws.
static int longestDescribedAchievement() {
    int best = 1;
    for (int id = 1; id <= GAME_ACHIEVEMENTS; id++)
        if (strlen(textTable.line(10 + 2 * id)) > strlen(textTable.line(10 + 2 * best))) best = id;
    return best;
}

static void showBannerDescription() {
    notificationQueue.clear();
    int id = longestDescribedAchievement();
    overlayNotify(id, 50, textTable.line(9 + 2 * id), textTable.line(10 + 2 * id));
    // Halfway through the description phase.
    Notification& note = notificationQueue.front();
    note.startTime = BENCH_TICKS - (note.titleEnd + note.textEnd) / 2;
}

static void noBanner() { notificationQueue.clear(); }

// ---- The scenes -----------------------------------------------------------------

static void prepareSplash() {
    noBanner();
    screenState = SCREEN_SPLASH;
    startFrameAtBenchTicks();
}

static void prepareMenu() {
    noBanner();
    static bool shownOnce = false;
    if (!shownOnce) {
        // The menu places its rocks on its first frame.
        screenState = SCREEN_MENU;
        runFrame();
        shownOnce = true;
    }
    screenState = SCREEN_MENU;
    menuSelection = 0;
    highlightedRow = 1;
    frontEnd.menuLoneRockX = 48;
    frontEnd.menuLoneRockY = 100;
    menuRocks = {Rock{0, 20, 1, 0}, Rock{144, 60, 1, 1}, Rock{272, 150, 1, 2}};
    seedRandom(BENCH_SEED);
    startFrameAtBenchTicks();
}

static void preparePlay() {
    noBanner();
    preparePlayField();
    screenState = SCREEN_PLAY;
    headlessQueueButtons(buttonsHeld({BUTTON_RIGHT}));
    startFrameAtBenchTicks();
}

static void preparePause() {
    noBanner();
    preparePlayField();
    screenState = SCREEN_PAUSE;
    startReleased = 1;
    startFrameAtBenchTicks();
}

static void prepareScoreChange() {
    preparePlay();
    prepareLanding();
}

static void prepareBanner() { showBannerDescription(); }

static void preparePlayWithBanner() {
    preparePlay();
    showBannerDescription();
}

void drawHeaviestFrameWithBanner() {
    preparePlayWithBanner();
    runFrame();
}

const Scene benchScenes[] = {
    {"splash", "splash screen: two texts", prepareSplash, runFrame},
    {"menu", "title menu: background, four rocks, score table, items", prepareMenu, runFrame},
    {"play", "heaviest play frame: 380 small rocks, 5 falling, 6 explosions, power", preparePlay, runFrame},
    {"score", "heaviest play frame in which a rock lands: the score changes", prepareScoreChange, runFrame},
    {"pause", "pause screen over the heaviest play field", preparePause, runFrame},
    {"overlay", "overlayDraw alone, description phase", prepareBanner, overlayDraw},
    {"play+banner", "heaviest play frame with a banner over it", preparePlayWithBanner, runFrame},
    {"window", "presentation: the picture in a 320x240 window", prepareWindow, presentationFrame},
    {"window-2x", "presentation: a 640x480 window", prepareWindow2x, presentationFrame},
    {"window-3x", "presentation: a 960x720 window", prepareWindow3x, presentationFrame},
    {"scanlines", "presentation: a 640x480 window with scan lines", prepareScanlines, presentationFrame},
    {"fullscreen", "presentation: 4x, centred on a 1920x1080 full screen", prepareFullscreen, presentationFrame},
    {"fullscreen-scanlines", "presentation: the same with scan lines", prepareFullscreenScanlines, presentationFrame},
};
const int benchSceneCount = int(sizeof benchScenes / sizeof benchScenes[0]);

const Scene* findScene(const char* name) {
    for (const Scene& scene : benchScenes)
        if (strcmp(scene.name, name) == 0) return &scene;
    return nullptr;
}
