/* SDL 1.2's sound device in a browser, built into the web build's libSDL
 * (tools/web-libs.sh). A browser page has no threads: instead of SDL's
 * audio thread, the page's Web Audio asks for the next samples through
 * brakkal2WebAudioFill, which runs SDL_mixer's callback just as that thread
 * would. The game opens 16-bit stereo at 22,050 Hz and gets it unchanged;
 * Web Audio plays it at that rate. */
#include <SDL_config.h>

#include <emscripten.h>

#include <SDL_audio.h>
#include <SDL_audio_c.h>
#include <SDL_sysaudio.h>

/* The one open device, while SDL has one open. */
static SDL_AudioDevice* openDevice = NULL;
static Uint8* mixBuffer = NULL;

static int WEB_Available(void) { return 1; }

/* 1, not 0: SDL then starts no thread of its own. */
static int WEB_OpenAudio(SDL_AudioDevice* device, SDL_AudioSpec* spec) {
    spec->format = AUDIO_S16SYS;
    if (spec->channels > 2) spec->channels = 2;
    SDL_CalculateAudioSpec(spec);
    mixBuffer = (Uint8*)SDL_malloc(spec->size);
    if (!mixBuffer) {
        SDL_OutOfMemory();
        return -1;
    }
    openDevice = device;
    return 1;
}

static void WEB_CloseAudio(SDL_AudioDevice* device) {
    (void)device;
    openDevice = NULL;
    SDL_free(mixBuffer);
    mixBuffer = NULL;
}

static void WEB_DeleteDevice(SDL_AudioDevice* device) { SDL_free(device); }

static SDL_AudioDevice* WEB_CreateDevice(int devindex) {
    (void)devindex;
    SDL_AudioDevice* device = (SDL_AudioDevice*)SDL_malloc(sizeof(SDL_AudioDevice));
    if (!device) {
        SDL_OutOfMemory();
        return NULL;
    }
    SDL_memset(device, 0, sizeof(SDL_AudioDevice));
    device->OpenAudio = WEB_OpenAudio;
    device->CloseAudio = WEB_CloseAudio;
    device->free = WEB_DeleteDevice;
    return device;
}

AudioBootStrap BRAKKAL2_WEB_bootstrap = {"brakkal2-web", "The page's Web Audio", WEB_Available, WEB_CreateDevice};

/* The sample rate the device was opened with, 0 while none is open. */
EMSCRIPTEN_KEEPALIVE int brakkal2WebAudioRate(void) { return openDevice ? openDevice->spec.freq : 0; }

/* Fills `frames` samples of each channel, -1 to 1, with SDL's next sound;
 * silence while the device is paused or closed. Returns the frames filled. */
EMSCRIPTEN_KEEPALIVE int brakkal2WebAudioFill(float* left, float* right, int frames) {
    int filled = 0;
    while (filled < frames) {
        SDL_AudioDevice* device = openDevice;
        if (!device || !mixBuffer) break;
        int channels = device->spec.channels;
        int chunk = device->spec.samples;
        if (chunk > frames - filled) chunk = frames - filled;
        int bytes = chunk * channels * 2;
        SDL_memset(mixBuffer, 0, bytes);
        if (!device->paused && device->spec.callback) device->spec.callback(device->spec.userdata, mixBuffer, bytes);
        const Sint16* samples = (const Sint16*)mixBuffer;
        for (int i = 0; i < chunk; i++) {
            left[filled + i] = samples[i * channels] / 32768.0f;
            right[filled + i] = samples[i * channels + channels - 1] / 32768.0f;
        }
        filled += chunk;
    }
    for (int i = filled; i < frames; i++) left[i] = right[i] = 0.0f;
    return filled;
}
