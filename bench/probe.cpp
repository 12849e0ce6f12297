// Probes run as processes of their own: frames of one scene for callgrind,
// the time from launch to the first frame, and the memory of a play session.
#include <SDL/SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/app.h"
#include "bench/bench.h"
#include "bench/bench_card.h"
#include "bench/frame_bytes.h"
#include "bench/levers.h"
#include "bench/scenes.h"
#include "game/play_state.h"
#include "overlay/overlay.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/replay.h"
#include "game/highscores.h"
#include "shell/shell.h"
#include "store/exp.h"
#include "tests/headless/headless.h"

namespace fs = std::filesystem;

static double nowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static double threadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Processor time of the whole process, all threads, in user and kernel mode.
static double processCpuMs() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

static double realtimeMs() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// callgrind counts only inside this function (--toggle-collect), so the
// scene's preparation between frames is left out.
extern "C" __attribute__((noinline)) void benchMeasuredFrame(void (*frame)()) {
    frame();
    asm volatile("" ::: "memory");
}

static constexpr int WARM_UP_FRAMES = 20;

int probeFrames(const char* sceneName, int frames) {
    const Scene* scene = findScene(sceneName);
    if (!scene || frames <= 0) {
        fprintf(stderr, "unknown scene %s; the scenes are:", sceneName);
        for (int i = 0; i < benchSceneCount; i++) fprintf(stderr, " %s", benchScenes[i].name);
        fprintf(stderr, "\n");
        return 2;
    }
    if (!benchStartGame()) return 1;
    // BENCH_LEVERS_OFF names levers to leave out ("all": the frame as before).
    const char* off = getenv("BENCH_LEVERS_OFF");
    if (off && !switchOffLevers(off)) {
        fprintf(stderr, "BENCH_LEVERS_OFF: no such lever in %s\n", off);
        return 2;
    }
    // The font's glyph cache fills and the code is paged in.
    for (int i = 0; i < WARM_UP_FRAMES; i++) {
        scene->prepare();
        scene->frame();
    }
    double spent = 0, cpu = 0;
    uint64_t bytes = 0;
    for (int i = 0; i < frames; i++) {
        scene->prepare();
        resetFrameBytes();
        double start = nowMs(), startCpu = threadCpuMs();
        benchMeasuredFrame(scene->frame);
        cpu += threadCpuMs() - startCpu;
        spent += nowMs() - start;
        bytes += frameBytesWritten();
    }
    printf("%s: %d frames, %.1f us a frame, %.1f us of processor time, %llu bytes written a frame\n", scene->name,
           frames, spent * 1000 / frames, cpu * 1000 / frames, (unsigned long long)(bytes / frames));
    benchStopGame();
    return 0;
}

int probeShot(const char* sceneName, const char* bmpPath) {
    const Scene* scene = findScene(sceneName);
    if (!scene) return probeFrames(sceneName, 0);
    if (!benchStartGame()) return 1;
    for (int i = 0; i < 2; i++) {
        scene->prepare();
        scene->frame();
    }
    printf("%s: %zu landed, %zu falling, %zu explosions, screen %d, lives %d, hero at %d,%d\n", scene->name,
           landedRocks.size(), fallingRocks.size(), explosions.size(), int(screenState), int(lives),
           int(play.heroX), int(play.heroY));
    int saved = SDL_SaveBMP(screen, bmpPath);
    benchStopGame();
    return saved == 0 ? 0 : 1;
}

static bool profileHoldsAGame() {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(benchProfileDir(), error))
        if (entry.is_directory()) return true;
    return false;
}

// The real start-up on the real clock, the first frame with its pacing sleep
// and its flip. BENCH_LAUNCH_MS, the wall-clock time at which the caller
// started this process, adds the loading of the program to the figure.
int probeStartup() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchCard();
    bool later = profileHoldsAGame();
    double startCpu = processCpuMs();
    double start = nowMs();
    char name[] = "brakkal2";
    char* argv[] = {name, nullptr};
    if (!startGame(1, argv)) return 1;
    double started = nowMs();
    double startedCpu = processCpuMs();
    runFrame();
    double firstFrame = nowMs();
    double launchedAt = getenv("BENCH_LAUNCH_MS") ? atof(getenv("BENCH_LAUNCH_MS")) : 0;
    double fromLaunch = launchedAt > 0 ? realtimeMs() - launchedAt : 0;
    printf("%s start: to the first frame %6.1f ms (startGame %6.1f ms, %5.1f ms of it processor time; "
           "first frame %4.1f ms)",
           later ? "later" : "first", firstFrame - start, started - start, startedCpu - startCpu,
           firstFrame - started);
    if (launchedAt > 0) printf("; from launch %6.1f ms", fromLaunch);
    printf("; processor time since launch %5.1f ms\n", processCpuMs());
    recordsPath = benchCard() + "/" + RECORDS_FILE;
    shutDownGame();
    benchRemoveCard();
    return 0;
}

// Buttons of a player who walks to and fro, jumps now and then, and starts
// a new game whenever the menu shows.
static ButtonFrame sessionButtons(int frame) {
    if (screenState == SCREEN_SPLASH || screenState == SCREEN_MENU)
        return frame % 30 == 0 ? buttonsPressed({BUTTON_A}) : ButtonFrame();
    if (screenState == SCREEN_PAUSE) return frame % 20 == 0 ? buttonsPressed({BUTTON_START}) : ButtonFrame();
    int walk = (frame / 150) % 2 == 0 ? BUTTON_RIGHT : BUTTON_LEFT;
    if (frame % 45 < 10) return buttonsHeld({walk, BUTTON_A});
    if (frame % 997 == 0) return buttonsHeld({BUTTON_START});
    return buttonsHeld({walk});
}

// With BENCH_SMAPS set: where the resident memory lies, by mapped file.
static void printLargestMappings() {
    FILE* maps = fopen("/proc/self/smaps", "r");
    if (!maps) return;
    std::map<std::string, long> residentByName;
    std::string name;
    char line[1024];
    while (fgets(line, sizeof line, maps)) {
        unsigned long from, to;
        int pathAt = 0;
        long kb;
        if (sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &from, &to, &pathAt) == 2 && pathAt > 0) {
            name = line + pathAt;
            while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
            if (name.empty()) name = "[anonymous]";
        } else if (sscanf(line, "Rss: %ld kB", &kb) == 1) {
            residentByName[name] += kb;
        }
    }
    fclose(maps);
    std::vector<std::pair<long, std::string>> largest;
    for (const auto& [mapping, kb] : residentByName) largest.push_back({kb, mapping});
    std::sort(largest.rbegin(), largest.rend());
    for (size_t i = 0; i < largest.size() && i < 15; i++)
        printf("  %6ld kB  %s\n", largest[i].first, largest[i].second.c_str());
}

// A session of play, with the heaviest field now and then and unlocks that
// reach the store and the banner. BENCH_RECORD=FILE records it instead as a
// plain session (no field set by hand) that the game itself can replay.
// The process's own writable memory, as against pages of shared libraries.
static long privateDirtyKb() {
    FILE* rollup = fopen("/proc/self/smaps_rollup", "r");
    if (!rollup) return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, rollup))
        if (sscanf(line, "Private_Dirty: %ld kB", &kb) == 1) break;
    fclose(rollup);
    return kb;
}

int probeSession(int frames) {
    const char* record = getenv("BENCH_RECORD");
    if (!benchStartGame(record)) return 1;
    int heavyFrames = 0;
    for (int frame = 0; frame < frames; frame++) {
        if (!record) {
            if (frame % 1500 == 750 && screenState == SCREEN_PLAY) buildHeaviestPlayField();
            if (frame % 600 == 300) expUnlock(6 + (frame / 600) % 7);
        }
        if (screenState == SCREEN_PLAY && rockSize == 2 && landedRocks.size() > 300) heavyFrames++;
        headlessQueueButtons(sessionButtons(frame));
        runFrame();
    }
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    printf("session: %d frames (%d on the heaviest field): peak resident size %.1f MiB, of which the "
           "program's own writable memory now %.1f MiB\n",
           frames, heavyFrames, usage.ru_maxrss / 1024.0, privateDirtyKb() / 1024.0);
    if (getenv("BENCH_SMAPS")) printLargestMappings();
    if (record) platformFinishRecording();
    benchStopGame();
    return 0;
}
