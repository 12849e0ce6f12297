#include <gtest/gtest.h>

#include "game/line_format.h"

namespace {

struct FormatCase {
    const char* format;
    int value;
    const char* expected;
};

// Language lines are outside input: only number conversions take the value,
// everything else stays as written.
TEST(LineFormat, PutsTheNumberIntoNumberConversionsOnly) {
    const FormatCase cases[] = {
        {"Level %i", 3, "Level 3"},
        {"Score: %d", -12, "Score: -12"},
        {"%i lives", 7, "7 lives"},
        {"Lives %3i|", 2, "Lives   2|"},
        {"Lives %-3i|", 2, "Lives 2  |"},
        {"%05i", 42, "00042"},
        {"%+i", 5, "+5"},
        {"% d", 5, " 5"},
        {"%.3d", 7, "007"},
        {"100%% %i", 9, "100% 9"},
        {"%s and %n and %x", 1, "%s and %n and %x"},
        {"%i/%i", 4, "4/4"},
        {"%999i", 1, "%999i"},
        {"%.999d", 1, "%.999d"},
        {"%li", 1, "%li"},
        {"%", 1, "%"},
        {"end %", 1, "end %"},
        {"%-", 1, "%-"},
        {"", 1, ""},
        {"no number", 1, "no number"},
        {"%d", -2147483647 - 1, "-2147483648"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(formatNumberLine(c.format, c.value), c.expected) << c.format;
}

TEST(LineFormat, NullFormatGivesAnEmptyText) { EXPECT_EQ(formatNumberLine(nullptr, 1), ""); }

}  // namespace
