// brakkal2_bench: with no mode, Google Benchmark over the frames and the
// store (its own flags apply). The modes run one probe:
//   --frames SCENE N   N frames of one scene (for callgrind)
//   --startup          start-up to the first frame, on the real clock
//   --session N        N frames of play; prints the peak resident size
//   --shot SCENE FILE  one frame of a scene saved as a BMP picture
//   --replay FILE      every frame of a recorded game (for callgrind)
//   --scenes, --levers list them
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/bench.h"
#include "bench/bench_card.h"
#include "bench/levers.h"
#include "bench/scenes.h"
#include "platform/paths.h"

// As the game does: the language list is read while static objects are
// built, so the move to the game's directory comes first.
__attribute__((constructor(101))) static void enterGameDirectory() { platformEnterGameDirectory(); }

static int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    if (!benchStartGame()) {
        fprintf(stderr, "SDL could not be set up\n");
        return 1;
    }
    registerFrameBenchmarks();
    registerStoreBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchStopGame();
    return 0;
}

int main(int argc, char** argv) {
    if (argc >= 4 && strcmp(argv[1], "--frames") == 0) return probeFrames(argv[2], atoi(argv[3]));
    if (argc >= 4 && strcmp(argv[1], "--shot") == 0) return probeShot(argv[2], argv[3]);
    if (argc >= 2 && strcmp(argv[1], "--startup") == 0) return probeStartup();
    if (argc >= 3 && strcmp(argv[1], "--replay") == 0) return probeReplay(argv[2]);
    if (argc >= 3 && strcmp(argv[1], "--session") == 0) return probeSession(atoi(argv[2]));
    if (argc >= 2 && strcmp(argv[1], "--levers") == 0) {
        for (int i = 0; i < benchLeverCount; i++) printf("%s\t%s\n", benchLevers[i].name, benchLevers[i].what);
        return 0;
    }
    if (argc >= 2 && strcmp(argv[1], "--scenes") == 0) {
        for (int i = 0; i < benchSceneCount; i++) printf("%s\t%s\n", benchScenes[i].name, benchScenes[i].what);
        return 0;
    }
    return runBenchmarks(argc, argv);
}
