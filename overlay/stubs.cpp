// Placeholders until the overlay is built.
#include "overlay/overlay.h"

// Satisfies overlay.h without drawing: notifications are dropped and the description lines left
// untouched, while the enabled flag is still stored.
std::vector<Notification> notificationQueue;
int32_t overlayEnabled = 1;

void overlayNotify(int, int, const char*, const char*) {}
void splitDescription(const char*, std::string&, std::string&) {}
void overlayInit(SDL_Surface*) {}
void overlayDraw() {}
void overlayFree() {}
void overlaySetEnabled(int flag) { overlayEnabled = flag; }
void overlayDrawText(SDL_Surface*, const char*, int, int, int, int, int, _TTF_Font*) {}
