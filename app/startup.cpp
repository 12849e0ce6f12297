// Start-up, in the order the game has always run it.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <SDL/SDL_ttf.h>

#include <cstdlib>

#include "app/app.h"
#include "app/replay_world.h"
#include "game/achievements.h"
#include "game/highscores.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/presentation.h"
#include "platform/profile.h"
#include "platform/random.h"
#include "platform/replay.h"
#include "shell/assets.h"
#include "shell/options.h"
#include "shell/shell.h"
#include "store/exp.h"

// A replay plays on its private card, set up before the game starts; a
// recording keeps the world the session starts in.
static void openAchievementStore() {
    if (platformReplaying()) return;
    expSetStoreRoot((platformCardMountPoint() + "/exp/").c_str());
    platformPrepareDesktopProfile();
    if (platformRecording()) platformRecordWorld(captureReplayWorld());
}

bool startSessionRecording() {
    if (!options.replayPath.empty())
        return platformStartReplay(options.replayPath, !options.fast) && enterReplayWorld(platformReplayWorld());
    if (!options.recordPath.empty()) return platformStartRecording(options.recordPath);
    return true;
}

// The window as the command line asks: -scanlines alone is a 640×480
// window, --scale sets the size, -fullscreen starts in full screen.
static PresentationRequest presentationAsked() {
    PresentationRequest request;
    request.windowScale = options.scale > 0 ? options.scale : (scanlinesRequested ? 2 : 1);
    request.scanlines = scanlinesRequested != 0;
    request.fullscreen = fullscreenRequested != 0;
    return request;
}

bool startGame(int argc, char** argv) {
    if (!platformReplaying()) recordsPath = platformUserDataDir() + RECORDS_FILE;
    highScores.clear();
    if (!loadHighScores()) appendDefaultHighScores();
    readCommandLine(argc, argv);
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) return false;
    if (!platformOpenPresentation(presentationAsked(), GAME_CAPTION)) return false;
    screen = platformGamePicture();
    if (!platformOpenButtons()) return false;
    joystick = platformJoystick();
    SDL_ShowCursor(SDL_DISABLE);
    Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 256);
    TTF_Init();
    if (uiFont) TTF_CloseFont(uiFont);  // a second start in one process
    uiFont = loadFont("data/gemfont.ttf", 8);
    seedRandom(platformSeconds());
    openAchievementStore();
    registerAchievements();
    loadSprites();
    loadBackground();
    loadSounds();
    seedRandom(platformSeconds());
    setMasterVolume(masterVolume);
    startFramePacing();
    screenState = SCREEN_SPLASH;
    quitRequested = 0;
    return true;
}
