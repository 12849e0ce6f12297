// The presentation as it was before: the picture enlarged pixel by pixel
// into a 16-bit display, which SDL then converted whole to the desktop's
// depth at every flip (what X11 does for a 16-bit mode on a 24-bit desktop).
// Kept in the benchmark to measure the "before" of the scaler lever.
#pragma once

void oldPresentFrame();
void freeOldPresentation();
