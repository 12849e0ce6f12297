// Wall-clock cost of one frame of each scene.
#include <benchmark/benchmark.h>

#include "bench/bench.h"
#include "bench/scenes.h"

static void frameCost(benchmark::State& state, const Scene* scene) {
    for (auto _ : state) {
        state.PauseTiming();
        scene->prepare();
        state.ResumeTiming();
        scene->frame();
    }
}

void registerFrameBenchmarks() {
    for (int i = 0; i < benchSceneCount; i++) {
        const Scene* scene = &benchScenes[i];
        benchmark::RegisterBenchmark((std::string("frame/") + scene->name).c_str(), frameCost, scene)
            ->Unit(benchmark::kMicrosecond);
    }
}
