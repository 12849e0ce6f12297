// The scenes whose frames are measured. Each is brought into the same state
// before every frame, so every frame does the same work.
#pragma once

// Starts the game headless: SDL's dummy drivers, the benchmark's card, the
// test clock and scripted buttons; false when SDL cannot be set up. With a
// path, the session is recorded there as a replay (--record).
bool benchStartGame(const char* recordPath = nullptr);
void benchStopGame();

struct Scene {
    const char* name;
    const char* what;
    void (*prepare)();  // puts the scene back before a frame
    void (*frame)();    // one frame of it: the game's runFrame, headless
};

extern const Scene benchScenes[];
extern const int benchSceneCount;
const Scene* findScene(const char* name);

// The heaviest play field the rules allow, set into the game globals.
void buildHeaviestPlayField();
// That field with a banner's description over it, drawn into the picture.
void drawHeaviestFrameWithBanner();
