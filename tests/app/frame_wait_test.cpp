/*
 * Checks two functions against tables of cases: frameWait, which turns the milliseconds a frame
 * has used into the milliseconds still to wait, and readCommandLine, which turns arguments into
 * settings. The second reports through globals (fullscreenRequested, scanlinesRequested and
 * options), so its tests set or restore some of them around the calls. Each argv is built from
 * pointers into the case's own strings, which must outlive the call.
 */
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "shell/options.h"
#include "shell/shell.h"

namespace {

struct WaitCase {
    uint32_t elapsed;
    uint32_t wait;
};

class FrameWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(FrameWait, FillsTheFrameUpTo16Milliseconds) {
    EXPECT_EQ(frameWait(GetParam().elapsed), GetParam().wait) << "elapsed " << GetParam().elapsed;
}

// The unsigned elapsed time can stand for a negative one. 0xFFFFFFFF is -1, and 16 - (-1) gives
// the 17 expected here; 0xFFFFFF00 is -256, a step back too large to wait out, so the answer is 0.
INSTANTIATE_TEST_SUITE_P(Edges, FrameWait,
                         ::testing::Values(WaitCase{0, 16}, WaitCase{1, 15}, WaitCase{15, 1},
                                           WaitCase{16, 1},  // a full frame still yields 1 ms
                                           WaitCase{17, 0}, WaitCase{500, 0},
                                           WaitCase{0xFFFFFFFFu, 17},  // clock stepped back 1 ms
                                           WaitCase{0xFFFFFF00u, 0}));

// Unsigned subtraction survives the wrap: 0x00000002 - 0xFFFFFFF8 is 10, and 16 - 10 leaves 6.
TEST(FrameWait, WrappedTickCounterStillMeasuresTheFrame) {
    uint32_t stamp = 0xFFFFFFF8u;
    uint32_t now = 0x00000002u;
    EXPECT_EQ(frameWait(now - stamp), 6u);
}

struct CommandLineCase {
    std::vector<std::string> args;
    uint32_t fullscreen;
    int32_t scanlines;
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, RecognisesWholeArgumentsAnywhere) {
    // Both flags are cleared first, so one set by an earlier case can't make this one pass.
    fullscreenRequested = 0;
    scanlinesRequested = 0;
    std::vector<char*> argv;
    // The const_cast only fits the char** parameter. No null pointer ends the list, so the count
    // passed with it is the only bound.
    for (const std::string& a : GetParam().args) argv.push_back(const_cast<char*>(a.c_str()));
    readCommandLine(int(argv.size()), argv.data());
    EXPECT_EQ(fullscreenRequested, GetParam().fullscreen);
    EXPECT_EQ(scanlinesRequested, GetParam().scanlines);
}

// Matching is exact: a longer word, a second dash or a capital letter sets nothing. The fullscreen
// case expects SDL's own flag value, not 1.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    ::testing::Values(CommandLineCase{{"brakkal2"}, 0, 0},
                      CommandLineCase{{"brakkal2", "-fullscreen"}, SDL_FULLSCREEN, 0},
                      CommandLineCase{{"brakkal2", "-scanlines", "x"}, 0, 1},
                      CommandLineCase{{"-scanlines"}, 0, 1},  // even as the program name
                      CommandLineCase{{"brakkal2", "-fullscreenx", "--scanlines", "-Scanlines"}, 0, 0},
                      CommandLineCase{{"brakkal2", "x", "-scanlines", "-fullscreen"}, SDL_FULLSCREEN, 1}));

}  // namespace

// One parser reads the options and the console's words together; a value
// is taken as given, and still counts as a console word.
TEST(CommandLine, ReadsTheOptionsAndTheConsoleWordsTogether) {
    struct Case {
        std::vector<std::string> args;
        int scale;
        const char* record;
        const char* replay;
        bool fast, help;
        int32_t scanlines;
    };
    // In the --record row, "-scanlines" is both the file name and the console word, so the path
    // and the flag are both set. The last row shows that the first argument is skipped for
    // options, although the table above accepts "-scanlines" there.
    const Case cases[] = {
        {{"brakkal2"}, 0, "", "", false, false, 0},
        {{"brakkal2", "--scale", "3", "--fast"}, 3, "", "", true, false, 0},
        {{"brakkal2", "--scale", "9"}, 0, "", "", false, false, 0},
        {{"brakkal2", "--scale"}, 0, "", "", false, false, 0},
        {{"brakkal2", "--record", "-scanlines"}, 0, "-scanlines", "", false, false, 1},
        {{"brakkal2", "-scanlines", "--replay", "a b.replay", "-h"}, 0, "", "a b.replay", false, true, 1},
        {{"--help", "--fast"}, 0, "", "", true, false, 0},  // the program's name is no option
    };
    for (const Case& c : cases) {
        // Names the arguments of the row in any failure message, as all rows share one loop.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        scanlinesRequested = 0;
        // A leftover value that no row expects: where 0 is expected, as for "--scale 9", the call
        // itself must have cleared the 5.
        options.scale = 5;
        std::vector<char*> argv;
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        readCommandLine(int(argv.size()), argv.data());
        EXPECT_EQ(options.scale, c.scale);
        EXPECT_EQ(options.recordPath, c.record);
        EXPECT_EQ(options.replayPath, c.replay);
        EXPECT_EQ(options.fast, c.fast);
        EXPECT_EQ(options.help, c.help);
        EXPECT_EQ(scanlinesRequested, c.scanlines);
    }
    // These globals outlive the test, so they are put back for whatever runs next in the process.
    scanlinesRequested = 0;
    options = GameOptions();
}

// On a desktop an option of the game that lacks its value, or has one the
// game cannot use, is an error naming it; the first fault is the one told,
// and arguments the game does not know stay ignored.
TEST(CommandLine, AnOptionWithoutAUsableValueIsAnError) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // "" for none
    };
    // The twenty nines exceed 64 bits and must be refused, not wrapped into range. The escape byte
    // must appear in the message as \x1B, never raw. With both "--scale x" and a bare --record,
    // the earlier fault is told. The last row takes 8, the upper limit, and passes over unknown
    // words.
    const Case cases[] = {
        {{"brakkal2", "--record"}, "--record needs a value"},
        {{"brakkal2", "--fast", "--replay"}, "--replay needs a value"},
        {{"brakkal2", "--scale"}, "--scale needs a value"},
        {{"brakkal2", "--record", ""}, "--record needs a file name, not an empty one"},
        {{"brakkal2", "--scale", "0"}, "--scale needs a whole number from 1 to 8, not \"0\""},
        {{"brakkal2", "--scale", "9"}, "--scale needs a whole number from 1 to 8, not \"9\""},
        {{"brakkal2", "--scale", "2x"}, "--scale needs a whole number from 1 to 8, not \"2x\""},
        {{"brakkal2", "--scale", "-1"}, "--scale needs a whole number from 1 to 8, not \"-1\""},
        {{"brakkal2", "--scale", "99999999999999999999"},
         "--scale needs a whole number from 1 to 8, not \"99999999999999999999\""},
        {{"brakkal2", "--scale", "\x1b[2J"}, "--scale needs a whole number from 1 to 8, not \"\\x1B[2J\""},
        {{"brakkal2", "--scale", "x", "--record"}, "--scale needs a whole number from 1 to 8, not \"x\""},
        {{"brakkal2", "--scale", "8", "--record", "a", "--bogus", "-x"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<char*> argv;
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        // Nothing is reset between rows, so the last one, which expects no error, also proves that
        // the call clears the error of the row before.
        readCommandLine(int(argv.size()), argv.data());
        EXPECT_EQ(options.error, c.error);
    }
    options = GameOptions();
}
