// The language files: their bytes, headers and every line the game shows as
// the game reads them, and that every text fits the screen where it is drawn.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/achievements.h"
#include "localisation/text_lines.h"
#include "localisation/text_table.h"
#include "screens/menu.h"
#include "screens/text_places.h"
#include "tests/support/test_support.h"

namespace {

constexpr int TITLE_BYTES = 20;
constexpr int DESCRIPTION_BYTES = 100;
constexpr int WRAP_CHARS = 48;
constexpr int SCREEN_RIGHT = 320;
constexpr int BANNER_TEXT_X = 50;
constexpr int BANNER_RIGHT = 294;  // the banner's cap starts here

const char* const LANGUAGE_NAMES[] = {"english", "german", "french", "spanish"};

std::vector<std::string> languageFiles() {
    std::vector<std::string> names;
    DIR* dir = opendir((sourceDir() + "/lang").c_str());
    if (!dir) return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool isTitleLine(int n) {
    return n >= achievementTitleLine(1) && n <= achievementTitleLine(GAME_ACHIEVEMENTS) && n % 2 == 1;
}
bool isDescriptionLine(int n) {
    return n >= achievementDescriptionLine(1) && n <= achievementDescriptionLine(GAME_ACHIEVEMENTS) && n % 2 == 0;
}

// The lines the game shows: its screens' and status line's, the texts of
// each achievement it has, and its own block above every id the store
// allows. The lines of ids it does not have stay free.
bool isShownLine(int n) {
    return (n >= LINE_SPLASH_TITLE && n <= LINE_SCORE) || isTitleLine(n) || isDescriptionLine(n) ||
           (n >= LINE_FIRST_OF_GAME && n < LINE_END);
}

// How many "%i" a line holds: the status line's formats one, the points line
// of the achievements screen two, every other line none.
size_t conversionsOf(int n) {
    if (n >= LINE_LEVEL && n <= LINE_SCORE) return 1;
    return n == LINE_ACHIEVEMENTS_POINTS ? 2 : 0;
}

// The screens' texts with a place of their own: the fixed ones and the
// menu's items.
std::vector<TextPlace> screenTextPlaces() {
    std::vector<TextPlace> places(std::begin(fixedTextPlaces), std::end(fixedTextPlaces));
    for (int32_t item = 0; item < MENU_ITEMS; item++) places.push_back(menuItemPlace(item));
    return places;
}

// The lines of the screens that are laid out as they are drawn, right-aligned
// or wrapped; AchievementsScreen.EveryLanguageFitsTheScreen measures them.
const int32_t LAID_OUT_WHEN_DRAWN[] = {LINE_ACHIEVEMENTS_POINTS, LINE_SECRET_TITLE, LINE_SECRET_DESCRIPTION,
                                       LINE_NO_ACHIEVEMENT_STORE};

// The banner's layout of a description: the text before the last blank at
// positions 1 to 48, and the rest; both empty when it cannot be split.
std::pair<std::string, std::string> splitDescription(const std::string& text) {
    if (text.size() <= size_t(WRAP_CHARS)) return {text, ""};
    for (int i = WRAP_CHARS; i >= 1; i--)
        if (text[i] == ' ') return {text.substr(0, i), text.substr(i + 1)};
    return {"", ""};
}

TEST(LanguageFiles, EnglishSortsFirstAndTheOthersFollow) {
    std::vector<std::string> files = languageFiles();
    ASSERT_GE(files.size(), 4u);
    std::vector<std::string> names;
    for (const std::string& file : files) {
        std::string bytes = readFile(sourceDir() + "/lang/" + file);
        size_t start = bytes.find("@lang ");
        ASSERT_NE(start, std::string::npos) << file;
        names.push_back(bytes.substr(start + 6, bytes.find('\r', start) - start - 6));
    }
    for (size_t i = 0; i < 4; i++) EXPECT_EQ(names[i], LANGUAGE_NAMES[i]);
}

// Every line ends in CR LF, and every byte is printable ISO 8859-1: the
// reader drops each value's last byte, so a bare LF would eat a letter.
TEST(LanguageFiles, AreLatin1WithCrLfLineEnds) {
    for (const std::string& file : languageFiles()) {
        std::string bytes = readFile(sourceDir() + "/lang/" + file);
        ASSERT_FALSE(bytes.empty()) << file;
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << file;
        for (size_t i = 0; i < bytes.size(); i++) {
            unsigned char c = bytes[i];
            if (c == '\n') {
                EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << file << ": bare LF at byte " << i;
            } else if (c == '\r') {
                EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << file << ": bare CR at byte " << i;
            } else {
                EXPECT_TRUE(c >= 0x20 && (c < 0x7F || c >= 0xA0)) << file << ": byte " << int(c) << " at " << i;
            }
        }
    }
}

// The files as the game's text table reads them, from a game directory.
class LanguageTexts : public ::testing::Test {
protected:
    void SetUp() override {
        linkGameData(gameDir.path());
        in = new InDirectory(gameDir.path());
        table = new TextTable();
    }
    void TearDown() override {
        delete table;
        delete in;
    }
    int languageIndex(const std::string& name) const {
        for (int i = 0; i < table->languageCount(); i++)
            if (name == table->languageName(i)) return i;
        return -1;
    }
    ScratchDir gameDir;
    InDirectory* in = nullptr;
    TextTable* table = nullptr;
};

TEST_F(LanguageTexts, HeadersNameTheLanguageAndTheAuthor) {
    EXPECT_EQ(table->languageCount(), int(languageFiles().size()));
    for (int i = 0; i < table->languageCount(); i++) {
        std::string name = table->languageName(i);
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            << "\"" << name << "\" is not a plain lower-case word";
        EXPECT_STRNE(table->languageAuthor(i), "") << name;
    }
    for (const char* name : LANGUAGE_NAMES) EXPECT_GE(languageIndex(name), 0) << name;
}

TEST_F(LanguageTexts, EveryLineIsThereWithinItsLimits) {
    for (int i = 0; i < table->languageCount(); i++) {
        table->load(i);
        std::string language = table->languageName(i);
        for (int n = 1; n < LINE_END; n++) {
            std::string text = table->line(n);
            if (!isShownLine(n)) {
                EXPECT_EQ(text, "") << language << " line " << n << ": kept for an achievement to come";
                continue;
            }
            SCOPED_TRACE(language + " line " + std::to_string(n) + ": \"" + text + "\"");
            EXPECT_FALSE(text.empty());
            EXPECT_NE(text.front(), ' ');
            EXPECT_NE(text.back(), ' ');
            if (isTitleLine(n)) {
                EXPECT_LE(text.size(), size_t(TITLE_BYTES));
            }
            if (isDescriptionLine(n)) {
                EXPECT_LE(text.size(), size_t(DESCRIPTION_BYTES));
                EXPECT_FALSE(splitDescription(text).first.empty()) << "no blank at positions 1 to 48";
            }
            size_t percents = size_t(std::count(text.begin(), text.end(), '%'));
            size_t conversions = 0;
            for (size_t at = text.find("%i"); at != std::string::npos; at = text.find("%i", at + 2)) conversions++;
            EXPECT_EQ(percents, conversionsOf(n)) << "a \"%\" that is no conversion of the line";
            EXPECT_EQ(conversions, conversionsOf(n));
        }
        EXPECT_STREQ(table->line(LINE_END), "");
    }
}

// A line of the screens drawn nowhere that the test below measures would
// leave the screen unnoticed in some language.
TEST(ScreenTexts, EveryLineOfTheScreensHasItsPlace) {
    std::vector<TextPlace> places = screenTextPlaces();
    auto isScreenLine = [](int32_t n) {
        return (n >= LINE_SPLASH_TITLE && n <= LINE_PAUSE_QUIT) || (n >= LINE_FIRST_OF_GAME && n < LINE_END);
    };
    for (int32_t n = 1; n < LINE_END; n++) {
        if (!isScreenLine(n)) continue;
        int placed = int(std::count_if(places.begin(), places.end(), [n](const TextPlace& p) { return p.line == n; }));
        bool laidOut = std::find(std::begin(LAID_OUT_WHEN_DRAWN), std::end(LAID_OUT_WHEN_DRAWN), n) !=
                       std::end(LAID_OUT_WHEN_DRAWN);
        EXPECT_EQ(placed + (laidOut ? 1 : 0), 1)
            << "line " << n << ": one place in screens/text_places.h or the menu's list, or laid out when drawn";
    }
    for (const TextPlace& p : places) EXPECT_TRUE(isScreenLine(p.line)) << "line " << p.line;
}

// The font measures every text where the game draws it: splash, menu, pause
// and the achievements screen's fixed lines inside the screen, the status
// line with the power icon and its seconds after it, and the achievement
// texts inside the banner. The screen's wrapped texts are measured with it.
TEST_F(LanguageTexts, EveryTextFitsWhereItIsDrawn) {
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont("data/gemfont.ttf", 8);
    ASSERT_NE(font, nullptr);
    auto width = [font](const std::string& text) {
        int w = 0, h = 0;
        TTF_SizeText(font, text.c_str(), &w, &h);
        return w;
    };
    for (int i = 0; i < table->languageCount(); i++) {
        table->load(i);
        std::string language = table->languageName(i);
        for (const TextPlace& placed : screenTextPlaces())
            EXPECT_LE(placed.x + width(table->line(placed.line)), SCREEN_RIGHT)
                << language << " line " << placed.line;

        char level[64], lives[64], score[64];
        snprintf(level, sizeof level, table->line(LINE_LEVEL), 99);
        snprintf(lives, sizeof lives, table->line(LINE_LIVES), 99);
        snprintf(score, sizeof score, table->line(LINE_SCORE), 999999);
        std::string status = std::string(level) + "     " + lives + "     " + score + "     ";
        EXPECT_GT(width(status), 0);
        EXPECT_LE(width(status) + 44 + width(" 30"), SCREEN_RIGHT) << language << ": " << status;

        for (const AchievementDefinition& a : achievementList) {
            std::string title = table->line(a.titleLine());
            EXPECT_LE(BANNER_TEXT_X + width(title), BANNER_RIGHT) << language << " title " << title;
            auto lines = splitDescription(table->line(a.descriptionLine()));
            EXPECT_LE(BANNER_TEXT_X + width(lines.first), BANNER_RIGHT) << language << ": " << lines.first;
            EXPECT_LE(BANNER_TEXT_X + width(lines.second), BANNER_RIGHT) << language << ": " << lines.second;
        }
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace
