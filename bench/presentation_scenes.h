// Scenes of the presentation: the heaviest play frame with its banner,
// finished in the game's picture, shown in each kind of window.
#pragma once

void prepareWindow();
void prepareWindow2x();
void prepareWindow3x();
void prepareScanlines();
void prepareFullscreen();
void prepareFullscreenScanlines();
// One frame's presentation: the picture enlarged, converted and flipped.
void presentationFrame();

// The "scaler" lever: off, frames are shown as they were before the colour
// tables and whole-word writes.
void setWordScaler(bool on);
