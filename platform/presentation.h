// The window, or the screen, that shows the game's picture.
//
// The game draws every frame into one 320×240, 16-bit picture that lives from
// platformOpenPresentation to platformClosePresentation and never moves, so
// the screens and the overlay may keep it. This unit alone sets video modes:
// it keeps the display surface, enlarges the finished picture into it, and
// switches between window and full screen. On the console the picture is the
// 320×240 video surface itself.
#pragma once
#include <string>

#include "platform/presentation_layout.h"

struct SDL_Surface;
struct WindowEvents;

// Sets the window's caption, reads the desktop, creates the picture and opens
// the asked mode. SDL's video must be set up. False when no mode opens.
bool platformOpenPresentation(const PresentationRequest& request, const char* caption);
// The picture the game draws into; null while no presentation is open.
SDL_Surface* platformGamePicture();
// Shows the finished picture.
void platformPresentFrame();
// Opens another mode for the same picture. When that mode cannot be opened,
// the one before stays (or comes back) and the result is false.
bool platformChangePresentation(const PresentationRequest& request);
// Alt+Enter: full screen, or back to the window it came from.
bool platformToggleFullscreen();
const PresentationRequest& platformPresentationRequest();
const PresentationLayout& platformPresentationLayout();
// Saves the picture, as the player sees it at 1:1, as the next numbered
// file in the user's screenshots directory; its path, or "" when it cannot.
std::string platformSaveScreenshot();
// Frees the picture; the display surface goes with SDL_Quit.
void platformClosePresentation();

// The main loop's last step: switches between window and full screen when
// Alt+Enter asked for it, shows the finished frame, and saves it as a
// screenshot when F12 asked for one. In a file of its own
// (platform/show_frame.cpp), so that a front end without a display
// (tests/headless) leaves it out at link time.
void platformShowFrame(const WindowEvents& events);
