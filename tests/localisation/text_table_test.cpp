/*
 * Checks how a TextTable lists the files under lang/, reads their headers and loads their numbered
 * lines. The fixture writes small files into a scratch directory, and paths are relative, so both
 * building the table and loading a language must happen with that directory as the working one.
 * The parameterised cases pin down the line format byte by byte; the remaining tests cover failed
 * loads, which must leave the previous language in place.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "localisation/text_table.h"
#include "tests/support/test_support.h"

namespace {

// A language directory made of small files, read by a fresh table.
class TextTableTest : public ::testing::Test {
protected:
    ScratchDir dir;

    void language(const std::string& fileName, const std::string& bytes) { dir.write("lang/" + fileName, bytes); }

    TextTable table() {
        // This guard ends with the function, while load opens its file later. A test that calls
        // load therefore needs an InDirectory of its own.
        InDirectory in(dir.path());
        return TextTable();
    }
};

TEST_F(TextTableTest, MissingLangDirectoryGivesNoLanguagesAndEmptyTexts) {
    TextTable t = table();
    EXPECT_EQ(t.languageCount(), 0);
    InDirectory in(dir.path());
    // With no languages even index 0 is out of range. The texts must come back as empty strings,
    // not null, which EXPECT_STREQ tells apart.
    t.load(0);
    EXPECT_STREQ(t.line(1), "");
    EXPECT_STREQ(t.languageName(0), "");
}

TEST_F(TextTableTest, ListsEveryEntrySortedByFileNameWithHeaders) {
    language("02-german.txt", "@lang german\r\n@author Hans\r\n@1 Hallo\r\n");
    language("01-english.txt", "# comment\r\n@author Ann\r\n@lang english\r\n@1 Hello\r\n");
    language(".hidden", "@lang hidden\r\n");
    // The subdirectory counts as the fourth entry and sorts last, since "s" comes after the
    // digits.
    dir.makeDir("lang/subdir");
    TextTable t = table();
    ASSERT_EQ(t.languageCount(), 4);
    // Byte order puts ".hidden" first.
    EXPECT_STREQ(t.languageName(0), "hidden");
    // This file has a comment first and its author before its language name, so the headers are
    // found in either order.
    EXPECT_STREQ(t.languageName(1), "english");
    EXPECT_STREQ(t.languageAuthor(1), "Ann");
    EXPECT_STREQ(t.languageName(2), "german");
    EXPECT_STREQ(t.languageAuthor(2), "Hans");
    // A directory entry that is no readable file is listed, without headers.
    EXPECT_STREQ(t.languageName(3), "");
    EXPECT_STREQ(t.languageAuthor(3), "");
    EXPECT_STREQ(t.languageName(-1), "");
    EXPECT_STREQ(t.languageName(4), "");
    EXPECT_STREQ(t.languageAuthor(4), "");
}

// The bytes of one language file, the line number to ask for and the text it must give.
struct LineCase {
    const char* what;
    std::string file;
    int line;
    const char* expected;
};

class TextLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextLines, ReadsLineAsTheGameAlwaysHas) {
    const LineCase& c = GetParam();
    ScratchDir dir;
    dir.write("lang/a", c.file);
    InDirectory in(dir.path());
    TextTable t;
    t.load(0);
    EXPECT_STREQ(t.line(c.line), c.expected) << c.what;
}

const std::string kLong(1100, 'x');
const std::string kFit(1021, 'y');  // "@9 " + 1021 bytes = 1024 bytes: one too many
// 3 + 1020 = 1023 bytes before the line feed, the longest line that is still read.
const std::string kJustFits(1020, 'z');

INSTANTIATE_TEST_SUITE_P(
    Rules, TextLines,
    ::testing::Values(
        LineCase{"CR LF value", "@1 Hello world\r\n", 1, "Hello world"},
        LineCase{"bare LF loses the last character", "@1 Hello\n", 1, "Hell"},
        LineCase{"last line without line feed", "@1 One\r\n@2 Two\r", 2, "Two"},
        LineCase{"gap lines are empty", "@1 a\r\n@5 b\r\n", 3, ""},
        LineCase{"beyond the last line", "@1 a\r\n@5 b\r\n", 6, ""},
        LineCase{"negative index", "@1 a\r\n", -1, ""},
        LineCase{"later duplicate wins", "@7 first\r\n@7 second\r\n", 7, "second"},
        LineCase{"two blanks keep the second", "@4  spaced\r\n", 4, " spaced"},
        LineCase{"no blank: whole line less its last byte", "@3\r\n", 3, "@3"},
        LineCase{"author sets line 0", "@author Ann\r\n", 0, "Ann"},
        LineCase{"lang is no text line", "@lang english\r\n", 0, ""},
        LineCase{"line starting with a blank is ignored", " @1 no\r\n", 1, ""},
        LineCase{"comment ignored", "1 no\r\n@1 yes\r\n", 1, "yes"},
        LineCase{"leading zeros and sign", "@+08 eight\r\n", 8, "eight"},
        LineCase{"no digits is line 0", "@x zero\r\n", 0, "zero"},
        LineCase{"negative line number ignored", "@-1 bad\r\n@1 good\r\n", 1, "good"},
        LineCase{"a blank as second byte splits there", "@ 5 x\r\n", 0, "5 x"},
        LineCase{"long line ends the file", "@1 before\r\n@2 " + kLong + "\r\n@3 after\r\n", 1, "before"},
        LineCase{"nothing after a long line", "@1 before\r\n@2 " + kLong + "\r\n@3 after\r\n", 3, ""},
        LineCase{"1024-byte line ends the file", "@9 " + kFit + "\n@1 after\r\n", 1, ""},
        LineCase{"1023-byte line is read", "@9 " + kJustFits + "\n@1 after\r\n", 1, "after"}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return std::to_string(param.index); });

TEST_F(TextTableTest, HeaderReaderStopsAtTheFirstMatchAndMissingHeaderIsEmpty) {
    language("a", "@lang first\r\n@lang second\r\n");
    language("b", "@1 no headers here\r\n");
    TextTable t = table();
    EXPECT_STREQ(t.languageName(0), "first");
    EXPECT_STREQ(t.languageName(1), "");
    EXPECT_STREQ(t.languageAuthor(1), "");
}

// A load that fails must change neither the current index nor the texts.
TEST_F(TextTableTest, LoadOutOfRangeOrVanishedFileKeepsThePreviousLanguage) {
    language("a", "@lang one\r\n@1 first\r\n");
    language("b", "@lang two\r\n@1 second\r\n");
    TextTable t = table();
    InDirectory in(dir.path());
    EXPECT_STREQ(t.line(1), "") << "nothing before the first load";
    t.load(1);
    EXPECT_EQ(t.currentLanguage(), 1);
    EXPECT_STREQ(t.line(1), "second");
    // With two languages, 2 is one past the last index and -1 lies before the first.
    t.load(2);
    t.load(-1);
    EXPECT_STREQ(t.line(1), "second");
    // The table still lists "a" after the file is gone, so index 0 is in range and the load fails
    // only when it comes to the file.
    ASSERT_EQ(remove("lang/a"), 0);
    t.load(0);
    EXPECT_EQ(t.currentLanguage(), 1);
    EXPECT_STREQ(t.line(1), "second");
}

// The directory "b" is listed as language 1, so its index is valid, yet it holds no text to read.
TEST_F(TextTableTest, DirectoryEntryCannotReplaceTheLoadedTexts) {
    language("a", "@lang one\r\n@1 first\r\n");
    dir.makeDir("lang/b");
    TextTable t = table();
    InDirectory in(dir.path());
    t.load(0);
    t.load(1);
    EXPECT_EQ(t.currentLanguage(), 0);
    EXPECT_STREQ(t.line(1), "first");
}

TEST_F(TextTableTest, HugeLineNumberIsIgnoredInsteadOfExhaustingMemory) {
    // The number fits in an int, so it is its size that rules the line out. The line after it must
    // still be read.
    language("a", "@2000000000 far\r\n@1 near\r\n");
    TextTable t = table();
    InDirectory in(dir.path());
    t.load(0);
    EXPECT_STREQ(t.line(1), "near");
    EXPECT_STREQ(t.line(2000000000), "");
}

}  // namespace
