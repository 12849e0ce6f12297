// Draws the game's pictures the way the game loads them, for a person to
// look at: every sprite frame side by side, and each background with a bit
// of play over it. Run in the game's directory:
//
//   asset_preview OUTPUT_DIR
//
// writes OUTPUT_DIR/sprites.bmp and OUTPUT_DIR/scene1.bmp .. scene5.bmp.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "localisation/text_table.h"
#include "shell/assets.h"
#include "shell/shell.h"
#include "shell/text.h"

namespace {

void fill(int r, int g, int b) { SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, r, g, b)); }

// Frames of a slot array in a row from (x, y); returns the x after them.
int row(SDL_Surface* const* frames, int count, int x, int y) {
    for (int i = 0; i < count; i++) {
        drawSprite(frames[i], x, y);
        if (frames[i]) x += frames[i]->w;
    }
    return x + 4;
}

void drawSpriteSheet() {
    fill(60, 70, 90);
    row(heroFrames, HERO_FRAMES, 2, 2);
    int x = row(rock32Frames, ROCK_FRAMES, 2, 22);
    x = row(rock16Frames, ROCK_FRAMES, x, 22);
    row(rock8Frames, ROCK_FRAMES, x, 22);
    x = row(explo32Frames, EXPLOSION_FRAMES, 2, 42);
    row(explo16Frames, EXPLOSION_FRAMES, x, 42);
    x = row(explo8Frames, EXPLOSION_FRAMES, 2, 62);
    x = row(objectFrames, OBJECT_FRAMES, x, 62);
    x = row(&exitSurface, 1, x, 62);
    row(powerRingFrames, POWER_RING_FRAMES, x, 58);
    drawSprite(raySurface, 2, 90);
    const char* sample = "Level 3     Lives 3     Score 1230     \xC4\xD6\xDC \xE9\xE8\xE0 \xF1\xBF\xA1";
    drawText(screen, sample, 40, 100, 255, 255, 255);
    for (int i = 0; i < 5; i++) drawText(screen, textTable.line(1 + i), 40, 115 + 10 * i, 255, 255, 255);
}

// A background with a heap, the hero in his power ring, the object, the
// exit, a falling rock, an explosion and the status line.
void drawPlayScene(int n) {
    fill(0, 0, 0);
    char file[32];
    snprintf(file, sizeof file, "data/back0%i.bmp", n);
    if (SDL_Surface* back = SDL_LoadBMP(file)) {
        SDL_BlitSurface(back, nullptr, screen, nullptr);
        SDL_FreeSurface(back);
    }
    SDL_Surface* const* rocks = n % 3 == 1 ? rock32Frames : n % 3 == 2 ? rock16Frames : rock8Frames;
    SDL_Surface* const* explosions = n % 3 == 1 ? explo32Frames : n % 3 == 2 ? explo16Frames : explo8Frames;
    int width = rocks[0] ? rocks[0]->w : 32;
    drawSprite(raySurface, 200, 30);
    drawSprite(exitSurface, 152, 40);
    for (int i = 0; i < 10; i++) drawSprite(rock32Frames[i % 5], 32 * i, 224);
    for (int i = 0; i < 6; i++) drawSprite(rocks[(i * 3 + n) % 5], 64 + width * i, 208);
    for (int i = 0; i < 3; i++) drawSprite(rocks[(i + n) % 5], 64 + width * (i + 1), 192);
    drawSprite(rocks[n % 5], 64 + width * 2, 176);
    drawSprite(rocks[(n + 1) % 5], 240, 100);
    drawSprite(explosions[2], 240 + width, 208);
    drawSprite(powerRingFrames[n % 2], 30 - 4, 208 - 8);
    drawSprite(heroFrames[n], 30, 208);
    drawSprite(objectFrames[n], 280, 208);
    char status[128];
    snprintf(status, sizeof status, "Level %i     Lives %i     Score %i     ", n * 3, 3, n * 1230);
    drawText(screen, status, 21, 4, 0, 0, 0);
    drawText(screen, status, 20, 3, 255, 255, 255);
    int w = textWidth(status);
    drawSprite(objectFrames[n], w + 20, 0);
    drawText(screen, " 23", w + 45, 4, 0, 0, 0);
    drawText(screen, " 23", w + 44, 3, 255, 255, 255);
}

void save(const std::string& path) {
    if (SDL_SaveBMP(screen, path.c_str()) != 0) fprintf(stderr, "cannot write %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: asset_preview OUTPUT_DIR (run in the game's directory)\n");
        return 2;
    }
    std::string out = argv[1];
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, 0);
    if (!screen || TTF_Init() != 0) return 1;
    uiFont = TTF_OpenFont("data/gemfont.ttf", 8);
    textTable.load(0);
    loadSprites();
    drawSpriteSheet();
    save(out + "/sprites.bmp");
    for (int n = 1; n <= 5; n++) {
        drawPlayScene(n);
        save(out + "/scene" + std::to_string(n) + ".bmp");
    }
    freeSprites();
    if (uiFont) TTF_CloseFont(uiFont);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
