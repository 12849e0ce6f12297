// A slow card for the pacing benchmark: it takes the place of
// store/file_ops.cpp at link time, as the failing layer does for the tests,
// and does what that one does, only at the pace of a plausible SD card:
// every flush 50 ms, every write 1 ms per 4 KiB begun, every opening of a
// file for reading 2 ms. The delays fall on whichever thread does the work.
#pragma once

// Off, the layer runs at the file system's own speed (on by default).
void slowCardSetSlow(bool slow);
