#include <gtest/gtest.h>

#include "platform/paths.h"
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

}  // namespace
