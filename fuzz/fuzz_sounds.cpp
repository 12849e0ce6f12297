// A sound file in data/, as the game loads its sound effects into the mixer
// (which takes WAV and every other format it knows by its first bytes).
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <unistd.h>

#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "shell/assets.h"

static Mix_Chunk** const SLOTS[] = {&hitSound,   &explosionSound, &ticSound,   &tacSound,    &shoutSound,
                                    &jumpSound,  &powerSound,     &breakSound, &thunderSound};

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (chdir(scratchDir().c_str()) != 0) abort();
    writeFile("data/fuzzed.wav", "");
    // One name leads to the input; the other sounds are missing, which the
    // loader takes as empty slots.
    if (symlink("fuzzed.wav", "data/hit.wav") != 0) abort();
    if (SDL_Init(SDL_INIT_AUDIO) < 0) abort();
    // The game's own format.
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 256) != 0) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeFile("data/fuzzed.wav", std::string(reinterpret_cast<const char*>(data), size));
    loadSounds();
    for (Mix_Chunk** slot : SLOTS) {
        if (!*slot) continue;
        // The whole of the converted sound is there to be mixed.
        volatile Uint8 sum = 0;
        for (Uint32 i = 0; i < (*slot)->alen; i++) sum = sum + (*slot)->abuf[i];
        Mix_FreeChunk(*slot);
        *slot = nullptr;
    }
    return 0;
}
