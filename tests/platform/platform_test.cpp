#include <gtest/gtest.h>

#include "platform/paths.h"
#include "platform/shown_bytes.h"
#include "tests/support/test_support.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

TEST(Paths, CardMountPointFollowsTheEnvironment) {
    setenv("BRAKKAL2_CARD", "/media/card", 1);
    EXPECT_EQ(platformCardMountPoint(), "/media/card");
    unsetenv("BRAKKAL2_CARD");
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(platformCardMountPoint(), "/xdg/brakkal2/card");
    unsetenv("XDG_DATA_HOME");
}

TEST(Paths, MakeDirectoriesCreatesEveryLevel) {
    ScratchDir dir;
    EXPECT_TRUE(platformMakeDirectories(dir.file("a/b/c")));
    EXPECT_TRUE(dir.exists("a/b/c"));
    EXPECT_TRUE(platformMakeDirectories(dir.file("a/b/c")));
    dir.write("file", "x");
    EXPECT_FALSE(platformMakeDirectories(dir.file("file/sub")));
}

// Where the data is found, for the layouts a player meets: the console's
// game folder, an unpacked game folder, an install under any prefix.
TEST(GameData, IsFoundFromTheWorkingDirectoryOrTheProgramsOwnPlace) {
    struct Layout {
        const char* name;
        const char* dataIn;   // the directory given data/ and lang/
        const char* working;  // where the game is started
        const char* program;  // the program's directory
        GameDataPlace place;
    } layouts[] = {
        {"console game folder", "game", "game", "game", DATA_IN_WORKING_DIRECTORY},
        {"started from elsewhere", "game", "elsewhere", "game", DATA_BESIDE_PROGRAM},
        {"installed to a prefix", "prefix/share/brakkal2", "elsewhere", "prefix/bin", DATA_INSTALLED},
        {"started inside the install", "prefix/share/brakkal2", "prefix/share/brakkal2", "prefix/bin",
         DATA_INSTALLED},
        {"a folder with data but no lang", nullptr, "elsewhere", "prefix/bin", DATA_NOT_FOUND},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        ScratchDir dir;
        dir.makeDir("elsewhere");
        dir.makeDir("game");
        dir.makeDir("prefix/bin");
        dir.makeDir("prefix/share/brakkal2");
        if (layout.dataIn) {
            dir.makeDir(std::string(layout.dataIn) + "/data");
            dir.makeDir(std::string(layout.dataIn) + "/lang");
        } else {
            dir.makeDir("prefix/share/brakkal2/data");
        }
        // The installed layout follows the build's own, whatever it is.
        ASSERT_EQ(std::string(platformDataDirFromProgram()), "../share/brakkal2");
        GameDataSearch search = platformFindGameData(dir.file(layout.working), dir.file(layout.program));
        EXPECT_EQ(search.place, layout.place);
        if (layout.dataIn) {
            char real[PATH_MAX];
            ASSERT_TRUE(realpath(dir.file(layout.dataIn).c_str(), real));
            EXPECT_EQ(search.dir, real);
        }
        ASSERT_FALSE(search.searched.empty());
        EXPECT_EQ(search.searched[0], dir.file(layout.working)) << "the working directory comes first";
        if (!layout.dataIn) {
            // What the message to the player names.
            const std::vector<std::string> looked(search.searched.begin(), search.searched.begin() + 3);
            const std::vector<std::string> expected = {dir.file("elsewhere"), dir.file("prefix/bin"),
                                                       dir.file("prefix/share/brakkal2")};
            EXPECT_EQ(looked, expected);
        }
    }
}

TEST(GameData, ABuildFindsItsSourceTreeFromAnywhere) {
    ScratchDir elsewhere;
    // This test's program lies in the build directory, as the game's does.
    char program[PATH_MAX];
    ASSERT_TRUE(realpath("/proc/self/exe", program));
    std::string programDir(program, strrchr(program, '/'));
    GameDataSearch search = platformFindGameData(elsewhere.path(), programDir);
    EXPECT_EQ(search.place, DATA_IN_SOURCE_TREE);
    char source[PATH_MAX];
    ASSERT_TRUE(realpath(sourceDir().c_str(), source));
    EXPECT_EQ(search.dir, source);

    GameDataSearch outside = platformFindGameData(elsewhere.path(), elsewhere.path());
    for (const std::string& searched : outside.searched)
        EXPECT_NE(searched, source) << "a program outside the build never reads its source tree";
}

// The paths a player gives name files from where they started the game,
// whatever folder the game moved to for its data.
TEST(Paths, APlayersPathsAreTakenFromTheStartFolder) {
    const struct {
        const char* start;
        const char* given;
        const char* path;
    } cases[] = {
        {"", "mine.replay", "mine.replay"},  // never moved: the working directory
        {"/home/zoe/runs", "mine.replay", "/home/zoe/runs/mine.replay"},
        {"/home/zoe/runs", "../card", "/home/zoe/runs/../card"},
        {"/home/zoe/runs", "/media/card", "/media/card"},
        {"/", "relcard", "/relcard"},
        {"/proc/self/fd/3", "x.replay", "/proc/self/fd/3/x.replay"},
        {"/home/zoe", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platformPathFrom(c.start, c.given), c.path) << c.start << " + " << c.given;
    // A test program never moves: the player's paths are the working
    // directory's, as the shell's.
    EXPECT_EQ(platformPathFromStart("mine.replay"), "mine.replay");
}

// Messages repeat a file's or the command line's bytes with every control
// character shown as \xNN, as expstore shows the card's texts; characters
// of UTF-8 stay readable.
TEST(ShownBytes, ControlCharactersAreShownNotSent) {
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"plain name.replay", "plain name.replay"},
        {"a\\b", "a\\\\b"},
        {"\x1B]0;owned\x07", "\\x1B]0;owned\\x07"},
        {std::string("nul\0tab\tdel\x7F", 12), "nul\\x00tab\\x09del\\x7F"},
        {"Zo\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE", "Zo\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE"},
        {"csi \xC2\x9B" "2J", "csi \\xC2\\x9B2J"},  // U+009B, the C1 CSI
        {"latin1 \x9B\xE9", "latin1 \\x9B\\xE9"},       // no UTF-8: bytes shown
        {"cut \xE2\x82", "cut \\xE2\\x82"},
        {"overlong \xC0\xAF surrogate \xED\xA0\x80", "overlong \\xC0\\xAF surrogate \\xED\\xA0\\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(platformShownBytes(c.bytes), c.shown) << c.shown;
}

}  // namespace
