// Plays the real game headless and unpaced for a given number of frames with
// a random player, checking the game's rules after every frame and the
// process's memory between the end of the first minute and the end.
//
//   brakkal_soak [--frames N] [--seed S]
//
// Exit status 0 when every frame kept the rules and memory did not grow.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "game/play_state.h"
#include "localisation/text_table.h"
#include "overlay/overlay.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "shell/shell.h"
#include "tests/headless/headless.h"
#include "tests/soak/invariants.h"
#include "tests/soak/random_player.h"
#include "tests/support/test_support.h"

namespace {

constexpr long FRAMES_PER_MINUTE = 60 * 1000 / FRAME_MS;
// Room for the allocator's own bookkeeping and the lists' last growth; a
// leak of a few bytes a frame passes these within the hour.
constexpr long RESIDENT_TOLERANCE_KB = 1024;
constexpr long HEAP_TOLERANCE_KB = 256;

// What the process holds: its resident pages, and the bytes that the
// program has allocated and not freed. Under AddressSanitizer the resident
// size follows the sanitizer's quarantine and shadow memory rather than the
// game, so only the heap counts there.
struct Memory {
    long residentKb = 0;
    long heapKb = 0;
};

#if defined(__SANITIZE_ADDRESS__)
}  // namespace
// From AddressSanitizer's run-time library (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
namespace {
constexpr bool RESIDENT_SIZE_COUNTS = false;
long heapInUseKb() { return long(__sanitizer_get_current_allocated_bytes() / 1024); }
#else
constexpr bool RESIDENT_SIZE_COUNTS = true;
long heapInUseKb() {
    struct mallinfo2 heap = mallinfo2();
    return long((heap.uordblks + heap.hblkhd) / 1024);
}
#endif

Memory measureMemory() {
    Memory memory;
    memory.heapKb = heapInUseKb();
    FILE* statm = fopen("/proc/self/statm", "r");
    if (!statm) return memory;
    long size = 0, resident = 0;
    if (fscanf(statm, "%ld %ld", &size, &resident) == 2) memory.residentKb = resident * (sysconf(_SC_PAGESIZE) / 1024);
    fclose(statm);
    return memory;
}

// Memory may not grow after the first minute of play.
bool memoryKept(const Memory& early, const Memory& late) {
    long resident = late.residentKb - early.residentKb;
    long heap = late.heapKb - early.heapKb;
    printf("soak: after the first minute %ld KiB resident, %ld KiB heap; at the end %+ld KiB resident, %+ld KiB heap\n",
           early.residentKb, early.heapKb, resident, heap);
    bool kept = true;
    if (RESIDENT_SIZE_COUNTS && resident > RESIDENT_TOLERANCE_KB) {
        printf("soak: FAILED: resident memory grew by more than %ld KiB\n", RESIDENT_TOLERANCE_KB);
        kept = false;
    }
    if (heap > HEAP_TOLERANCE_KB) {
        printf("soak: FAILED: the heap grew by more than %ld KiB\n", HEAP_TOLERANCE_KB);
        kept = false;
    }
    return kept;
}

struct Settings {
    long frames = 20000;
    uint32_t seed = 1;
};

struct Tally {
    long games = 0;
    long playFrames = 0;
    long pauseFrames = 0;
    long achievementFrames = 0;
    int32_t highestLevel = 0;
    size_t mostLanded = 0, mostFalling = 0, mostExplosions = 0, mostBanners = 0;
    int32_t heroTop = 1000, heroBottom = -1000;
};

bool readSettings(int argc, char** argv, Settings& settings) {
    for (int i = 1; i < argc; i++) {
        if (i + 1 < argc && strcmp(argv[i], "--frames") == 0)
            settings.frames = strtol(argv[++i], nullptr, 10);
        else if (i + 1 < argc && strcmp(argv[i], "--seed") == 0)
            settings.seed = uint32_t(strtoul(argv[++i], nullptr, 10));
        else
            return false;
    }
    return settings.frames > 0;
}

void count(Tally& tally, int32_t screenBefore) {
    if (screenState == SCREEN_PLAY && screenBefore == SCREEN_MENU) tally.games++;
    if (screenState == SCREEN_PLAY) tally.playFrames++;
    if (screenState == SCREEN_PAUSE) tally.pauseFrames++;
    if (screenState == SCREEN_ACHIEVEMENTS) tally.achievementFrames++;
    if (tally.games == 0) return;
    if (level > tally.highestLevel) tally.highestLevel = level;
    if (landedRocks.size() > tally.mostLanded) tally.mostLanded = landedRocks.size();
    if (fallingRocks.size() > tally.mostFalling) tally.mostFalling = fallingRocks.size();
    if (explosions.size() > tally.mostExplosions) tally.mostExplosions = explosions.size();
    if (notificationQueue.size() > tally.mostBanners) tally.mostBanners = notificationQueue.size();
    if (play.heroY < tally.heroTop) tally.heroTop = play.heroY;
    if (play.heroY > tally.heroBottom) tally.heroBottom = play.heroY;
}

void report(const Settings& settings, const Tally& tally) {
    printf("soak: %ld frames, seed %u: %ld games, %ld play, %ld pause and %ld achievements frames, highest level %d\n",
           settings.frames, settings.seed, tally.games, tally.playFrames, tally.pauseFrames, tally.achievementFrames,
           tally.highestLevel);
    printf("soak: at most %zu landed rocks, %zu falling, %zu explosions, %zu banners queued; hero y %d to %d\n",
           tally.mostLanded, tally.mostFalling, tally.mostExplosions, tally.mostBanners, tally.heroTop,
           tally.heroBottom);
}

// Runs the frames; returns the process's exit status.
int soak(const Settings& settings) {
    RandomPlayer player(settings.seed);
    seedRandom(settings.seed);
    Tally tally;
    Memory afterFirstMinute;
    for (long frame = 1; frame <= settings.frames; frame++) {
        int32_t screenBefore = screenState;
        headlessQueueButtons(player.nextFrame());
        runFrame();
        count(tally, screenBefore);
        std::string broken = brokenInvariant(tally.games > 0);
        if (quitRequested) broken = "the game quit";
        if (!broken.empty()) {
            report(settings, tally);
            printf("soak: FAILED at frame %ld (seed %u): %s\n", frame, settings.seed, broken.c_str());
            return 1;
        }
        if (frame == FRAMES_PER_MINUTE) afterFirstMinute = measureMemory();
    }
    Memory atEnd = measureMemory();
    report(settings, tally);
    if (tally.games == 0 || tally.playFrames < settings.frames / 2) {
        printf("soak: FAILED: the player spent too little time in games\n");
        return 1;
    }
    if (settings.frames > FRAMES_PER_MINUTE && !memoryKept(afterFirstMinute, atEnd)) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!readSettings(argc, argv, settings)) {
        fprintf(stderr, "usage: %s [--frames N] [--seed S]\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ScratchDir gameDir;
    ScratchDir card;
    linkGameData(gameDir.path());
    setenv("BRAKKAL2_CARD", card.path().c_str(), 1);
    InDirectory in(gameDir.path());
    textTable = TextTable();  // the language list of the game's directory
    headlessSetTicks(1000);

    char name[] = "brakkal2";
    char* gameArgv[] = {name, nullptr};
    if (!startGame(1, gameArgv)) {
        printf("soak: FAILED: the game did not start\n");
        return 1;
    }
    int status = soak(settings);
    shutDownGame();
    return status;
}
