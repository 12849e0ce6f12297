/*
 * Ends a frame by switching the display mode if asked, presenting the picture and then saving a
 * screenshot if asked. A failed switch or save is reported on stderr and does not stop the frame.
 */
#include <SDL/SDL.h>

#include <cstdio>
#include <string>

#include "platform/buttons.h"
#include "platform/presentation.h"
#include "platform/shown_bytes.h"

static void saveScreenshot() {
    std::string path = platformSaveScreenshot();
    if (path.empty()) {
        fprintf(stderr, "brakkal2: the screenshot could not be saved\n");
        return;
    }
    printf("Screenshot saved: %s\n", platformShownBytes(path).c_str());
    // Without the flush, output to a pipe or file would wait in the buffer.
    fflush(stdout);
}

// A screenshot keeps the frame as shown, in the mode it was shown in.
void platformShowFrame(const WindowEvents& events) {
    if (events.toggleFullscreen && !platformToggleFullscreen())
        fprintf(stderr, "brakkal2: the display could not switch: %s\n", SDL_GetError());
    platformPresentFrame();
    if (events.screenshot) saveScreenshot();
}
