#include "platform/web/browser.h"

#include <SDL/SDL.h>
#include <emscripten.h>

#include <cstdlib>

#include "platform/controls.h"
#include "platform/handed_buttons.h"
#include "platform/replay.h"
#include "platform/touch.h"

// SDL's own doors for a video driver's input, which the dummy driver leaves
// unused: they keep SDL's key state and modifiers as a real window's would.
extern "C" int SDL_PrivateKeyboard(Uint8 state, SDL_keysym* key);
extern "C" int SDL_PrivateAppActive(Uint8 gain, Uint8 state);

// SDL's dummy video keeps the picture in memory, where the page takes it
// from; SDL starts it only when asked by name.
__attribute__((constructor)) static void useMemoryVideo() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

static const double FRAME_MS = 16.0;
// After a slow or hidden spell the game goes on where it was, and does not
// race through the frames it missed.
static const int MOST_FRAMES_PER_CALLBACK = 2;
// A replay played flat out still lets the page draw now and then.
static const double FLAT_OUT_SLICE_MS = 40.0;

static void (*runOneFrame)() = nullptr;
static bool (*loopDone)() = nullptr;
static int (*finishGame)() = nullptr;
static double lastCallback = 0;
static double owedMs = 0;
static bool running = false;

static bool flatOut() { return platformReplaying() && !replayPaced(); }

[[noreturn]] static void endGame() {
    running = false;
    emscripten_cancel_main_loop();
    int status = finishGame();
    EM_ASM({
        if (Module.brakkal2Ended) Module.brakkal2Ended($0);
    }, status);
    exit(status);
}

static void browserCallback() {
    double now = emscripten_get_now();
    if (flatOut()) {
        while (!loopDone() && emscripten_get_now() - now < FLAT_OUT_SLICE_MS) runOneFrame();
    } else {
        owedMs += now - lastCallback;
        if (owedMs > MOST_FRAMES_PER_CALLBACK * FRAME_MS) owedMs = MOST_FRAMES_PER_CALLBACK * FRAME_MS;
        while (owedMs >= FRAME_MS && !loopDone()) {
            runOneFrame();
            owedMs -= FRAME_MS;
        }
    }
    lastCallback = now;
    if (loopDone()) endGame();
}

void platformRunBrowserLoop(void (*frame)(), bool (*done)(), int (*finish)()) {
    runOneFrame = frame;
    loopDone = done;
    finishGame = finish;
    bool underNode = EM_ASM_INT({ return typeof window === 'undefined' ? 1 : 0; });
    if (underNode) {
        while (!loopDone()) runOneFrame();
        endGame();
    }
    lastCallback = emscripten_get_now();
    owedMs = FRAME_MS;
    running = true;
    // The browser's refresh drives the loop; this call unwinds main.
    emscripten_set_main_loop(browserCallback, 0, 1);
    abort();
}

// The page's keys, already turned into SDL 1.2's key symbols.
extern "C" EMSCRIPTEN_KEEPALIVE void brakkal2WebKey(int pressed, int sym) {
    SDL_keysym key = {};
    key.sym = SDLKey(sym);
    key.unicode = 0;
    SDL_PrivateKeyboard(pressed ? SDL_PRESSED : SDL_RELEASED, &key);
}

// The page shown or hidden, the window's focus gained or lost: fingers and
// pad let go, as the page lets go of its keys.
extern "C" EMSCRIPTEN_KEEPALIVE void brakkal2WebFocus(int gained) {
    if (!gained) handedLetGo();
    SDL_PrivateAppActive(gained ? 1 : 0, SDL_APPINPUTFOCUS | SDL_APPACTIVE);
}

// The page's touch controls, placed anew after each layout, in the page's
// pixels. A button goes by its name in the controls file ("a", "start");
// the result is its number, or -1 for a name no button has.
extern "C" EMSCRIPTEN_KEEPALIVE void brakkal2WebClearControls() { touchClearControls(); }
extern "C" EMSCRIPTEN_KEEPALIVE void brakkal2WebPlaceCross(float x, float y, float radius) {
    touchPlaceCross(x, y, radius);
}
extern "C" EMSCRIPTEN_KEEPALIVE int brakkal2WebPlaceButton(const char* name, float left, float top, float width,
                                                           float height) {
    int button = controlsButtonOfName(name ? name : "");
    if (button != NO_BUTTON) touchPlaceButton(button, left, top, width, height);
    return button;
}
extern "C" EMSCRIPTEN_KEEPALIVE void brakkal2WebPlacePicture(float left, float top, float width, float height) {
    touchPlacePicture(left, top, width, height);
}

// The buttons the fingers hold, one bit a button, for the page to light
// them; and a button's name, as the controls file writes it.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned brakkal2WebTouchHeld() { return touchButtonsHeld(); }
extern "C" EMSCRIPTEN_KEEPALIVE const char* brakkal2WebButtonName(int button) { return controlsButtonName(button); }

enum FingerPhase { FINGER_DOWN = 0, FINGER_MOVED = 1, FINGER_UP = 2 };

// One finger's touch as the browser gives it, in the page's pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void brakkal2WebFinger(int phase, int finger, float x, float y) {
    if (phase == FINGER_DOWN) handedFingerDown(finger, x, y);
    if (phase == FINGER_MOVED) handedFingerMoved(finger, x, y);
    if (phase == FINGER_UP) handedFingerUp(finger);
}

// The browser's gamepad as read now: its buttons in the standard layout,
// one bit each, and its left stick.
extern "C" EMSCRIPTEN_KEEPALIVE void brakkal2WebPad(unsigned pressed, float stickX, float stickY) {
    handedPadReading(pressed, stickX, stickY);
}

static void stopNow(void*) {
    if (running) endGame();
}

// Another tab takes the game over: this one ends its session as a closed
// window does, everything saved. A hidden page draws no frames, so the end
// does not wait for one.
extern "C" EMSCRIPTEN_KEEPALIVE void brakkal2WebStop() { emscripten_async_call(stopNow, nullptr, 0); }
