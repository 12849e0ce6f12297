// The queue of banners: every report of the store becomes a Notification with
// its text laid out and its timetable worked out, waiting for its turn.
#include <cstring>

#include "overlay/overlay.h"
#include "platform/clock.h"

std::vector<Notification> notificationQueue;

void splitDescription(const char* text, std::string& line1, std::string& line2) {
    if (!text) return;
    size_t length = strlen(text);
    if (length <= WRAP_CHARS) {
        line1 = text;
        return;
    }
    // Break at the last blank that leaves at most WRAP_CHARS characters on
    // the first line. A description with no such blank is not shown at all.
    for (size_t i = WRAP_CHARS; i >= 1; i--) {
        if (text[i] == ' ') {
            line1.assign(text, i);
            line2.assign(text + i + 1);
            return;
        }
    }
}

void overlayNotify(int id, int points, const char* title, const char* description) {
    Notification note;
    note.id = id;
    note.points = points;
    note.startTime = platformTicks();
    note.riseEnd = RISE_MS;
    note.openEnd = RISE_MS + OPEN_MS;
    if (title) note.title = title;
    note.titleEnd = note.title.empty() ? note.openEnd : note.openEnd + TEXT_MS;
    if (description) splitDescription(description, note.line1, note.line2);
    note.textEnd = note.line1.empty() ? note.titleEnd : note.titleEnd + TEXT_MS;
    note.closeEnd = note.textEnd + CLOSE_MS;
    notificationQueue.push_back(note);
}
