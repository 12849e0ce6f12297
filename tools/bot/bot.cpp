// Plays Brakkal 2 by itself to make replays for the regression tests.
//
// It searches: every few frames it forks one copy of the running game per
// candidate move, lets each play on for a while, and keeps the move whose
// copy fared best (no life lost, higher up, nearer the exit or an object,
// further in levels). Then it plays the chosen frames once more from a fresh
// start with the recorder on, so the replay holds exactly that game.
//
//   brakkal2-bot SEED LEVEL OUT.replay     search, then record
#include <SDL/SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/play_state.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/replay.h"
#include "shell/shell.h"
#include "tests/headless/headless.h"

namespace fs = std::filesystem;

namespace {

constexpr int STEP_FRAMES = 6;      // frames one chosen move is held
constexpr int LOOKAHEAD_FRAMES = 48;  // frames a candidate's copy plays on
constexpr long MAX_FRAMES = 60 * 60 * 20;

struct Move {
    uint32_t held;
};

const Move moves[] = {
    {0},
    {1u << BUTTON_LEFT},
    {1u << BUTTON_RIGHT},
    {1u << BUTTON_A},
    {(1u << BUTTON_LEFT) | (1u << BUTTON_A)},
    {(1u << BUTTON_RIGHT) | (1u << BUTTON_A)},
};

std::vector<ButtonFrame> chosenFrames;

void playFrameWith(const ButtonFrame& frame) {
    headlessQueueButtons(frame);
    runFrame();
}

void press(int button) {
    ButtonFrame frame = buttonsPressed({button});
    chosenFrames.push_back(frame);
    playFrameWith(frame);
    chosenFrames.push_back(ButtonFrame());
    playFrameWith(ButtonFrame());
}

void hold(uint32_t held, int frames) {
    ButtonFrame frame;
    frame.held = held;
    for (int i = 0; i < frames; i++) {
        chosenFrames.push_back(frame);
        playFrameWith(frame);
    }
}

// How well a game stands, from the bot's point of view.
long long standing(int startLives, bool startPower) {
    long long value = 0;
    if (screenState != SCREEN_PLAY || lives < startLives) return -100000000LL;
    value += (long long)level * 10000000LL;
    if (play.powerActive && !startPower) value += 200000;
    value += (FLOOR_Y - play.heroY) * 400;
    int heightToExit = play.heroY - play.exitY;
    value -= std::abs(play.heroX - play.exitX) * (heightToExit < 64 ? 60 : 8);
    if (play.objectState != OBJECT_NONE && !play.powerActive)
        value -= (std::abs(play.heroX - play.objectX) + std::abs(play.heroY - play.objectY)) * 30;
    return value;
}

long long tryMove(const Move& move) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return LLONG_MIN;
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        int startLives = lives;
        bool startPower = play.powerActive;
        ButtonFrame frame;
        frame.held = move.held;
        long long worst = LLONG_MAX;
        for (int i = 0; i < LOOKAHEAD_FRAMES; i++) {
            // The move, then standing still: the copy must survive both.
            playFrameWith(i < STEP_FRAMES * 2 ? frame : ButtonFrame());
            long long now = standing(startLives, startPower);
            if (now < worst) worst = now;
            if (now <= -100000000LL) break;
        }
        long long value = standing(startLives, startPower);
        if (worst <= -100000000LL) value = worst;
        if (write(pipeEnds[1], &value, sizeof value) != sizeof value) _exit(1);
        _exit(0);
    }
    close(pipeEnds[1]);
    long long value = LLONG_MIN;
    if (read(pipeEnds[0], &value, sizeof value) != sizeof value) value = LLONG_MIN;
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return value;
}

void startFresh(const std::string& dir, uint32_t seed) {
    fs::remove_all(dir);
    fs::create_directories(dir + "/card");
    const char* source = getenv("BRAKKAL2_SOURCE_DIR");
    std::string sourceDir = source ? source : ".";
    fs::create_directory_symlink(fs::absolute(sourceDir + "/data"), dir + "/data");
    fs::create_directory_symlink(fs::absolute(sourceDir + "/lang"), dir + "/lang");
    if (chdir(dir.c_str()) != 0) exit(2);
    setenv("BRAKKAL2_CARD", (dir + "/card").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // No sound: the mixer's thread would not survive the search's forks.
    setenv("SDL_AUDIODRIVER", "none", 1);
    setenv("USER", "bot", 1);
    headlessFixSeconds(seed);
    headlessSetTicks(1000);
}

bool search(uint32_t seed, int targetLevel, const std::string& dir) {
    startFresh(dir, seed);
    char name[] = "brakkal2";
    char* argv[] = {name};
    if (!startGame(1, argv)) return false;
    press(BUTTON_A);  // splash
    press(BUTTON_A);  // start a game
    bool hadPower = false;
    for (long frame = 0; frame < MAX_FRAMES; frame += STEP_FRAMES) {
        if (screenState != SCREEN_PLAY) return false;
        if (play.powerActive) hadPower = true;
        if (level >= targetLevel && hadPower) break;
        long long best = LLONG_MIN;
        const Move* chosen = &moves[0];
        for (const Move& move : moves) {
            long long value = tryMove(move);
            if (value > best) {
                best = value;
                chosen = &move;
            }
        }
        hold(chosen->held, STEP_FRAMES);
        if (frame % 600 == 0)
            fprintf(stderr, "frame %ld level %d lives %d score %d hero %d,%d power %d\n", frame, level, lives,
                    score, play.heroX, play.heroY, play.powerActive);
    }
    if (level < targetLevel || !hadPower) return false;
    // Leave as a player would: pause, abandon, and quit from the menu.
    hold(0, 2);
    hold(1u << BUTTON_START, 2);
    hold(0, 2);
    hold(1u << BUTTON_SELECT, 2);
    hold(0, 2);
    press(BUTTON_DOWN);
    press(BUTTON_A);
    return true;
}

void record(uint32_t seed, const std::string& dir, const std::string& out) {
    startFresh(dir, seed);
    platformStartRecording(out);
    char name[] = "brakkal2";
    char* argv[] = {name};
    if (!startGame(1, argv)) exit(3);
    for (const ButtonFrame& frame : chosenFrames) {
        if (quitRequested) break;
        playFrameWith(frame);
    }
    platformFinishRecording();
    shutDownGame();
}

bool writeFrames(const std::string& path) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    for (const ButtonFrame& frame : chosenFrames) fwrite(&frame, sizeof frame, 1, file);
    return fclose(file) == 0;
}

bool readFrames(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    ButtonFrame frame;
    while (fread(&frame, sizeof frame, 1, file) == 1) chosenFrames.push_back(frame);
    fclose(file);
    return !chosenFrames.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s SEED LEVEL OUT.replay\n", argv[0]);
        return 2;
    }
    uint32_t seed = uint32_t(strtoul(argv[1], nullptr, 10));
    int targetLevel = atoi(argv[2]);
    std::string out = fs::absolute(argv[3]);
    std::string dir = "/tmp/brakkal2-bot-" + std::to_string(getpid());
    std::string framesFile = dir + ".frames";
    // The search runs in a child, so that the recording starts from a
    // process as fresh as the one that will play the replay back.
    pid_t searcher = fork();
    if (searcher == 0) {
        bool found = search(seed, targetLevel, dir);
        if (!found) fprintf(stderr, "seed %u: the bot did not get there (level %d)\n", seed, level);
        _exit(found && writeFrames(framesFile) ? 0 : 1);
    }
    int status = 0;
    waitpid(searcher, &status, 0);
    fs::remove_all(dir);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !readFrames(framesFile)) return 1;
    fs::remove(framesFile);
    record(seed, dir, out);
    fs::remove_all(dir);
    fprintf(stderr, "seed %u: recorded %zu frames into %s\n", seed, chosenFrames.size(), out.c_str());
    return 0;
}
