// The achievements screen: opened from the menu with R, the store's
// achievements in the player's language, secrets kept, scrolling, the line
// shown without a store, and a card left exactly as it was.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/achievements.h"
#include "game/play_state.h"
#include "localisation/text_lines.h"
#include "localisation/text_table.h"
#include "overlay/overlay.h"
#include "platform/clock.h"
#include "screens/achievement_icons.h"
#include "screens/achievements.h"
#include "screens/achievements_text.h"
#include "screens/menu.h"
#include "screens/screens.h"
#include "screens/text_places.h"
#include "shell/assets.h"
#include "shell/shell.h"
#include "shell/text.h"
#include "store/exp.h"
#include "store/formats.h"
#include "tests/headless/headless.h"
#include "tests/screens/front_end_fixture.h"
#include "tests/store/child_process.h"
#include "tests/support/fresh_game.h"

using namespace expstore;

namespace {

const int LIST_END = ACHIEVEMENT_LIST_TOP + ACHIEVEMENT_ROWS_SHOWN * ACHIEVEMENT_ROW_HEIGHT;
const int LAST_TOP_ROW = GAME_ACHIEVEMENTS - ACHIEVEMENT_ROWS_SHOWN;

// A points line of the screen: `format` holds the earned points and a %i
// for the game's total.
std::string withGamePoints(const char* format) {
    char line[128];
    snprintf(line, sizeof line, format, pointsOfTheGame());
    return line;
}

// A file of the card as the screen must leave it: bytes, and the same inode
// and time of change, so that rewriting the same bytes counts as a change.
struct CardFile {
    std::string bytes;
    ino_t inode;
    long long changed;
    bool operator==(const CardFile& o) const {
        return bytes == o.bytes && inode == o.inode && changed == o.changed;
    }
};
typedef std::map<std::string, CardFile> CardFiles;

bool operator!=(const Rgb& a, const Rgb& b) { return !(a == b); }

void collectFiles(const std::string& root, const std::string& relative, CardFiles& files) {
    std::string path = root + relative;
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return;
    long long changed = (long long)status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec;
    std::string bytes;
    if (S_ISREG(status.st_mode)) {
        FILE* file = fopen(path.c_str(), "rb");
        char buffer[4096];
        size_t n;
        while (file && (n = fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
        if (file) fclose(file);
    }
    files[relative] = {bytes, status.st_ino, changed};
    if (!S_ISDIR(status.st_mode)) return;
    DIR* dir = opendir(path.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) names.push_back(entry->d_name);
    closedir(dir);
    for (const std::string& name : names)
        if (name != "." && name != "..") collectFiles(root, relative + "/" + name, files);
}

class AchievementsScreen : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        std::filesystem::remove_all(card());
        dropBackground();
        linkGameData(scratch.path());
        inScratch = std::make_unique<InDirectory>(scratch.path());
        textTable = TextTable();
        expSetStoreRoot((card() + "/exp/").c_str());
        if (!TTF_WasInit()) TTF_Init();
        uiFont = TTF_OpenFont("data/gemfont.ttf", 8);
        ASSERT_NE(uiFont, nullptr);
    }

    void TearDown() override {
        // Leaving frees what the screen holds.
        if (screenState == SCREEN_ACHIEVEMENTS) runFrame(achievementsFrame, buttonsPressed({BUTTON_SELECT}));
        overlayFree();
        expSetStoreRoot("/mnt/sd/exp/");
        expInit(nullptr, nullptr);
        dropBackground();
        inScratch.reset();
        FrontEndTest::TearDown();
    }

    std::string card() const { return scratch.path() + "/card"; }

    // Texts and pictures are compared on black: a game started in a test
    // leaves its level's background behind.
    static void dropBackground() {
        if (backgroundSurface) SDL_FreeSurface(backgroundSurface);
        backgroundSurface = nullptr;
    }

    // The next case of a table begins as a test does: no card, no store.
    void startOver() {
        TearDown();
        SetUp();
    }

    void writeProfile(const std::string& language) {
        scratch.write("card/exp/activeexp", "ann\n");
        scratch.write("card/exp/ann/exp.cfg", "name=Ann\nlang=" + language + "\n");
    }

    // The game's first start with the store, a few unlocks in play, and a
    // later start on that card: the store then holds the texts of the
    // language registered last, which is not the player's for at least one
    // of any two languages.
    void registerWithUnlocks(const std::string& language, std::initializer_list<int> unlocked) {
        writeProfile(language);
        registerAchievements();
        ASSERT_EQ(expIsOpen(), 1);
        for (int id : unlocked) expUnlock(id);
        registerAchievements();
        ASSERT_EQ(expIsOpen(), 1);
    }

    CardFiles cardFiles() const {
        CardFiles files;
        collectFiles(card(), "", files);
        return files;
    }

    void openFromMenu() {
        screenState = SCREEN_MENU;
        runFrame(menuFrame, buttonsPressed({BUTTON_R}));
        ASSERT_EQ(screenState, SCREEN_ACHIEVEMENTS);
        runFrame(achievementsFrame, ButtonFrame());
    }

    void pressOnScreen(int button, int times = 1) {
        for (int i = 0; i < times; i++) runFrame(achievementsFrame, buttonsPressed({button}));
    }

    static int rowTop(int row) { return ACHIEVEMENT_LIST_TOP + row * ACHIEVEMENT_ROW_HEIGHT; }

    std::unique_ptr<InDirectory> inScratch;
};

// The screen's pixels around (x, y) are those of `text` drawn there alone on
// black, in that colour (with the game's shadow when `shadowed`).
void expectTextAt(const std::string& text, int x, int y, const Rgb& colour, bool shadowed = false) {
    SCOPED_TRACE("\"" + text + "\"");
    int width = textWidth(text.c_str());
    ASSERT_GT(width, 0);
    SDL_PixelFormat* f = screen->format;
    SDL_Surface* alone = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 16, f->Rmask, f->Gmask,
                                              f->Bmask, f->Amask);
    ASSERT_NE(alone, nullptr);
    SDL_FillRect(alone, nullptr, 0);
    if (shadowed) drawText(alone, text.c_str(), x + 1, y + 1, 0, 0, 0);
    drawText(alone, text.c_str(), x, y, colour.r, colour.g, colour.b);
    int height = TTF_FontHeight(uiFont);
    int differing = 0, lit = 0;
    for (int py = y; py < y + height; py++) {
        for (int px = x - 1; px <= x + width; px++) {
            if (pixelAt(screen, px, py) != pixelAt(alone, px, py)) differing++;
            if (pixelAt(alone, px, py) != Rgb{0, 0, 0}) lit++;
        }
    }
    SDL_FreeSurface(alone);
    EXPECT_GT(lit, 0);
    EXPECT_EQ(differing, 0);
}

// The pixels of the icon box of a row, left to right, top to bottom.
std::vector<Rgb> iconBox(int rowY) {
    std::vector<Rgb> pixels;
    for (int y = 0; y < ACHIEVEMENT_ICON_SIDE; y++)
        for (int x = 0; x < ACHIEVEMENT_ICON_SIDE; x++) pixels.push_back(pixelAt(screen, ACHIEVEMENT_ICON_X + x, rowY + 4 + y));
    return pixels;
}

// A game icon from data/ as it looks on the 16-bit screen.
std::vector<Rgb> gameIcon(int id) {
    std::string file = achievementRow(id).icon;
    SDL_Surface* loaded = SDL_LoadBMP(file.c_str());
    EXPECT_NE(loaded, nullptr) << file;
    std::vector<Rgb> pixels;
    if (!loaded) return pixels;
    SDL_Surface* icon = SDL_ConvertSurface(loaded, screen->format, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    for (int y = 0; y < ACHIEVEMENT_ICON_SIDE; y++)
        for (int x = 0; x < ACHIEVEMENT_ICON_SIDE; x++) pixels.push_back(pixelAt(icon, x, y));
    SDL_FreeSurface(icon);
    return pixels;
}

// Grey as far as 16 bits tell: green has one bit more than red and blue.
bool allGrey(const std::vector<Rgb>& pixels) {
    for (const Rgb& c : pixels)
        if (abs(c.r - c.g) > 8 || abs(c.g - c.b) > 8 || abs(c.r - c.b) > 8) return false;
    return true;
}

bool isLit(const Rgb& c) { return c != Rgb{0, 0, 0}; }

bool allBlack(const std::vector<Rgb>& pixels) {
    for (const Rgb& c : pixels)
        if (c != Rgb{0, 0, 0}) return false;
    return true;
}

const Rgb YELLOW = {255, 255, 0};
const Rgb RED = {255, 0, 0};
const Rgb PROMPT_RED = {255, 50, 50};

struct LanguageCase {
    const char* language;
    const char* heading;
    const char* pointsLine;
    const char* firstTitle;  // of achievement 1, unlocked
    const char* secondTitle;  // of achievement 2, locked
    const char* hint;
};

// Achievements 1, 4 and 17 unlocked: 20 + 20 + 75 points. 17 is a secret
// that has been found; 13 and 18 are still secrets.
TEST_F(AchievementsScreen, ShowsTheStoresAchievementsInThePlayersLanguage) {
    const LanguageCase cases[] = {
        {"english", "ACHIEVEMENTS", "115 of %i points", "On the Way Up", "Heap Veteran",
         "UP/DOWN: scroll   R/Tab, SELECT/Esc: back"},
        {"german", "ERFOLGE", "115 von %i Punkten", "Es geht aufw\xe4rts", "Halden-Veteran",
         "OBEN/UNTEN: bl\xe4ttern   R/Tab, SELECT/Esc: zur\xfc" "ck"},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.language);
        registerWithUnlocks(c.language, {ACHIEVEMENT_LEVEL_5, ACHIEVEMENT_FALL, ACHIEVEMENT_KNOCKED_OUT_OF_THE_AIR});
        openFromMenu();
        EXPECT_EQ(achievementsListed(), GAME_ACHIEVEMENTS);

        expectTextAt(c.heading, ACHIEVEMENTS_HEADING.x, ACHIEVEMENTS_HEADING.y, RED, true);
        std::string pointsLine = withGamePoints(c.pointsLine);
        expectTextAt(pointsLine, ACHIEVEMENTS_POINTS_RIGHT - textWidth(pointsLine.c_str()), ACHIEVEMENTS_HEADING.y,
                     YELLOW, true);
        expectTextAt(c.hint, ACHIEVEMENTS_HINT.x, ACHIEVEMENTS_HINT.y, PROMPT_RED, true);
        // Unlocked: its title in yellow, its own icon in colour, its points
        // marked. Locked: a light grey title, the icon greyed, no mark.
        expectTextAt(c.firstTitle, ACHIEVEMENT_TEXT_X, rowTop(0) + 1, YELLOW);
        expectTextAt("20", ACHIEVEMENT_POINTS_RIGHT - textWidth("20"), rowTop(0) + 1, YELLOW);
        EXPECT_EQ(iconBox(rowTop(0)), gameIcon(1));
        EXPECT_GT(countPixels(ACHIEVEMENT_POINTS_RIGHT + 1, rowTop(0), 12, 10, isYellow), 0);
        expectTextAt(c.secondTitle, ACHIEVEMENT_TEXT_X, rowTop(1) + 1, Rgb{200, 200, 200});
        std::vector<Rgb> locked = iconBox(rowTop(1));
        EXPECT_TRUE(allGrey(locked));
        EXPECT_FALSE(allBlack(locked));
        EXPECT_NE(locked, gameIcon(2));
        EXPECT_EQ(countPixels(ACHIEVEMENT_POINTS_RIGHT + 1, rowTop(1), 12, 10, isYellow), 0);

        // The three secrets, 13 in the top row: two locked, one found.
        const int secretsTopRow = ACHIEVEMENT_LONG_CLIMB - 1;
        auto rowOf = [&](int id) { return id - 1 - secretsTopRow; };
        pressOnScreen(BUTTON_DOWN, secretsTopRow);
        ASSERT_EQ(frontEnd.achievementsTopRow, secretsTopRow);
        const char* secret = textTable.line(LINE_SECRET_TITLE);
        for (int id : {ACHIEVEMENT_LONG_CLIMB, ACHIEVEMENT_OUT_OF_THE_WELL})
            expectTextAt(secret, ACHIEVEMENT_TEXT_X, rowTop(rowOf(id)) + 1, Rgb{140, 140, 150});
        // Both secrets show the same neutral tile, not their own pictures.
        EXPECT_EQ(iconBox(rowTop(rowOf(ACHIEVEMENT_LONG_CLIMB))), iconBox(rowTop(rowOf(ACHIEVEMENT_OUT_OF_THE_WELL))));
        EXPECT_NE(iconBox(rowTop(rowOf(ACHIEVEMENT_LONG_CLIMB))), gameIcon(ACHIEVEMENT_LONG_CLIMB));
        // A secret found shows what it is.
        const int found = ACHIEVEMENT_KNOCKED_OUT_OF_THE_AIR;
        expectTextAt(textTable.line(achievementTitleLine(found)), ACHIEVEMENT_TEXT_X, rowTop(rowOf(found)) + 1, YELLOW);
        EXPECT_EQ(iconBox(rowTop(rowOf(found))), gameIcon(found));

        startOver();
    }
}

TEST_F(AchievementsScreen, RPressFromTheMenuOpensItAndRorSelectReturnsWithTheSelectionIntact) {
    registerWithUnlocks("english", {2});
    for (int selection : {0, 1}) {
        for (int back : {BUTTON_R, BUTTON_SELECT}) {
            SCOPED_TRACE("selection " + std::to_string(selection) + ", back with " + std::to_string(back));
            menuSelection = selection;
            lives = 2;
            openFromMenu();
            EXPECT_EQ(menuSelection, selection);
            // The press that opened it does not close it while it is held,
            // and buttons the screen has no use for change nothing.
            runFrame(achievementsFrame, buttonsHeld({BUTTON_R}));
            for (int other : {BUTTON_A, BUTTON_B, BUTTON_START, BUTTON_L, BUTTON_LEFT, BUTTON_RIGHT})
                runFrame(achievementsFrame, buttonsPressed({other}));
            EXPECT_EQ(screenState, SCREEN_ACHIEVEMENTS);
            EXPECT_EQ(frontEnd.achievementsTopRow, 0);

            runFrame(achievementsFrame, buttonsPressed({back}));
            EXPECT_EQ(screenState, SCREEN_MENU);
            EXPECT_EQ(menuSelection, selection);
            EXPECT_EQ(quitRequested, 0);
            EXPECT_EQ(lives, 2) << "no game was started";
            runFrame(menuFrame, ButtonFrame());
            EXPECT_EQ(screenState, SCREEN_MENU);
        }
    }
}

struct SameFrameCase {
    int32_t selection;
    std::vector<int> presses;
    ScreenState screen;
    int32_t quit;
};

// R is no item of the menu: a game started or the exit chosen in the same
// frame goes first, whichever press came first, and the screen stays shut.
TEST_F(AchievementsScreen, AGameOrTheExitChosenInTheSameFrameAsRGoesFirst) {
    registerWithUnlocks("english", {});
    const SameFrameCase cases[] = {
        {0, {BUTTON_A, BUTTON_R}, SCREEN_PLAY, 0},
        {0, {BUTTON_R, BUTTON_A}, SCREEN_PLAY, 0},
        {MENU_ITEMS - 1, {BUTTON_R, BUTTON_B}, SCREEN_MENU, 1},  // the last item leaves
        {0, {BUTTON_R, BUTTON_DOWN}, SCREEN_ACHIEVEMENTS, 0},
    };
    for (const SameFrameCase& c : cases) {
        screenState = SCREEN_MENU;
        menuSelection = c.selection;
        quitRequested = 0;
        ButtonFrame frame;
        for (int b : c.presses) frame.presses[frame.pressCount++] = uint8_t(b);
        runFrame(menuFrame, frame);
        EXPECT_EQ(screenState, c.screen) << c.presses[0] << " then " << c.presses[1];
        EXPECT_EQ(quitRequested, c.quit);
    }
    EXPECT_EQ(menuSelection, 1) << "Down in the frame that opens the screen still moves the menu";
}

TEST_F(AchievementsScreen, ScrollsToTheLastAchievementAndBackButNotPastTheEnds) {
    registerWithUnlocks("english", {GAME_ACHIEVEMENTS});
    openFromMenu();
    auto thumbAt = [](int y) { return isWhite(pixelAt(screen, SCROLL_BAR_X + 1, y)); };

    pressOnScreen(BUTTON_UP);
    EXPECT_EQ(frontEnd.achievementsTopRow, 0);
    EXPECT_TRUE(thumbAt(ACHIEVEMENT_LIST_TOP));
    EXPECT_FALSE(thumbAt(LIST_END - 1));

    pressOnScreen(BUTTON_DOWN, LAST_TOP_ROW);
    EXPECT_EQ(frontEnd.achievementsTopRow, LAST_TOP_ROW);
    expectTextAt(textTable.line(achievementTitleLine(GAME_ACHIEVEMENTS)), ACHIEVEMENT_TEXT_X,
                 rowTop(ACHIEVEMENT_ROWS_SHOWN - 1) + 1, YELLOW);
    EXPECT_TRUE(thumbAt(LIST_END - 1));
    EXPECT_FALSE(thumbAt(ACHIEVEMENT_LIST_TOP));
    pressOnScreen(BUTTON_DOWN, 3);
    EXPECT_EQ(frontEnd.achievementsTopRow, LAST_TOP_ROW);
    // Nothing is drawn below the last row.
    EXPECT_EQ(countPixels(0, LIST_END, SCREEN_WIDTH, ACHIEVEMENTS_HINT.y - LIST_END, isWhite), 0);

    pressOnScreen(BUTTON_UP, LAST_TOP_ROW);
    EXPECT_EQ(frontEnd.achievementsTopRow, 0);
    expectTextAt("On the Way Up", ACHIEVEMENT_TEXT_X, rowTop(0) + 1, Rgb{200, 200, 200});
    pressOnScreen(BUTTON_UP);
    EXPECT_EQ(frontEnd.achievementsTopRow, 0);
}

TEST_F(AchievementsScreen, AHeldButtonScrollsOnAfterAMomentAndStopsAtTheEnd) {
    registerWithUnlocks("english", {});
    openFromMenu();
    pressOnScreen(BUTTON_DOWN);
    ASSERT_EQ(frontEnd.achievementsTopRow, 1);
    for (int frame = 1; frame < SCROLL_REPEAT_DELAY_FRAMES; frame++) runFrame(achievementsFrame, buttonsHeld({BUTTON_DOWN}));
    EXPECT_EQ(frontEnd.achievementsTopRow, 1) << "not before the delay";
    runFrame(achievementsFrame, buttonsHeld({BUTTON_DOWN}));
    EXPECT_EQ(frontEnd.achievementsTopRow, 2);
    for (int frame = 1; frame < SCROLL_REPEAT_EVERY_FRAMES; frame++) runFrame(achievementsFrame, buttonsHeld({BUTTON_DOWN}));
    EXPECT_EQ(frontEnd.achievementsTopRow, 2);
    runFrame(achievementsFrame, buttonsHeld({BUTTON_DOWN}));
    EXPECT_EQ(frontEnd.achievementsTopRow, 3);
    for (int frame = 0; frame < 200; frame++) runFrame(achievementsFrame, buttonsHeld({BUTTON_DOWN}));
    EXPECT_EQ(frontEnd.achievementsTopRow, LAST_TOP_ROW);
    // Up and Down held together hold still.
    for (int frame = 0; frame < 100; frame++) runFrame(achievementsFrame, buttonsHeld({BUTTON_UP, BUTTON_DOWN}));
    EXPECT_EQ(frontEnd.achievementsTopRow, LAST_TOP_ROW);
    for (int frame = 0; frame < 200; frame++) runFrame(achievementsFrame, buttonsHeld({BUTTON_UP}));
    EXPECT_EQ(frontEnd.achievementsTopRow, 0);
}

// Opening, scrolling to the end and back, and leaving: the card's files,
// change marker included, are not even rewritten with the same bytes.
TEST_F(AchievementsScreen, TheCardIsLeftAsItWas) {
    const char* languages[] = {"english", "french"};
    for (const char* language : languages) {
        SCOPED_TRACE(language);
        registerWithUnlocks(language, {5, 4, 13});
        CardFiles before = cardFiles();
        ASSERT_GT(before.size(), 20u);

        openFromMenu();
        pressOnScreen(BUTTON_DOWN, 20);
        pressOnScreen(BUTTON_UP, 20);
        pressOnScreen(BUTTON_R);
        ASSERT_EQ(screenState, SCREEN_MENU);
        openFromMenu();
        pressOnScreen(BUTTON_SELECT);

        EXPECT_TRUE(before == cardFiles());
        startOver();
    }
}

struct NoStoreCase {
    const char* name;
    void (*prepare)(const ScratchDir& scratch);
};

// Without a card or a profile the store stays closed; the screen says so
// in one clear line where the list would be, and writes nothing.
TEST_F(AchievementsScreen, WithoutAStoreAClearLineStandsInsteadOfTheList) {
    const NoStoreCase cases[] = {
        {"no card", [](const ScratchDir&) {}},
        {"a card without an active profile",
         [](const ScratchDir& s) { s.write("card/exp/ann/exp.cfg", "name=Ann\nlang=english\n"); }},
        {"an active profile that is not there", [](const ScratchDir& s) { s.write("card/exp/activeexp", "bob\n"); }},
    };
    for (const NoStoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(scratch);
        registerAchievements();
        ASSERT_EQ(expIsOpen(), 0);
        CardFiles before = cardFiles();

        openFromMenu();

        EXPECT_EQ(achievementsListed(), 0);
        // The English line takes two lines of the screen, centred.
        EXPECT_GT(countPixels(0, 100, SCREEN_WIDTH, 10, isWhite), 50);
        EXPECT_GT(countPixels(0, 110, SCREEN_WIDTH, 10, isWhite), 50);
        EXPECT_EQ(countPixels(0, 120, SCREEN_WIDTH, 10, isWhite), 0);
        EXPECT_EQ(countPixels(0, 100, 20, 20, isWhite), 0);
        EXPECT_EQ(countPixels(SCREEN_WIDTH - 20, 100, 20, 20, isWhite), 0);
        // No rows, no icons, no points.
        EXPECT_EQ(countPixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, isYellow), 0);
        EXPECT_EQ(countPixels(ACHIEVEMENT_ICON_X, ACHIEVEMENT_LIST_TOP, ACHIEVEMENT_ICON_SIDE, 70, isWhite), 0);
        expectTextAt("ACHIEVEMENTS", ACHIEVEMENTS_HEADING.x, ACHIEVEMENTS_HEADING.y, RED, true);
        pressOnScreen(BUTTON_DOWN, 3);
        EXPECT_EQ(frontEnd.achievementsTopRow, 0);
        pressOnScreen(BUTTON_SELECT);
        EXPECT_EQ(screenState, SCREEN_MENU);
        EXPECT_TRUE(before == cardFiles());
        startOver();
    }
}

struct IconCase {
    const char* name;
    void (*damage)(const ScratchDir& scratch, const std::string& iconPath);
};

// Another program may leave anything where an icon should be: the row
// goes without its icon and the rest of the screen is whole.
TEST_F(AchievementsScreen, AnIconTheGameCannotShowLeavesItsPlaceEmpty) {
    const IconCase cases[] = {
        {"missing", [](const ScratchDir& s, const std::string& p) { remove(s.file(p).c_str()); }},
        {"not a picture", [](const ScratchDir& s, const std::string& p) { s.write(p, "GIF89a, not a bitmap"); }},
        {"a directory",
         [](const ScratchDir& s, const std::string& p) {
             remove(s.file(p).c_str());
             s.makeDir(p);
         }},
        {"a bitmap of a depth SDL cannot draw",
         [](const ScratchDir& s, const std::string& p) {
             std::string bytes = s.read(p);
             bytes[28] = 7;
             s.write(p, bytes);
         }},
        {"24 wide and a hundred thousand high",
         [](const ScratchDir& s, const std::string& p) {
             std::string bytes = s.read(p);
             bytes.replace(22, 4, littleEndian(100000, 4));
             s.write(p, bytes);
         }},
        {"larger than any icon",
         [](const ScratchDir& s, const std::string& p) { s.write(p, s.read(p) + std::string(100000, '\0')); }},
        // The card's links are not followed, and nothing waits on a FIFO.
        {"a link to a good icon",
         [](const ScratchDir& s, const std::string& p) {
             remove(s.file(p).c_str());
             std::filesystem::create_symlink(s.file("data/exp05.bmp"), s.file(p));
         }},
        {"a FIFO",
         [](const ScratchDir& s, const std::string& p) {
             remove(s.file(p).c_str());
             ASSERT_EQ(mkfifo(s.file(p).c_str(), 0644), 0);
         }},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.name);
        registerWithUnlocks("english", {1, 2});
        c.damage(scratch, "card/exp/ann/quenlorix_brakkal2/002");
        EXPECT_EQ(runInChild([&] {
                      openFromMenu();
                      EXPECT_TRUE(allBlack(iconBox(rowTop(1))));
                      EXPECT_EQ(iconBox(rowTop(0)), gameIcon(1));
                      expectTextAt("Heap Veteran", ACHIEVEMENT_TEXT_X, rowTop(1) + 1, YELLOW);
                  }),
                  CHILD_PASSED);
        startOver();
    }
}

// A card that another program filled: a record twice (the first counts, as
// in every lookup of the store), ids the store cannot hold, and texts of the
// longest kind.
TEST_F(AchievementsScreen, ADamagedCardIsShownAsTheStoreReadsIt) {
    writeProfile("english");
    std::string records;
    auto record = [&](int id, int points, int flag, int unlocked) {
        records += littleEndian(uint32_t(id), 4) + littleEndian(uint32_t(points), 4) +
                   littleEndian(uint32_t(flag), 4) + littleEndian(uint32_t(unlocked), 4);
    };
    record(3, 60, 0, 1);
    record(0, 500, 0, 1);
    record(3, 999, 0, 0);
    record(51, 500, 0, 1);
    record(-4, 500, 0, 1);
    scratch.write("card/exp/ann/quenlorix_brakkal2/exp.dat", records);
    // Texts are never replaced: these stay before the game's own.
    scratch.write("card/exp/ann/quenlorix_brakkal2/exp.desc.english",
                  textBytes({makeTextRecord(5, std::string(20, 'X').c_str(), std::string(100, 'W').c_str())}));
    registerAchievements();
    ASSERT_EQ(expIsOpen(), 1);

    openFromMenu();

    EXPECT_EQ(achievementsListed(), GAME_ACHIEVEMENTS);
    // 3 comes first, as the card has it, then the game's own in order.
    expectTextAt("Top of the Pile", ACHIEVEMENT_TEXT_X, rowTop(0) + 1, YELLOW);
    expectTextAt("On the Way Up", ACHIEVEMENT_TEXT_X, rowTop(1) + 1, Rgb{200, 200, 200});
    std::string pointsLine = withGamePoints("60 of %i points");
    expectTextAt(pointsLine, ACHIEVEMENTS_POINTS_RIGHT - textWidth(pointsLine.c_str()), ACHIEVEMENTS_HEADING.y,
                 YELLOW, true);
    // 5's description, a hundred bytes without a blank, in its two lines
    // and no further right than descriptions go.
    int row5 = rowTop(4);
    expectTextAt(std::string(20, 'X'), ACHIEVEMENT_TEXT_X, row5 + 1, Rgb{200, 200, 200});
    EXPECT_GT(countPixels(ACHIEVEMENT_TEXT_X, row5 + 11, ACHIEVEMENT_DESCRIPTION_WIDTH, 20, isLit), 0);
    EXPECT_EQ(countPixels(ACHIEVEMENT_TEXT_X + ACHIEVEMENT_DESCRIPTION_WIDTH, row5 + 11,
                          SCROLL_BAR_X - ACHIEVEMENT_TEXT_X - ACHIEVEMENT_DESCRIPTION_WIDTH, 20, isLit),
              0);
    EXPECT_EQ(countPixels(0, row5 + 31, SCROLL_BAR_X, 1, isLit), 0) << "a third line";
}

TEST_F(AchievementsScreen, TheMenuNamesTheButtonThatOpensTheScreen) {
    for (const char* language : {"english", "spanish"}) {
        SCOPED_TRACE(language);
        registerWithUnlocks(language, {});
        runFrame(menuFrame, ButtonFrame());
        expectTextAt(textTable.line(LINE_ACHIEVEMENTS_MENU_HINT), MENU_ACHIEVEMENTS_HINT.x, MENU_ACHIEVEMENTS_HINT.y,
                     PROMPT_RED, true);
        startOver();
    }
}

// Every language's texts fit where the screen puts them: the heading beside
// the points line, the prompt, each description and the secret's in two
// lines, the line without a store in three, without being cut.
TEST_F(AchievementsScreen, EveryLanguageFitsTheScreen) {
    for (int i = 0; i < textTable.languageCount(); i++) {
        textTable.load(i);
        SCOPED_TRACE(textTable.languageName(i));
        std::string points = fillNumbers(textTable.line(LINE_ACHIEVEMENTS_POINTS), {pointsOfTheGame(), pointsOfTheGame()});
        EXPECT_LT(ACHIEVEMENTS_HEADING.x + textWidth(textTable.line(LINE_ACHIEVEMENTS_HEADING)) + 8,
                  ACHIEVEMENTS_POINTS_RIGHT - textWidth(points.c_str()));
        EXPECT_LE(ACHIEVEMENTS_HINT.x + textWidth(textTable.line(LINE_ACHIEVEMENTS_HINT)), SCREEN_WIDTH);
        EXPECT_LE(MENU_ACHIEVEMENTS_HINT.x + textWidth(textTable.line(LINE_ACHIEVEMENTS_MENU_HINT)), SCREEN_WIDTH);
        for (const AchievementDefinition& a : achievementList) {
            EXPECT_LT(ACHIEVEMENT_TEXT_X + textWidth(textTable.line(a.titleLine())),
                      ACHIEVEMENT_POINTS_RIGHT - textWidth("75") - 4)
                << "title of " << a.id;
            EXPECT_LE(wrapText(textTable.line(a.descriptionLine()), ACHIEVEMENT_DESCRIPTION_WIDTH, 9).size(),
                      size_t(ACHIEVEMENT_DESCRIPTION_LINES))
                << "description of " << a.id;
        }
        EXPECT_LE(wrapText(textTable.line(LINE_SECRET_DESCRIPTION), ACHIEVEMENT_DESCRIPTION_WIDTH, 9).size(),
                  size_t(ACHIEVEMENT_DESCRIPTION_LINES));
        EXPECT_LE(wrapText(textTable.line(LINE_NO_ACHIEVEMENT_STORE), 290, 9).size(), 3u);
    }
    EXPECT_EQ(textTable.languageCount(), 4);
}

struct WrapCase {
    const char* text;
    int width;  // in "m"s of the font
    size_t maxLines;
    std::vector<std::string> lines;
};

TEST_F(AchievementsScreen, TextsWrapAtBlanksAndInsideWordsWithoutBlanks) {
    int m = textWidth("m");
    ASSERT_GT(m, 0);
    ASSERT_LE(textWidth(" "), m);
    const WrapCase cases[] = {
        {"fits", 10, 2, {"fits"}},
        {"", 10, 2, {}},
        {"   ", 10, 2, {}},
        {"mm mm mm", 5, 3, {"mm mm", "mm"}},
        {"  mm  mm ", 2, 3, {"mm", "mm"}},
        {"mmmmmmm", 3, 4, {"mmm", "mmm", "m"}},
        {"mmm mmmmmmm", 5, 4, {"mmm", "mmmmm", "mm"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" in " + std::to_string(c.width));
        EXPECT_EQ(wrapText(c.text, c.width * m, c.maxLines), c.lines);
    }
}

// What does not fit the lines allowed ends in "..." within the width: a
// damaged card's description of 100 bytes without a blank, or a long one.
TEST_F(AchievementsScreen, ATextLongerThanItsLinesEndsInAnEllipsis) {
    const std::string texts[] = {std::string(100, 'W'), "mm mm mm mm mm mm mm mm", "mmmmmmmmmm mm"};
    for (const std::string& text : texts) {
        for (size_t maxLines : {1u, 2u}) {
            SCOPED_TRACE(text + " in " + std::to_string(maxLines));
            int width = 5 * textWidth("m");
            std::vector<std::string> lines = wrapText(text, width, maxLines);
            ASSERT_EQ(lines.size(), maxLines);
            const std::string& last = lines.back();
            ASSERT_GE(last.size(), 3u);
            EXPECT_EQ(last.substr(last.size() - 3), "...");
            std::string stem = last.substr(0, last.size() - 3);
            EXPECT_NE(text.find(stem), std::string::npos);
            EXPECT_EQ(text.rfind(lines.front().substr(0, 1), 0), 0u) << "the text starts the first line";
            for (const std::string& line : lines) EXPECT_LE(textWidth(line.c_str()), width) << line;
        }
    }
}

// The real start-up and main loop: Tab's button R from the menu reaches the
// screen through the handler table, and the login banner plays over it.
TEST(AchievementsInTheGame, TheMainLoopRunsTheScreenWithTheBannerOverIt) {
    ScratchDir gameDir, card;
    linkGameData(gameDir.path());
    setenv("BRAKKAL2_CARD", card.path().c_str(), 1);
    headlessSetTicks(5000);
    InDirectory in(gameDir.path());
    ASSERT_TRUE(restartGame());
    ASSERT_EQ(expIsOpen(), 1) << "a desktop's first start makes a profile";

    headlessQueueButtons(buttonsPressed({BUTTON_A}));
    runFrame();
    headlessQueueButtons(buttonsPressed({BUTTON_R}));
    runFrame();
    ASSERT_EQ(screenState, SCREEN_ACHIEVEMENTS);
    // Into the banner's first text, after its rise and opening.
    for (int frame = 0; frame < 30; frame++) runFrame();
    ASSERT_EQ(screenState, SCREEN_ACHIEVEMENTS);
    EXPECT_EQ(achievementsListed(), GAME_ACHIEVEMENTS) << "the screen's row entered it: the store was read";
    ASSERT_FALSE(notificationQueue.empty());
    std::vector<Rgb> withBanner;
    for (int y = 0; y < SCREEN_HEIGHT; y++)
        for (int x = 0; x < SCREEN_WIDTH; x++) withBanner.push_back(pixelAt(screen, x, y));

    // The same frame of the screen alone.
    SDL_FillRect(screen, nullptr, 0);
    headlessQueueButtons(ButtonFrame());
    platformReadButtons();
    achievementsFrame();
    int above = 0, over = 0;
    for (int y = 0; y < SCREEN_HEIGHT; y++)
        for (int x = 0; x < SCREEN_WIDTH; x++)
            if (pixelAt(screen, x, y) != withBanner[size_t(y * SCREEN_WIDTH + x)]) (y < 200 ? above : over)++;
    EXPECT_EQ(above, 0) << "the screen itself is drawn whole under the banner";
    EXPECT_GT(over, 1000) << "the banner covers the bottom of the screen";

    headlessQueueButtons(buttonsPressed({BUTTON_SELECT}));
    runFrame();
    EXPECT_EQ(screenState, SCREEN_MENU);
    shutDownGame();
    freshGameState();
    unsetenv("BRAKKAL2_CARD");
}

TEST(AchievementsPointsLine, OnlyConversionsOfNumbersAreFilledIn) {
    struct Case {
        const char* format;
        std::initializer_list<long long> numbers;
        const char* filled;
    };
    const Case cases[] = {
        {"%i of %i points", {115, 500}, "115 of 500 points"},
        {"%i points sur %i", {0, 500}, "0 points sur 500"},
        {"%s %n %x %i%%", {7}, "%s %n %x 7%%"},
        {"%i %i %i", {1, 2}, "1 2 %i"},
        {"100%", {1}, "100%"},
        {"%i", {-3000000000LL}, "-3000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(fillNumbers(c.format, c.numbers), c.filled) << c.format;
}

}  // namespace
