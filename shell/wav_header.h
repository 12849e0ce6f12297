// What the game asks of a sound file before it hands it to the mixer.
#pragma once
#include <cstddef>

// Bytes from the start of a sound file that are enough to judge it.
constexpr size_t WAV_HEADER_BYTES = 512;

// True for a RIFF WAVE file whose format chunk (the first chunk other than
// "LIST" and "fact") declares plain PCM: 1 or 2 channels, 8 or 16 bits, a
// rate from 4,000 to 96,000 Hz. The mixer's own readers of other formats
// and codings, and its conversion of extreme rates (which overruns a fixed
// table of conversion steps and crashes), are never reached by anything
// else. `bytes` holds the file's first `size` bytes.
bool isPlainPcmWav(const unsigned char* bytes, size_t size);
