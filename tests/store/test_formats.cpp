// The byte formats on their own: what comes off a card, including what
// another program may have left there.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "store/formats.h"
#include "store/little_endian.h"
#include "tests/store/store_fixture.h"

using namespace expstore;

// Exercises the byte-level helpers behind the card's files without opening a file. Each test
// builds its input in memory, passes it to a parse, make or name function and compares the result
// with literal bytes or fields. Some go both ways, turning bytes into records and back, so a
// reader and a writer that disagree show up. The inputs sit at the edges: one byte over a buffer,
// a record cut short, a text without its zero byte. No state is shared between the tests, so their
// order does not matter.
TEST(GameKey, DropsBlanksAndLowersAsciiCapitalsOnly) {
    // In "a\x01\x1f" "b" the literal is split because a hex escape takes every hex digit that
    // follows, and b is one. "\xC4pfel" needs no split, as p is not a hex digit.
    struct Case {
        const char* text;
        const char* key;
    } cases[] = {
        {"Acme Soft", "acmesoft"},
        {"Star Run 2", "starrun2"},
        {"ACME", "acme"},
        {" \t\r\n", ""},
        {"a\x01\x1f" "b", "ab"},
        {"\xC4pfel/Ost", "\xC4pfel/ost"},  // bytes above 0x7F and "/" stay
        {"Brakkal 2", "brakkal2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, makeGameKey(c.text)) << c.text;
}

TEST(FirstLine, TakesUpTo1023BytesBeforeTheLineFeed) {
    struct Case {
        // Held as std::string, not const char*, because one case has a zero byte inside. That byte
        // ends the line just as a line feed does: the five bytes of "an\0n\n" give "an". A
        // carriage return is kept.
        std::string bytes, line;
    } cases[] = {
        {"ann\n", "ann"},
        {"ann\r\nbob\n", "ann\r"},
        {"ann", "ann"},
        {"", ""},
        {std::string("an\0n\n", 5), "an"},
        {std::string(2000, 'a'), std::string(1023, 'a')},
    };
    for (const Case& c : cases) EXPECT_EQ(c.line, firstLine(c.bytes));
}

TEST(ProfileName, StaysInsideTheRoot) {
    // Only the exact names "." and ".." lead to another directory, so ".ann" and "..." pass. The
    // empty name passes too, so callers must not take a true result as proof that a name was
    // given.
    for (const char* name : {"ann", "", "ann\r", ".ann", "..."}) EXPECT_TRUE(isSafeProfileName(name)) << name;
    for (const char* name : {".", "..", "a/b", "/", "../x"}) EXPECT_FALSE(isSafeProfileName(name)) << name;
}

TEST(ProfileConfig, StopsAtALineTooLongForTheBuffer) {
    std::string kept = "name=" + std::string(1018, 'k');  // 1023 bytes: fits
    EXPECT_EQ(std::string(1018, 'k'), parseProfileConfig(kept + "\nlang=x\n").name);
    // "name=" takes 5 bytes, so 1019 more make 1024, one byte past what fits.
    std::string tooLong = "name=" + std::string(1019, 'k');
    // Parsing ends at the long line instead of skipping it. "lang=de" before it counts, while
    // "lang=fr" and "name=Ann" after it are not reached, which leaves the name empty.
    ProfileConfig config = parseProfileConfig("lang=de\n" + tooLong + "\nlang=fr\nname=Ann\n");
    EXPECT_EQ("de", config.language);
    EXPECT_EQ("", config.name);
}

TEST(Summary, AShortFileSetsOnlyTheCountersItHoldsWhole) {
    // Starting every counter at 7 tells a counter left alone from one set to zero.
    ExpSummary summary = {7, 7, 7, 7, 7};
    // The two whole counters fill eight bytes. What follows is shorter than the four bytes a third
    // needs, so pointsEarned keeps its 7.
    parseSummary(int32Bytes({1, 2}) + "\x03\x00", summary);
    EXPECT_EQ(1, summary.unlockedCount);
    EXPECT_EQ(2, summary.achievementCount);
    EXPECT_EQ(7, summary.pointsEarned);
}

TEST(Achievements, ATrailingPartialRecordIsIgnored) {
    // Eight numbers make two records of 16 bytes; the eight characters after them are half a
    // record.
    std::string bytes = int32Bytes({1, 20, 0, 1, 2, 40, 0, 0}) + "partial!";
    std::vector<AchievementRecord> records = parseAchievements(bytes);
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(2, records[1].id);
    EXPECT_EQ(40, records[1].points);
    // Writing the records back must give the first 32 bytes again, which checks all the fields and
    // not just the two compared above.
    EXPECT_EQ(bytes.substr(0, 32), achievementBytes(records));
}

// Two copies' records joined: what either unlocked or defined stays, and
// nothing is unlocked that neither did.
TEST(Achievements, JoinedRecordsKeepWhatEitherSideHolds) {
    struct Case {
        const char* why;
        // The fourth number of a record is its unlocked state. With duplicates, ours holds id 5
        // twice and the card three times: the first pair stays locked, the second takes the card's
        // unlock, and the card's third has no partner and is added, making three.
        std::vector<AchievementRecord> ours, onCard, joined;
    };
    const Case cases[] = {
        {"the card's unlock", {{1, 10, 0, 0}, {2, 20, 0, 0}}, {{1, 10, 0, 0}, {2, 20, 0, 1}},
         {{1, 10, 0, 0}, {2, 20, 0, 1}}},
        {"ours stays unlocked", {{1, 10, 0, 1}, {2, 20, 0, 0}}, {{1, 10, 0, 0}, {2, 20, 0, 0}},
         {{1, 10, 0, 1}, {2, 20, 0, 0}}},
        {"both unlocked something", {{1, 10, 0, 1}, {2, 20, 0, 0}}, {{1, 10, 0, 0}, {2, 20, 0, 1}},
         {{1, 10, 0, 1}, {2, 20, 0, 1}}},
        // Another version of the game defined one more.
        {"a record only the card holds", {{1, 10, 0, 0}}, {{1, 10, 0, 0}, {3, 30, 1, 1}},
         {{1, 10, 0, 0}, {3, 30, 1, 1}}},
        {"a record only ours holds", {{1, 10, 0, 0}, {4, 40, 0, 0}}, {{1, 10, 0, 1}},
         {{1, 10, 0, 1}, {4, 40, 0, 0}}},
        // A damaged card's duplicates: the second of an id meets the second.
        {"duplicates", {{5, 10, 0, 0}, {5, 10, 0, 0}}, {{5, 10, 0, 0}, {5, 10, 0, 1}, {5, 10, 0, 0}},
         {{5, 10, 0, 0}, {5, 10, 0, 1}, {5, 10, 0, 0}}},
        {"an empty card", {{1, 10, 0, 1}}, {}, {{1, 10, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Comparing the serialized bytes checks the number, order and every field of the records
        // at once.
        EXPECT_EQ(achievementBytes(joinRecords(c.ours, c.onCard)), achievementBytes(c.joined));
    }
}

TEST(Texts, RecordsFromACardEndWithinTheirFields) {
    // A record whose fields hold no zero byte at all once unscrambled.
    std::string bytes = int32Bytes({4}) + std::string(124, char('x' ^ TEXT_SCRAMBLE_MASK));
    bytes += int32Bytes({5}).substr(0, 3);  // and a partial record after it
    // An id of 4 bytes and 124 bytes of text make one whole record of 128; the three bytes left
    // over yield none.
    std::vector<TextRecord> records = parseTexts(bytes);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(4, records[0].id);
    // The comparison reads up to a zero byte and the input held none, so the parser has to supply
    // it: after 20 bytes here and after 100 in the description.
    EXPECT_EQ(std::string(20, 'x'), records[0].title);
    EXPECT_EQ(std::string(100, 'x'), records[0].description);
}

TEST(Texts, NewRecordsCutTheirTextsByBytes) {
    std::string title(25, 'T');
    std::string description(130, 'D');
    TextRecord record = makeTextRecord(9, title.c_str(), description.c_str());
    EXPECT_EQ(std::string(20, 'T'), record.title);
    EXPECT_EQ(std::string(100, 'D'), record.description);
    // Null texts are allowed and become empty ones.
    TextRecord empty = makeTextRecord(9, nullptr, nullptr);
    EXPECT_STREQ("", empty.title);
    EXPECT_STREQ("", empty.description);
}

TEST(Texts, FileNamePerLanguage) {
    // No language and "default" share one file, so texts stored under either are found under both.
    EXPECT_EQ("exp.desc.default", textsFileName(""));
    EXPECT_EQ("exp.desc.default", textsFileName("default"));
    EXPECT_EQ("exp.desc.english", textsFileName("english"));
}

TEST(GameTitle, LinesFitTheirHundredByteBuffer) {
    // The buffer's 100 bytes include the line end and a closing zero. "title=" takes 6, leaving
    // 100 - 6 - 2 - 1 = 91 for the title; "author=" takes 7, leaving 90.
    std::string bytes = gameTitleBytes(std::string(120, 't'), std::string(120, 'a'));
    EXPECT_EQ("title=" + std::string(91, 't') + "\r\nauthor=" + std::string(90, 'a') + "\r\n", bytes);
    // Parsing drops the carriage return as well as the line feed, otherwise the title would come
    // back one byte longer.
    GameTitle game = parseGameTitle(bytes);
    EXPECT_EQ(std::string(91, 't'), game.title);
    EXPECT_EQ(std::string(90, 'a'), game.author);
}

TEST(Icons, NamedByTheIdInThreeDigits) {
    EXPECT_EQ("001", iconFileName(1));
    EXPECT_EQ("012", iconFileName(12));
    EXPECT_EQ("050", iconFileName(50));
}

TEST(Bmp, SizeFieldsOnlyWhenWhole) {
    int32_t width = 0, height = 0;
    parseBmpSize(bmpBytes(24, -24), width, height);
    EXPECT_EQ(24, width);
    // The sign must survive, as a BMP with its rows stored top down has a negative height.
    EXPECT_EQ(-24, height);
    width = height = 0;
    // The width lies in bytes 18 to 21 and the height in 22 to 25, so 24 bytes hold the width and
    // only half of the height, which then stays at 0.
    parseBmpSize(bmpBytes(24, 48).substr(0, 24), width, height);
    EXPECT_EQ(24, width);
    EXPECT_EQ(0, height);
}

// The one little-endian reader and writer of every format.
TEST(LittleEndian, FieldsReadAndWriteByteByByte) {
    struct Case {
        const char* bytes;
        uint32_t unsignedValue;
        int32_t signedValue;
    };
    const Case cases[] = {
        {"\x00\x00\x00\x00", 0u, 0},
        {"\x01\x02\x03\x04", 0x04030201u, 0x04030201},
        {"\xff\xff\xff\x7f", 0x7fffffffu, INT32_MAX},
        {"\x00\x00\x00\x80", 0x80000000u, INT32_MIN},
        {"\xff\xff\xff\xff", 0xffffffffu, -1},
        {"\x58\x02\x00\x00", 600u, 600},
        {"\x9c\xff\xff\xff", 0xffffff9cu, -100},
    };
    for (const Case& c : cases) {
        // The length is given because several cases contain zero bytes, at which a plain
        // conversion would stop.
        std::string bytes(c.bytes, 4);
        SCOPED_TRACE(c.unsignedValue);
        EXPECT_EQ(readLittle32(bytes, 0), c.unsignedValue);
        EXPECT_EQ(readLittleInt32(bytes, 0), c.signedValue);
        EXPECT_EQ(readLittle16(bytes, 0), c.unsignedValue & 0xffff);
        // The upper half starts two bytes in: 01 02 03 04 gives 0x0201 at offset 0 and 0x0403 at
        // offset 2.
        EXPECT_EQ(readLittle16(bytes, 2), c.unsignedValue >> 16);
        // The "x" already there shows that writing appends and does not overwrite.
        std::string written = "x";
        appendLittleInt32(written, c.signedValue);
        EXPECT_EQ(written, "x" + bytes);
        written.clear();
        appendLittle32(written, c.unsignedValue);
        EXPECT_EQ(written, bytes);
        written.clear();
        appendLittle16(written, c.unsignedValue & 0xffff);
        EXPECT_EQ(written, bytes.substr(0, 2));
    }
    // A field at an offset, among other bytes.
    EXPECT_EQ(readLittleInt32(std::string("ab\x9c\xff\xff\xffz", 7), 2), -100);
}
