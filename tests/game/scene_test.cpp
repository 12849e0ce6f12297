/*
 * Checks drawScene by what it leaves on a dummy 16-bit screen. The game's picture slots are filled
 * with plain one-colour surfaces, so the colour of a pixel tells which picture was drawn there
 * last. Drawing also moves the animation counters, so several tests call drawScene repeatedly and
 * follow the pixels along with the counters in the game state. The text tests compare the top
 * strip of the screen with the same strings drawn by drawText, and are skipped when no font can be
 * opened.
 */
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "game/scene.h"
#include "game_fixture.h"
#include "localisation/text_table.h"
#include "shell/assets.h"
#include "shell/text.h"
#include "tests/headless/headless.h"

namespace {

// Colours that survive the 16-bit screen unchanged.
const Rgb BACKGROUND{0, 0, 248};
const Rgb EXIT{248, 248, 0};
const Rgb RAY{200, 200, 200};
// The two pictures the ring switches between. They differ clearly in green, so one sampled pixel
// is enough to tell them apart.
const Rgb RING[2] = {{0, 252, 0}, {0, 128, 0}};
const Rgb HERO{248, 0, 0};
const Rgb ROCK32[5] = {{64, 0, 0}, {72, 0, 0}, {80, 0, 0}, {88, 0, 0}, {96, 0, 0}};
const Rgb ROCK8[5] = {{0, 64, 64}, {0, 72, 72}, {0, 80, 80}, {0, 88, 88}, {0, 96, 96}};
// The red part grows by 8 per frame from 104, which lets the animation test turn a pixel back into
// a frame number: (120 - 104) / 8 = 2.
const Rgb EXPLO32[6] = {{104, 0, 104}, {112, 0, 112}, {120, 0, 120},
                        {128, 0, 128}, {136, 0, 136}, {144, 0, 144}};

// A grey of its own for each object's picture, all darker than the ray.
Rgb objectColour(int frame) {
    // Steps of 8 keep neighbouring greys apart after the screen has cut each channel to fewer
    // bits. Frame 0 gives 8, so no object is as black as a cleared screen.
    int grey = 8 * (frame + 1);
    return {grey, grey, grey};
}

// A test picture: one colour, with a magenta (transparent) top-left pixel.
class Pictures {
public:
    // Makes a surface and keeps its pointer in the list, so this class owns it and callers must
    // not free it.
    SDL_Surface* make(int w, int h, Rgb c) {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SRCCOLORKEY, w, h, 16, 0, 0, 0, 0);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, c.r, c.g, c.b));
        SDL_Rect corner = {0, 0, 1, 1};
        SDL_FillRect(s, &corner, SDL_MapRGB(s->format, 255, 0, 255));
        SDL_SetColorKey(s, SDL_SRCCOLORKEY, SDL_MapRGB(s->format, 255, 0, 255));
        made.push_back(s);
        return s;
    }
    // Frees the surfaces it made and then clears the game's picture slots, which would otherwise
    // still point at freed memory when the next test draws. backgroundSurface is cleared here but
    // not freed, as it never enters the list.
    ~Pictures() {
        for (SDL_Surface* s : made) SDL_FreeSurface(s);
        SDL_Surface** slots[] = {&exitSurface, &raySurface, &backgroundSurface};
        for (SDL_Surface** slot : slots) *slot = nullptr;
        for (auto& f : heroFrames) f = nullptr;
        for (auto& f : powerRingFrames) f = nullptr;
        for (auto& f : objectFrames) f = nullptr;
        for (auto& f : rock32Frames) f = nullptr;
        for (auto& f : rock8Frames) f = nullptr;
        for (auto& f : explo32Frames) f = nullptr;
    }

private:
    std::vector<SDL_Surface*> made;
};

// Fixture with a screen and a full set of test pictures. Members are destroyed in reverse order,
// so the pictures go before the display they were made for.
class Scene : public GameTest {
protected:
    DummyScreen display;
    Pictures pictures;

    void SetUp() override {
        GameTest::SetUp();
        // Made apart from the other pictures because it must cover the whole screen without a
        // transparent corner. TearDown therefore has to free it.
        backgroundSurface = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0, 0, 0, 0);
        SDL_FillRect(backgroundSurface, nullptr,
                     SDL_MapRGB(backgroundSurface->format, BACKGROUND.r, BACKGROUND.g, BACKGROUND.b));
        exitSurface = pictures.make(16, 16, EXIT);
        raySurface = pictures.make(32, 64, RAY);
        // The ring is 24 px wide against the hero's 16, so it shows 4 px beyond him on each side.
        // The tests sample that margin.
        for (int i = 0; i < 2; i++) powerRingFrames[i] = pictures.make(24, 24, RING[i]);
        for (auto& f : heroFrames) f = pictures.make(16, 16, HERO);
        for (int i = 0; i < OBJECT_FRAMES; i++) objectFrames[i] = pictures.make(16, 16, objectColour(i));
        for (int i = 0; i < 5; i++) rock32Frames[i] = pictures.make(32, 16, ROCK32[i]);
        for (int i = 0; i < 5; i++) rock8Frames[i] = pictures.make(8, 16, ROCK8[i]);
        for (int i = 0; i < 6; i++) explo32Frames[i] = pictures.make(32, 16, EXPLO32[i]);
    }

    void TearDown() override {
        SDL_FreeSurface(backgroundSurface);
        backgroundSurface = nullptr;
        GameTest::TearDown();
    }

    static Rgb at(int x, int y) { return pixelAt(screen, x, y); }

    // A colour as the 16-bit screen gives it back.
    static Rgb shown(Rgb c) {
        Uint8 r, g, b;
        // Sends the expected colour through the same conversion as a drawn pixel, so rounding in
        // the 16-bit format affects both sides of a comparison alike.
        SDL_GetRGB(SDL_MapRGB(screen->format, c.r, c.g, c.b), screen->format, &r, &g, &b);
        return {r, g, b};
    }
};

TEST_F(Scene, LaterThingsCoverEarlierOnes) {
    play.exitX = 88;
    play.heroX = 100;  // over the exit
    // The hero covers x 100 to 115 and the ring 96 to 119, so of the exit at 88 to 103 the stretch
    // up to 95 stays free. That is why the exit is sampled at x 90 and the ring at 97.
    play.heroY = 48;
    givePower(Fly);
    play.objectState = OBJECT_FALLING;  // an object still in play while a power runs
    play.objectKind = Climb;
    play.objectX = 110;
    play.objectY = 56;
    landedRocks = {Rock{128, 50, 0, 2}};
    fallingRocks = {Rock{64, 208, 1, 4}};   // over the floor
    explosions = {Explosion{128, 40, 3}};  // over the landed rock
    rayFrames = 5;
    rayX = 200;
    drawScene();

    EXPECT_EQ(at(5, 120), shown(BACKGROUND));
    EXPECT_EQ(at(210, 40), shown(RAY));
    EXPECT_EQ(at(90, 60), shown(EXIT)) << "left of the hero";
    EXPECT_EQ(at(97, 45), shown(RING[0])) << "the ring reaches above the hero";
    EXPECT_EQ(at(102, 50), shown(HERO)) << "the hero covers exit and ring";
    EXPECT_EQ(at(100, 48), shown(RING[0])) << "the hero's transparent corner shows the ring";
    // Kinds count from 1 and pictures from 0, hence the subtraction.
    EXPECT_EQ(at(112, 60), shown(objectColour(Climb - 1))) << "the object covers the hero";
    EXPECT_EQ(at(130, 60), shown(ROCK32[2])) << "a rock covers the object";
    EXPECT_EQ(at(130, 45), shown(EXPLO32[3])) << "an explosion covers rocks";
    EXPECT_EQ(at(70, 215), shown(ROCK32[4])) << "a falling rock covers the floor";
    EXPECT_EQ(at(22, 5), shown(objectColour(Climb - 1))) << "the power icon; no font, so no status line width";
    // Drawing is what advances the animations: one call moves the explosion from frame 3 to 4 and
    // uses up one of the ray's five frames.
    EXPECT_EQ(explosions[0].frame, 4);
    EXPECT_EQ(rayFrames, 4);
}

TEST_F(Scene, TheFloorIsAlwaysLargeRocksAndRocksUseTheLevelsPictures) {
    useRockWidth(8);
    landedRocks = {Rock{8, 100, 0, 1}};
    drawScene();
    // Ten rocks of 32 px fill the 320 px, with the five variants repeating, although the level
    // itself uses 8-px rocks.
    for (int i = 0; i < 10; i++) EXPECT_EQ(at(32 * i + 5, 230), shown(ROCK32[i % 5])) << "floor rock " << i;
    EXPECT_EQ(at(12, 108), shown(ROCK8[1]));
    EXPECT_EQ(at(17, 108), shown(BACKGROUND)) << "an 8-px rock is 8 px wide";
}

TEST_F(Scene, AnimationsMoveOncePerDrawnFrame) {
    givePower(HighJump);
    play.heroX = 100;
    play.heroY = 100;
    play.ringBlink = 0;
    explosions = {Explosion{0, 100, 0}};
    rayFrames = 12;
    rayX = 200;
    respawnTimer = 4;
    play.heroState = Respawning;
    std::string ring, hero, explosion, ray;
    for (int i = 0; i < 13; i++) {
        // Without this, a pixel left over from the previous pass could be taken for something
        // drawn in this one.
        SDL_FillRect(screen, nullptr, 0);
        drawScene();
        ring += at(97, 110) == shown(RING[0]) ? 'a' : at(97, 110) == shown(RING[1]) ? 'b' : '?';
        hero += at(105, 105) == shown(HERO) ? 'H' : '.';
        // The integer division drops what is left below a step of 8, so a slightly rounded red
        // value still gives the right digit.
        explosion += at(10, 105) == shown(BACKGROUND) ? '.' : char('0' + (at(10, 105).r - 104) / 8);
        ray += at(210, 40) == shown(RAY) ? 'R' : '.';
    }
    // The counter moves before the picture is chosen, so starting from 0 shows four of the five
    // frames first. After seven of the other picture the cycle of 12 begins again, giving the last
    // two letters.
    EXPECT_EQ(ring, "aaaabbbbbbbaa") << "five frames of one picture, seven of the other";
    EXPECT_EQ(hero, "H.H.HHHHHHHHH") << "blinks while the timer runs";
    EXPECT_EQ(play.heroState, Normal);
    EXPECT_EQ(explosion, "012345.......");
    // The frame stops at 6 even though seven more draws follow, so a finished explosion can wait
    // any time for its removal.
    EXPECT_EQ(explosions[0].frame, 6) << "left for updateRocks to remove";
    EXPECT_EQ(ray, "RRRRRRRRRRRR.");
    EXPECT_EQ(rayFrames, 0);
}

TEST_F(Scene, TheHeroIsNormalAgainAfter61DrawnFrames) {
    respawnTimer = RESPAWN_FRAMES;
    play.heroState = Respawning;
    // Stops one draw short to pin the end of the respawn to the exact frame: after 60 draws the
    // state still holds, and the 61st changes it.
    for (int i = 0; i < 60; i++) drawScene();
    EXPECT_EQ(play.heroState, Respawning);
    drawScene();
    EXPECT_EQ(play.heroState, Normal);
    EXPECT_EQ(respawnTimer, 0);
}

TEST_F(Scene, WithoutPicturesNothingIsDrawnAndNothingFails) {
    Pictures none;
    for (auto& f : heroFrames) f = nullptr;
    // The background belongs to no Pictures object, so it is freed by hand. With the pointer
    // cleared, TearDown's SDL_FreeSurface gets null, which SDL ignores.
    SDL_FreeSurface(backgroundSurface);
    backgroundSurface = nullptr;
    exitSurface = raySurface = nullptr;
    for (auto& f : rock32Frames) f = nullptr;
    SDL_FillRect(screen, nullptr, 0);
    givePower(Fly);
    rayFrames = 3;
    drawScene();
    EXPECT_EQ(at(100, 100), (Rgb{0, 0, 0})) << "the cleared screen shows through";
    // The ray's countdown runs on without its picture, so game timing does not depend on which
    // files could be loaded.
    EXPECT_EQ(rayFrames, 2);
}

// The status line and the power's seconds need a font: the game's own, or a
// common system one.
class SceneText : public Scene {
protected:
    void SetUp() override {
        Scene::SetUp();
        TTF_Init();
        for (std::string font : {sourceDir() + "/data/gemfont.ttf",
                                 std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")}) {
            if (access(font.c_str(), R_OK) == 0) uiFont = TTF_OpenFont(font.c_str(), 8);
            if (uiFont) break;
        }
        // A skip in SetUp leaves out the test body, but TearDown still runs, which is why it
        // checks uiFont before closing it.
        if (!uiFont) GTEST_SKIP() << "no font to draw with";
        dir.write("lang/01-test.txt", "@lang test\r\n@8 Level %i\r\n@9 Lives %02d\r\n@10 Score %i %s\r\n");
        textTable = TextTable();
        textTable.load(0);
    }

    void TearDown() override {
        if (uiFont) TTF_CloseFont(uiFont);
        uiFont = nullptr;
        // Puts back an empty table so that the strings of this test language do not reach later
        // tests.
        textTable = TextTable();
        TTF_Quit();
        Scene::TearDown();
    }

    // Draws what the status line should look like on a fresh background and
    // keeps a copy of the screen.
    static std::vector<Rgb> expectedTop(const std::vector<std::pair<std::string, Rgb>>& texts,
                                        const std::vector<int>& xs) {
        SDL_BlitSurface(backgroundSurface, nullptr, screen, nullptr);
        for (size_t i = 0; i < texts.size(); i++) {
            // The shadow lies one pixel right and down, and has to be drawn first so that the
            // coloured text covers it where they overlap.
            drawText(screen, texts[i].first.c_str(), xs[i] + 1, 4, 0, 0, 0);
            const Rgb& c = texts[i].second;
            drawText(screen, texts[i].first.c_str(), xs[i], 3, c.r, c.g, c.b);
        }
        return top(0, 320);
    }

    // Copies the top 20 rows between fromX and toX, the latter not included, as a list that can be
    // compared whole.
    static std::vector<Rgb> top(int fromX, int toX) {
        std::vector<Rgb> pixels;
        for (int y = 0; y < 20; y++)
            for (int x = fromX; x < toX; x++) pixels.push_back(pixelAt(screen, x, y));
        return pixels;
    }
};

TEST_F(SceneText, StatusLineShowsLevelLivesAndScoreWithAShadow) {
    level = 3;
    lives = 2;
    score = 42;
    drawScene();
    // Must be taken before expectedTop runs, since that paints over the same screen.
    std::vector<Rgb> drawn = top(0, 320);
    // The %s stays in the text as it stands: the number replaces just the first placeholder of the
    // score line. Each part is followed by five spaces, which count towards the width that places
    // the power icon.
    std::string status = "Level 3     Lives 02     Score 42 %s     ";
    EXPECT_EQ(drawn, expectedTop({{status, Rgb{255, 255, 255}}}, {20}));
}

// A time since the power began and the text it should give. Started seconds count in full: 24999
// ms is 24 whole seconds, so 30 - 24 = 6 is shown, and one millisecond later it is 5, the first
// number in red.
struct SecondsCase {
    uint32_t elapsed;
    const char* shown;
    bool red;
};

TEST_F(SceneText, PowerIconAndSecondsFollowTheWholeStatusLine) {
    const SecondsCase cases[] = {
        {0, " 30", false},     {999, " 30", false},  {1000, " 29", false}, {24999, " 6", false},
        {25000, " 5", true},   {29999, " 1", true},  {30000, " 0", true},
    };
    level = 1;
    lives = 3;
    score = 0;
    std::string status = "Level 1     Lives 03     Score 0 %s     ";
    int w = textWidth(status.c_str());
    // A width of 0 would mean that the status line was not measured, and the positions below would
    // prove nothing.
    ASSERT_GT(w, 0);
    for (const SecondsCase& c : cases) {
        SCOPED_TRACE(c.shown);
        // The clock is set before the power is given, because the remaining seconds are counted
        // from that moment.
        headlessSetTicks(100000);
        givePower(RunSpeed);
        headlessSetTicks(100000 + c.elapsed);
        drawScene();
        EXPECT_EQ(at(w + 20 + 8, 8), shown(objectColour(RunSpeed - 1))) << "icon 20 px after the status line";
        // Starts 4 px after the 16-px icon, which covers w + 20 to w + 35, because expectedTop
        // draws the text but no icon.
        std::vector<Rgb> drawn = top(w + 40, 320);
        Rgb colour = c.red ? Rgb{255, 0, 0} : Rgb{255, 255, 255};
        expectedTop({{c.shown, colour}}, {w + 44});
        std::vector<Rgb> expected = top(w + 40, 320);
        EXPECT_EQ(drawn, expected);
    }
}

}  // namespace
