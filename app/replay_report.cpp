/*
 * Boils a finished or interrupted replay down to one line, read straight from the live game
 * variables and the picture in `screen`. It has to run before shutDownGame(), which paints that
 * picture black and then sets `screen` to null.
 */
#include "app/replay_report.h"

#include <SDL/SDL.h>

#include <cstdio>

#include "game/achievements.h"
#include "game/play_state.h"
#include "platform/replay.h"
#include "shell/shell.h"
#include "store/exp.h"

uint32_t frameChecksum(SDL_Surface* surface) {
    // A null surface, or one that cannot be locked, yields this start value: the report then shows
    // 811c9dc5.
    uint32_t hash = 2166136261u;
    if (!surface || SDL_LockSurface(surface) != 0) return hash;
    for (int y = 0; y < surface->h; y++) {
        const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        // Two bytes a pixel: 320 pixels give 640 bytes. Padding that the pitch adds after them
        // stays out of the hash.
        for (int x = 0; x < surface->w * 2; x++) {
            hash ^= row[x];
            hash *= 16777619u;
        }
    }
    SDL_UnlockSurface(surface);
    return hash;
}

std::string replayReport() {
    std::string unlocked;
    for (int id = 1; id <= GAME_ACHIEVEMENTS; id++) {
        if (!expIsUnlocked(id)) continue;
        if (!unlocked.empty()) unlocked += ",";
        unlocked += std::to_string(id);
    }
    if (unlocked.empty()) unlocked = "-";
    char frames[80];
    if (replayReachedItsEnd())
        snprintf(frames, sizeof frames, "frames %d", platformReplayFramesPlayed());
    else
        snprintf(frames, sizeof frames, "stopped at frame %d of %d", platformReplayFramesPlayed(),
                 platformReplayFramesRecorded());
    char line[240];
    snprintf(line, sizeof line, "%s score %d level %d lives %d unlocked %s checksum %08x", frames, int(score),
             int(level), int(lives), unlocked.c_str(), frameChecksum(screen));
    return line;
}

// With 500 of 600 frames played this is false, and the report begins "stopped at frame 500 of
// 600".
bool replayReachedItsEnd() { return platformReplayFramesPlayed() >= platformReplayFramesRecorded(); }

void printReplayReport() {
    printf("%s\n", replayReport().c_str());
    fflush(stdout);
}
