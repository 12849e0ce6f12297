// The speed-ups of the frame that leave its pixels as they were. The game
// always has them on; the benchmark and the tests link a switchable
// frameSpeedupOn of their own in place of shell/speedups.cpp, to measure
// and compare a frame with and without each.
#pragma once

enum FrameSpeedup {
    // The background, exit, floor and landed heap kept in a picture of their
    // own, redrawn only when one of them changes.
    SPEEDUP_FIELD_LAYER,
    // No black clear under a screen that paints the whole frame first.
    SPEEDUP_SKIP_COVERED_CLEAR,
    // Numbers of the status line drawn from digits rendered once.
    SPEEDUP_DIGIT_STRIP,
    // Whole pictures of the screen's format copied row by row.
    SPEEDUP_ROW_COPY,
    FRAME_SPEEDUPS
};

bool frameSpeedupOn(FrameSpeedup speedup);
