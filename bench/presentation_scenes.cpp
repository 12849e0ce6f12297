#include "bench/presentation_scenes.h"

#include "bench/old_presentation.h"
#include "bench/scenes.h"
#include "platform/presentation.h"

static bool wordScaler = true;

void setWordScaler(bool on) { wordScaler = on; }

// The mode is opened once for a run of frames of the same scene; the frame
// in the picture is drawn once: only its presentation is measured.
static void present(const PresentationRequest& request) {
    static bool frameDrawn = false;
    const PresentationRequest& now = platformPresentationRequest();
    if (now.windowScale != request.windowScale || now.scanlines != request.scanlines ||
        now.fullscreen != request.fullscreen)
        platformChangePresentation(request);
    if (!frameDrawn) {
        drawHeaviestFrameWithBanner();
        frameDrawn = true;
    }
}

void prepareWindow() { present({1, false, false}); }
void prepareWindow2x() { present({2, false, false}); }
void prepareWindow3x() { present({3, false, false}); }
void prepareScanlines() { present({2, true, false}); }
void prepareFullscreen() { present({1, false, true}); }
void prepareFullscreenScanlines() { present({2, true, true}); }

void presentationFrame() {
    if (wordScaler)
        platformPresentFrame();
    else
        oldPresentFrame();
}
