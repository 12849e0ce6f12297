// The average frame of a recorded game: the replay played through the real
// main loop, flat out, on the headless front end, which shows nothing (the
// presentation is measured apart, in the window scenes).
#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "app/replay_report.h"
#include "app/replay_world.h"
#include "bench/bench.h"
#include "bench/frame_bytes.h"
#include "bench/levers.h"
#include "bench/replay_start.h"
#include "platform/replay.h"
#include "shell/shell.h"

int probeReplay(const char* path) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!startReplayGame(path)) return 1;
    const char* off = getenv("BENCH_LEVERS_OFF");
    if (off && !switchOffLevers(off)) {
        fprintf(stderr, "BENCH_LEVERS_OFF: no such lever in %s\n", off);
        return 2;
    }
    long frames = 0;
    uint64_t bytes = 0;
    while (!quitRequested) {
        resetFrameBytes();
        benchMeasuredFrame(runFrame);
        bytes += frameBytesWritten();
        frames++;
    }
    printf("%s\n", replayReport().c_str());
    printf("replay: %ld frames, %llu bytes written a frame\n", frames, (unsigned long long)(bytes / frames));
    platformStopReplay();
    shutDownGame();
    leaveReplayWorld();
    return 0;
}
