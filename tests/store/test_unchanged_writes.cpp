// A file that would get the bytes it already holds is not written again: the
// game runs its definitions at every start, and a card rewrite is slow.
#include <string>

#include "store/exp.h"
#include "store/file_ops.h"
#include "store/safe_file.h"
#include "tests/store/store_fixture.h"

namespace {

class UnchangedWrites : public StoreTest {};

TEST_F(UnchangedWrites, ReplaceWritesOnlyWhenTheBytesDiffer) {
    struct Case {
        const char* what;
        bool exists;
        std::string before, after;
        bool written;
    } cases[] = {
        {"same bytes", true, "abcdef", "abcdef", false},
        {"same length, other bytes", true, "abcdef", "abcdeX", true},
        {"new bytes are a start of the old", true, "abcdef", "abc", true},
        {"old bytes are a start of the new", true, "abc", "abcdef", true},
        {"empty over empty", true, "", "", false},
        {"no file yet", false, "", "abc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = card.file("file");
        std::remove(path.c_str());
        if (c.exists) card.write("file", c.before);
        fileClearFault();

        EXPECT_TRUE(replaceFile(path, c.after));

        EXPECT_EQ(c.after, card.read("file"));
        EXPECT_EQ(c.written, fileOperationCount(FILE_ANY_CHANGE) > 0);
    }
}

TEST_F(UnchangedWrites, CopyWritesOnlyWhenTheFilesDiffer) {
    std::string icon(5000, 'i');  // longer than one chunk of the comparison
    std::string lastByteOff = icon;
    lastByteOff.back() = 'j';
    struct Case {
        const char* what;
        std::string before, source;
        bool written;
    } cases[] = {
        {"same bytes", icon, icon, false},
        {"last byte differs", icon, lastByteOff, true},
        {"source longer", icon, icon + "x", true},
        {"source shorter", icon, icon.substr(1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card.write("copy", c.before);
        card.write("source", c.source);
        fileClearFault();

        EXPECT_TRUE(replaceFileWithCopy(card.file("copy"), card.file("source")));

        EXPECT_EQ(c.source, card.read("copy"));
        EXPECT_EQ(c.written, fileOperationCount(FILE_ANY_CHANGE) > 0);
    }
    // A missing source changes nothing.
    card.write("copy", icon);
    EXPECT_FALSE(replaceFileWithCopy(card.file("copy"), card.file("missing")));
    EXPECT_EQ(icon, card.read("copy"));
}

// The second start of a game with its definitions, texts and icons: only the
// start counter changes on the card.
TEST_F(UnchangedWrites, ALaterStartRewritesOnlyTheSummary) {
    makeProfile();
    std::string icon = bmpBytes(24, 24, std::string(1700, 'x'));
    card.write("data/exp01.bmp", icon);
    card.write("data/exp.icon.bmp", icon);
    auto registerGame = [&](int expected) {
        ASSERT_EQ(expected, startGame());
        // Refused on the later start: the ids are known.
        for (const Definition& d : GAME_ACHIEVEMENTS) expAddAchievement(d.id, d.points, d.flag);
        for (const char* language : {"english", "german"}) {
            expSetAchievementText(1, "Title", "Description", language);
            expSetAchievementText(2, "Other", "Words", language);
        }
        expSetAchievementIcon(1, card.file("data/exp01.bmp").c_str());
        expSetGameIcon(card.file("data/exp.icon.bmp").c_str());
    };
    registerGame(1);
    auto first = snapshot();

    fileClearFault();
    registerGame(2);

    EXPECT_EQ(1, fileOperationCount(FILE_RENAME)) << "the summary, and nothing else";
    auto later = snapshot();
    std::string summary = "/" + inGame("exp.summary");
    EXPECT_NE(first[summary], later[summary]);
    first.erase(summary);
    later.erase(summary);
    EXPECT_EQ(first, later);
}

}  // namespace
