// The notification overlay: banners for the login and every unlocked
// achievement, drawn over whatever screen is showing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;
struct _TTF_Font;

constexpr uint32_t RISE_MS = 150;
constexpr uint32_t OPEN_MS = 150;
constexpr uint32_t TEXT_MS = 2150;
constexpr uint32_t CLOSE_MS = 200;
constexpr size_t WRAP_CHARS = 48;

struct Notification {
    int32_t id = 0;
    int32_t points = 0;
    std::string title;
    std::string line1;
    std::string line2;
    uint32_t startTime = 0;
    uint32_t riseEnd = 0;
    uint32_t openEnd = 0;
    uint32_t titleEnd = 0;
    uint32_t textEnd = 0;
    uint32_t closeEnd = 0;
};

extern std::vector<Notification> notificationQueue;
extern int32_t overlayEnabled;

void overlayNotify(int id, int points, const char* title, const char* description);
void splitDescription(const char* text, std::string& line1, std::string& line2);

// The banners are drawn into `screen` until overlayFree: the game's picture,
// which stays the same surface whatever the display does.
void overlayInit(SDL_Surface* screen);
void overlayDraw();
void overlayFree();
void overlaySetEnabled(int flag);
void overlayDrawText(SDL_Surface* surface, const char* text, int x, int y, int red, int green,
                     int blue, _TTF_Font* font);
