// The store's start-up and unlock, on the benchmark's card, as the game's
// thread meets them: the writes go to the card's writer, which writes them
// between the timed calls.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/bench.h"
#include "bench/bench_card.h"
#include "game/achievements.h"
#include "overlay/overlay.h"
#include "store/card_writer.h"
#include "store/exp.h"

namespace fs = std::filesystem;

// The game's directory in the profile: the one holding "exp.dat".
static fs::path gameDirectory() {
    for (const fs::directory_entry& entry : fs::directory_iterator(benchProfileDir()))
        if (fs::exists(entry.path() / "exp.dat")) return entry.path();
    return {};
}

static std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

static void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// What the card's writer still holds goes to the card outside the timing:
// the game's thread never waits for it, and a timed call that opens the
// store would.
static void waitForCard() { expstore::cardFlush(expstore::CARD_FLUSH_BOUND_MS); }

// The game registered once, as after its first start on this card.
static void registerOnce() {
    benchForgetGames();
    registerAchievements();
    notificationQueue.clear();
    waitForCard();
}

static void initFirstStart(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        benchForgetGames();
        state.ResumeTiming();
        benchmark::DoNotOptimize(expInit(GAME_AUTHOR, GAME_TITLE));
    }
}

static void initLaterStart(benchmark::State& state) {
    registerOnce();
    for (auto _ : state) {
        state.PauseTiming();
        waitForCard();
        state.ResumeTiming();
        benchmark::DoNotOptimize(expInit(GAME_AUTHOR, GAME_TITLE));
    }
}

// Each unlock meets a locked achievement: the records are put back as they
// were after registration, and the store opened again, outside the timing.
static void unlock(benchmark::State& state) {
    registerOnce();
    fs::path records = gameDirectory() / "exp.dat";
    std::string locked = readBytes(records);
    if (locked.empty()) {
        state.SkipWithError("the store wrote no exp.dat");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        waitForCard();
        writeBytes(records, locked);
        expInit(GAME_AUTHOR, GAME_TITLE);
        expSetNotifyCallback(overlayNotify);
        notificationQueue.clear();
        state.ResumeTiming();
        expUnlock(9);
    }
    notificationQueue.clear();
}

static void registerFirstStart(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        benchForgetGames();
        notificationQueue.clear();
        state.ResumeTiming();
        registerAchievements();
    }
    notificationQueue.clear();
}

static void registerLaterStart(benchmark::State& state) {
    registerOnce();
    for (auto _ : state) {
        registerAchievements();
        state.PauseTiming();
        notificationQueue.clear();
        waitForCard();
        state.ResumeTiming();
    }
    notificationQueue.clear();
}

void registerStoreBenchmarks() {
    benchmark::RegisterBenchmark("store/expInit first start", initFirstStart)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("store/expInit later start", initLaterStart)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("store/expUnlock", unlock)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("store/registerAchievements first start", registerFirstStart)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("store/registerAchievements later start", registerLaterStart)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}
