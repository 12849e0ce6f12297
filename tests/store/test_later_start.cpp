// The game runs its definitions at every start; on a later start they must
// not be written to the card again, where every rewrite is slow.
#include <string>

#include "store/exp.h"
#include "tests/support/failing_files.h"
#include "tests/store/store_fixture.h"

using namespace expstore;

namespace {

class LaterStart : public StoreTest {};

// The second start of a game with its definitions, texts and icons: only the
// start counter changes on the card.
TEST_F(LaterStart, RewritesOnlyTheSummary) {
    makeProfile();
    std::string icon = bmpBytes(24, 24, std::string(1700, 'x'));
    card.write("data/exp01.bmp", icon);
    card.write("data/exp.icon.bmp", icon);
    auto registerGame = [&](int expected) {
        ASSERT_EQ(expected, startGame());
        // Refused on the later start: the ids are known.
        for (const Definition& d : GAME_DEFINITIONS) expAddAchievement(d.id, d.points, d.flag);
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
