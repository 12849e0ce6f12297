/*
 * Checks how a language line and a number become text. formatNumberLine puts the value into the
 * conversions it accepts and copies the rest. splitNumberLine cuts the same line into the text
 * before and after the number, and the two are tied together by comparing the joined parts with
 * the formatted line.
 */
#include <gtest/gtest.h>

#include <string>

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
    // Rejected conversions are copied as they stand, including a width or precision of 999 and a
    // length modifier such as %li. A line with two accepted conversions gets the same value twice.
    // The lowest int is written as a subtraction because 2147483648 does not fit in an int.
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

struct SplitCase {
    const char* format;
    bool splits;
    const char* before;
    const char* after;
};

// A line is split only where the number alone can be drawn apart: one plain
// conversion, and every other % as formatNumberLine writes it.
TEST(LineFormat, SplitsALineAroundItsOnePlainNumber) {
    const SplitCase cases[] = {
        {"Score %i", true, "Score ", ""},
        {"Punkte: %d Pkt.", true, "Punkte: ", " Pkt."},
        {"%i", true, "", ""},
        {"100%% %i %%", true, "100% ", " %"},
        {"%s %i %x", true, "%s ", " %x"},
        {"%999i %i", true, "%999i ", ""},
        {"end %i %", true, "end ", " %"},
        {"Lives %3i", false, "", ""},
        {"%05i", false, "", ""},
        {"%+i", false, "", ""},
        {"%.3d", false, "", ""},
        {"%i/%i", false, "", ""},
        {"no number", false, "", ""},
        {"", false, "", ""},
    };
    for (const SplitCase& c : cases) {
        // The old text shows up in the comparison if a split appends to its outputs without
        // clearing them.
        std::string before = "stale", after = "stale";
        ASSERT_EQ(splitNumberLine(c.format, before, after), c.splits) << c.format;
        // After a refused split the outputs are not checked, so the empty strings in those cases
        // carry no promise.
        if (!c.splits) continue;
        EXPECT_EQ(before, c.before) << c.format;
        EXPECT_EQ(after, c.after) << c.format;
        for (int value : {0, 7, -12, 123456, -2147483647 - 1})
            EXPECT_EQ(before + std::to_string(value) + after, formatNumberLine(c.format, value)) << c.format;
    }
    std::string before, after;
    EXPECT_FALSE(splitNumberLine(nullptr, before, after));
}

}  // namespace
