// brakkal2_pacing: frame pacing on a slow card. Plays recorded games through
// the real main loop at their real pace (a frame every 16 ms) on a card whose
// every flush takes 50 ms, every write 1 ms per 4 KiB and every opening of a
// file for reading 2 ms (tests/support/slow_files.cpp, linked in place of the
// plain file layer), and reports, per kind of frame, the longest frame's own
// work (from the start of the frame to the flip, the pacing sleep left out)
// and the 99.9th percentile. A replay that saves no new best score has its
// score save timed alone after it.
//
//   brakkal2_pacing [--fast-card] REPLAY
//
// One replay a process: a replay starts from a fresh process's state.
// The replay's own waiting is switched off and the pacing done here, so that
// what is timed is the frame alone while the card's writer has the real
// time between frames that it has in the game.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/replay_report.h"
#include "app/replay_world.h"
#include "bench/replay_start.h"
#include "game/achievements.h"
#include "game/highscores.h"
#include "game/play_state.h"
#include "platform/paths.h"
#include "platform/replay.h"
#include "shell/assets.h"
#include "shell/shell.h"
#include "store/card_writer.h"
#include "store/exp.h"
#include "tests/support/slow_files.h"

// As the game does: the language list is read while static objects are
// built, so the move to the game's directory comes first.
__attribute__((constructor(101))) static void enterGameDirectory() { platformEnterGameDirectory(); }

namespace {

using Clock = std::chrono::steady_clock;

const int FRAME_MS = 16;

enum FrameKind { UNLOCK, SCORE_SAVE, LEVEL_START, OTHER, KINDS };
const char* const KIND_NAMES[KINDS] = {"unlock", "score save", "level start", "the rest"};

std::vector<double> frameTimes[KINDS];
bool scoreSaveAlone = false;
// Where the longest frame of each kind was: its number and screen.
long longestFrame[KINDS];
int longestScreen[KINDS];

int unlockedCount() {
    int unlocked = 0;
    for (const AchievementDefinition& a : achievementList) unlocked += expIsUnlocked(a.id);
    return unlocked;
}

// What a frame did, by what it changed: an unlock, a new row in the score
// table, a new level (each level's start loads a background picture).
FrameKind kindOf(int unlockedBefore, const std::vector<ScoreEntry>& scoresBefore, unsigned picturesBefore) {
    if (unlockedCount() != unlockedBefore) return UNLOCK;
    bool scoresChanged = scoresBefore.size() != highScores.size() ||
                         !std::equal(scoresBefore.begin(), scoresBefore.end(), highScores.begin(),
                                     [](const ScoreEntry& a, const ScoreEntry& b) {
                                         return a.score == b.score && strcmp(a.name, b.name) == 0;
                                     });
    if (scoresChanged) return SCORE_SAVE;
    if (pictureLoads() != picturesBefore) return LEVEL_START;
    return OTHER;
}

bool playReplay(const char* path) {
    if (!startReplayGame(path)) return false;
    size_t frameNumber = 0;
    while (!quitRequested) {
        int unlockedBefore = unlockedCount();
        std::vector<ScoreEntry> scoresBefore = highScores;
        unsigned picturesBefore = pictureLoads();
        int screenBefore = screenState;
        Clock::time_point start = Clock::now();
        runFrame();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        FrameKind kind = kindOf(unlockedBefore, scoresBefore, picturesBefore);
        std::vector<double>& times = frameTimes[kind];
        if (times.empty() || ms > *std::max_element(times.begin(), times.end())) {
            longestFrame[kind] = long(frameNumber);
            longestScreen[kind] = screenBefore;
        }
        times.push_back(ms);
        frameNumber++;
        if (ms < FRAME_MS) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(FRAME_MS - ms));
    }
    fprintf(stderr, "%s: %s\n", path, replayReport().c_str());
    // A replay that never ends a game with a new best score has no frame
    // that saves the table: the save such a frame makes is timed on its own.
    if (frameTimes[SCORE_SAVE].empty()) {
        score = highScores.empty() ? 1 : highScores[0].score + 1;
        Clock::time_point start = Clock::now();
        insertHighScore();
        frameTimes[SCORE_SAVE].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        scoreSaveAlone = true;
    }
    platformStopReplay();
    shutDownGame();
    leaveReplayWorld();
    return true;
}

double percentile(std::vector<double> times, double fraction) {
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    size_t at = size_t(fraction * double(times.size() - 1) + 0.5);
    return times[std::min(at, times.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int first = 1;
    bool slow = true;
    if (argc > 1 && strcmp(argv[1], "--fast-card") == 0) {
        slow = false;
        first = 2;
    }
    if (first != argc - 1) {
        fprintf(stderr, "usage: brakkal2_pacing [--fast-card] REPLAY\n");
        return 2;
    }
    slowCardSetSlow(slow);
    if (!playReplay(argv[first])) return 1;
    printf("%-12s %8s %12s %12s   %s\n", "frame", "frames", "longest ms", "99.9 % ms", "longest at frame (screen)");
    for (int kind = 0; kind < KINDS; kind++) {
        const std::vector<double>& times = frameTimes[kind];
        double longest = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
        printf("%-12s %8zu %12.2f %12.2f", KIND_NAMES[kind], times.size(), longest, percentile(times, 0.999));
        if (kind == SCORE_SAVE && scoreSaveAlone) {
            printf("   the save alone, after the replay");
        } else if (!times.empty()) {
            printf("   %ld (%d)", longestFrame[kind], longestScreen[kind]);
        }
        printf("\n");
    }
    return 0;
}
