// Wall-clock cost of one frame of each scene: with every lever, without each
// one, and without any (the frame as it was before them).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench.h"
#include "bench/levers.h"
#include "bench/scenes.h"

namespace {

struct Variant {
    const Scene* scene;
    int leverOff;  // index into benchLevers; -1 none off, benchLeverCount all off
};

void applyVariant(const Variant& v) {
    setAllLevers(v.leverOff == benchLeverCount ? false : true);
    if (v.leverOff >= 0 && v.leverOff < benchLeverCount) benchLevers[v.leverOff].set(false);
}

void frameCost(benchmark::State& state, Variant v) {
    applyVariant(v);
    for (auto _ : state) {
        state.PauseTiming();
        v.scene->prepare();
        state.ResumeTiming();
        v.scene->frame();
    }
    setAllLevers(true);
}

std::string variantName(const Variant& v) {
    std::string name = std::string("frame/") + v.scene->name;
    if (v.leverOff == benchLeverCount) return name + " [before: no levers]";
    if (v.leverOff >= 0) return name + " [without " + benchLevers[v.leverOff].name + "]";
    return name;
}

}  // namespace

void registerFrameBenchmarks() {
    for (int i = 0; i < benchSceneCount; i++) {
        for (int off = benchLeverCount; off >= -1; off--) {
            Variant v = {&benchScenes[i], off};
            benchmark::RegisterBenchmark(variantName(v).c_str(), frameCost, v)->Unit(benchmark::kMicrosecond);
        }
    }
}
