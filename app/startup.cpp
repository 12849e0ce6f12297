// Start-up, in the order the game has always run it.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <SDL/SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "app/replay_report.h"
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
#include "platform/shown_bytes.h"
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

// The files the player names are theirs, in the folder they started in.
bool startSessionRecording() {
    if (!options.replayPath.empty())
        return platformStartReplay(platformPathFromStart(options.replayPath), !options.fast) &&
               enterReplayWorld(platformReplayWorld());
    if (!options.recordPath.empty()) return platformStartRecording(platformPathFromStart(options.recordPath));
    return true;
}

bool finishSessionRecording() {
    bool stoppedEarly = platformReplaying() && !replayReachedItsEnd();
    if (platformReplaying()) printReplayReport();
    platformFinishRecording();
    platformStopReplay();
    return stoppedEarly;
}

// The window as the command line asks: --scale sets the size, else it fits
// the desktop (scan lines need at least 2), -fullscreen starts in full screen.
static PresentationRequest presentationAsked() {
    PresentationRequest request;
    request.windowScale = options.scale > 0 ? options.scale : (scanlinesRequested ? 2 : 1);
    request.fitDesktop = options.scale <= 0;
    request.scanlines = scanlinesRequested != 0;
    request.fullscreen = fullscreenRequested != 0;
    return request;
}

// On a desktop a start that goes wrong says why, in SDL's words; the
// console's launcher expects its game to stay silent.
static void tellStartProblem(const char* what) {
#ifdef BRAKKAL2_CONSOLE
    (void)what;
#else
    const char* why = SDL_GetError();
    fprintf(stderr, "brakkal2: %s: %s\n", what, why && *why ? platformShownBytes(why).c_str() : "SDL gives no reason");
#endif
}

bool startGame(int argc, char** argv) {
    if (!platformReplaying()) recordsPath = platformUserDataDir() + RECORDS_FILE;
    highScores.clear();
    if (!loadHighScores()) appendDefaultHighScores();
    readCommandLine(argc, argv);
#ifdef BRAKKAL2_CONSOLE
    // The console starts everything at once, as it always did.
    const Uint32 subsystems = SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK;
#else
    // A desktop without sound still plays: its audio is started apart.
    const Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_JOYSTICK;
#endif
    SDL_ClearError();
    if (SDL_Init(subsystems) < 0) {
        tellStartProblem("cannot open the game's window");
        return false;
    }
    bool soundReady = SDL_WasInit(SDL_INIT_AUDIO) || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!soundReady) tellStartProblem("no sound: cannot start the audio");
    SDL_ClearError();
    if (!platformOpenPresentation(presentationAsked(), GAME_CAPTION)) {
        tellStartProblem("cannot open the game's window");
        return false;
    }
    screen = platformGamePicture();
    if (!platformOpenButtons()) return false;
    joystick = platformJoystick();
    SDL_ShowCursor(SDL_DISABLE);
    // Without sound or text the game still plays: silent, or without words.
    SDL_ClearError();
    if (soundReady && Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 256) != 0)
        tellStartProblem("no sound: cannot open the audio device");
    SDL_ClearError();
    bool textReady = TTF_Init() == 0;
    if (!textReady) tellStartProblem("no text: cannot start the font library");
    if (uiFont) TTF_CloseFont(uiFont);  // a second start in one process
    uiFont = textReady ? loadFont("data/gemfont.ttf", 8) : nullptr;
    if (textReady && !uiFont) tellStartProblem("no text: cannot load the font data/gemfont.ttf");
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
