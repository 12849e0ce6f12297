#include "localisation/text_lines.h"
#include "screens/achievements.h"

#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "localisation/text_table.h"
#include "platform/buttons.h"
#include "screens/achievement_entries.h"
#include "screens/achievement_icons.h"
#include "screens/achievements_text.h"
#include "screens/screens.h"
#include "screens/text_places.h"
#include "shell/assets.h"
#include "shell/shell.h"
#include "shell/text.h"
#include "shell/surfaces.h"
#include "store/exp.h"

namespace {

const int PANEL_X = 4;
const int PANEL_Y = 20;
const int PANEL_WIDTH = 312;
const int PANEL_HEIGHT = 196;
// How much of the background shows through the panel behind the list.
const Uint8 PANEL_ALPHA = 176;
const int LIST_HEIGHT = ACHIEVEMENT_ROWS_SHOWN * ACHIEVEMENT_ROW_HEIGHT;
const int NO_STORE_Y = 100;
const int NO_STORE_WIDTH = 290;
const size_t NO_STORE_LINES = 3;
const int LINE_SPACING = 10;
const int SCROLL_BAR_WIDTH = 3;
const int SCROLL_THUMB_MIN = 12;

struct Colour {
    int red, green, blue;
};
const Colour HEADING = {255, 0, 0};
const Colour HINT = {255, 50, 50};
const Colour EARNED = {255, 255, 0};
const Colour WHITE = {255, 255, 255};
const Colour LOCKED_TITLE = {200, 200, 200};
const Colour LOCKED_TEXT = {160, 160, 160};
const Colour SECRET_TEXT = {140, 140, 150};
const Colour SCROLL_TRACK = {60, 56, 70};

// One achievement as the list shows it, with what it owns.
struct ListedAchievement {
    AchievementEntry entry;
    std::string title;
    std::vector<std::string> descriptionLines;
    std::string points;
    SDL_Surface* icon = nullptr;  // its own icon; null for a secret or a missing one
};

std::vector<ListedAchievement> listed;
SDL_Surface* secretIcon = nullptr;
// The level's background with the list's panel darkened into it, made once
// when the screen opens: one plain copy a frame instead of a blend.
SDL_Surface* backdrop = nullptr;
bool storeShown = false;
// Laid out once when the screen opens: measuring texts costs more than
// drawing them.
std::string pointsLine;
std::vector<std::string> noStoreLines;
int scrollHeldFrames = 0;
bool leaving = false;

void releaseList() {
    for (ListedAchievement& a : listed) freeSurface(a.icon);
    listed.clear();
    freeSurface(secretIcon);
    freeSurface(backdrop);
}

// What the screen holds when the program ends on it (the window closed)
// goes with the program.
struct ReleaseAtExit {
    ~ReleaseAtExit() { releaseList(); }
} releaseAtExit;

// The level's background under a translucent black panel, so that the
// list's texts read on any of the backgrounds.
SDL_Surface* makeBackdrop() {
    SDL_Surface* surface = surfaceLikeScreen(SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_Surface* panel = surfaceLikeScreen(PANEL_WIDTH, PANEL_HEIGHT);
    if (surface && panel) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        if (backgroundSurface) SDL_BlitSurface(backgroundSurface, nullptr, surface, nullptr);
        SDL_FillRect(panel, nullptr, SDL_MapRGB(panel->format, 0, 0, 0));
        SDL_SetAlpha(panel, SDL_SRCALPHA, PANEL_ALPHA);
        SDL_Rect at = {Sint16(PANEL_X), Sint16(PANEL_Y), 0, 0};
        SDL_BlitSurface(panel, nullptr, surface, &at);
    }
    freeSurface(panel);
    return surface;
}

ListedAchievement listAchievement(const AchievementEntry& entry) {
    ListedAchievement a;
    a.entry = entry;
    a.points = std::to_string(entry.points);
    if (entry.secret) {
        a.title = textTable.line(LINE_SECRET_TITLE);
        a.descriptionLines = wrapText(textTable.line(LINE_SECRET_DESCRIPTION), ACHIEVEMENT_DESCRIPTION_WIDTH,
                                      ACHIEVEMENT_DESCRIPTION_LINES);
        return a;
    }
    // A store without a text for it in any language still shows which one it is.
    a.title = entry.title.empty() ? "#" + std::to_string(entry.id) : entry.title;
    a.descriptionLines = wrapText(entry.description, ACHIEVEMENT_DESCRIPTION_WIDTH, ACHIEVEMENT_DESCRIPTION_LINES);
    a.icon = loadAchievementIcon(entry.id, !entry.unlocked);
    return a;
}

int lastTopRow() {
    int last = int(listed.size()) - ACHIEVEMENT_ROWS_SHOWN;
    return last > 0 ? last : 0;
}

void scrollBy(int rows) {
    frontEnd.achievementsTopRow += rows;
    if (frontEnd.achievementsTopRow > lastTopRow()) frontEnd.achievementsTopRow = lastTopRow();
    if (frontEnd.achievementsTopRow < 0) frontEnd.achievementsTopRow = 0;
}

// A held Up or Down goes on scrolling after a moment, as lists do.
void repeatHeldScroll(bool pressedNow) {
    bool up = platformButtonHeld(BUTTON_UP), down = platformButtonHeld(BUTTON_DOWN);
    if (pressedNow || up == down) {
        scrollHeldFrames = 0;
        return;
    }
    scrollHeldFrames++;
    int sinceDelay = scrollHeldFrames - SCROLL_REPEAT_DELAY_FRAMES;
    if (sinceDelay >= 0 && sinceDelay % SCROLL_REPEAT_EVERY_FRAMES == 0) scrollBy(down ? 1 : -1);
}

void handleButtons() {
    const ButtonFrame& buttons = platformButtons();
    bool scrolled = false;
    for (int i = 0; i < buttons.pressCount; i++) {
        int button = buttons.presses[i];
        if (button == BUTTON_R || button == BUTTON_SELECT) leaving = true;
        if (button == BUTTON_UP || button == BUTTON_DOWN) {
            scrollBy(button == BUTTON_DOWN ? 1 : -1);
            scrolled = true;
        }
    }
    repeatHeldScroll(scrolled);
}

void drawLine(const std::string& text, int x, int y, const Colour& c) {
    drawText(screen, text.c_str(), x, y, c.red, c.green, c.blue);
}

void drawShadowedLine(const std::string& text, int x, int y, const Colour& c) {
    drawShadowedText(screen, text.c_str(), x, y, c.red, c.green, c.blue);
}

void fillBox(int x, int y, int width, int height, const Colour& c) {
    SDL_Rect box = {Sint16(x), Sint16(y), Uint16(width), Uint16(height)};
    SDL_FillRect(screen, &box, SDL_MapRGB(screen->format, Uint8(c.red), Uint8(c.green), Uint8(c.blue)));
}

void drawBackdrop() {
    if (backdrop) SDL_BlitSurface(backdrop, nullptr, screen, nullptr);
}

void drawPointsLine() {
    int x = ACHIEVEMENTS_POINTS_RIGHT - textWidth(pointsLine.c_str());
    drawShadowedLine(pointsLine, x, ACHIEVEMENTS_HEADING.y, EARNED);
}

void drawRow(const ListedAchievement& a, int y) {
    const AchievementEntry& e = a.entry;
    SDL_Surface* icon = e.secret ? secretIcon : a.icon;
    if (icon) {
        // A picture larger than an icon shows its top-left corner.
        SDL_Rect part = {0, 0, Uint16(ACHIEVEMENT_ICON_SIDE), Uint16(ACHIEVEMENT_ICON_SIDE)};
        SDL_Rect at = {Sint16(ACHIEVEMENT_ICON_X), Sint16(y + 4), 0, 0};
        SDL_BlitSurface(icon, &part, screen, &at);
    }
    const Colour& title = e.unlocked ? EARNED : e.secret ? SECRET_TEXT : LOCKED_TITLE;
    const Colour& text = e.unlocked ? WHITE : e.secret ? SECRET_TEXT : LOCKED_TEXT;
    drawLine(a.title, ACHIEVEMENT_TEXT_X, y + 1, title);
    for (size_t i = 0; i < a.descriptionLines.size(); i++)
        drawLine(a.descriptionLines[i], ACHIEVEMENT_TEXT_X, y + 11 + LINE_SPACING * int(i), text);
    int pointsX = ACHIEVEMENT_POINTS_RIGHT - textWidth(a.points.c_str());
    drawLine(a.points, pointsX, y + 1, e.unlocked ? EARNED : LOCKED_TEXT);
    if (e.unlocked) drawCheckMark(screen, ACHIEVEMENT_POINTS_RIGHT + 4, y + 3, EARNED.red, EARNED.green, EARNED.blue);
}

// Where the rows shown stand in the whole list; no bar when all fit.
void drawScrollBar() {
    int count = int(listed.size());
    if (count <= ACHIEVEMENT_ROWS_SHOWN) return;
    fillBox(SCROLL_BAR_X, ACHIEVEMENT_LIST_TOP, SCROLL_BAR_WIDTH, LIST_HEIGHT, SCROLL_TRACK);
    int thumb = LIST_HEIGHT * ACHIEVEMENT_ROWS_SHOWN / count;
    if (thumb < SCROLL_THUMB_MIN) thumb = SCROLL_THUMB_MIN;
    int thumbY = ACHIEVEMENT_LIST_TOP + (LIST_HEIGHT - thumb) * frontEnd.achievementsTopRow / lastTopRow();
    fillBox(SCROLL_BAR_X, thumbY, SCROLL_BAR_WIDTH, thumb, WHITE);
}

void drawList() {
    for (int row = 0; row < ACHIEVEMENT_ROWS_SHOWN; row++) {
        size_t index = size_t(frontEnd.achievementsTopRow + row);
        if (index >= listed.size()) break;
        drawRow(listed[index], ACHIEVEMENT_LIST_TOP + row * ACHIEVEMENT_ROW_HEIGHT);
    }
    drawScrollBar();
}

// Without a card or a profile there is nothing to list; the screen says so.
void drawNoStore() {
    for (size_t i = 0; i < noStoreLines.size(); i++) {
        int x = (SCREEN_WIDTH - textWidth(noStoreLines[i].c_str())) / 2;
        drawLine(noStoreLines[i], x, NO_STORE_Y + LINE_SPACING * int(i), WHITE);
    }
}

void drawAchievementsScreen() {
    drawBackdrop();
    drawPlacedShadowed(ACHIEVEMENTS_HEADING, HEADING.red, HEADING.green, HEADING.blue);
    if (storeShown) {
        drawPointsLine();
        drawList();
    } else {
        drawNoStore();
    }
    drawPlacedShadowed(ACHIEVEMENTS_HINT, HINT.red, HINT.green, HINT.blue);
}

}  // namespace

void enterAchievements() {
    releaseList();
    storeShown = expIsOpen() != 0;
    std::vector<AchievementEntry> entries = readAchievementEntries();
    pointsLine = fillNumbers(textTable.line(LINE_ACHIEVEMENTS_POINTS), {earnedPoints(entries), totalPoints(entries)});
    noStoreLines = wrapText(textTable.line(LINE_NO_ACHIEVEMENT_STORE), NO_STORE_WIDTH, NO_STORE_LINES);
    for (const AchievementEntry& entry : entries) listed.push_back(listAchievement(entry));
    secretIcon = makeSecretIcon();
    backdrop = makeBackdrop();
    frontEnd.achievementsTopRow = 0;
    scrollHeldFrames = 0;
    leaving = false;
}

int achievementsListed() { return int(listed.size()); }

// The frame that leaves is still drawn, so that no black frame shows between
// the screen and the menu.
void achievementsFrame() {
    handleButtons();
    drawAchievementsScreen();
    if (leaving) {
        releaseList();
        leaving = false;
        screenState = SCREEN_MENU;
    }
}
