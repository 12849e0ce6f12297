// Whether a game's "exp.summary" counts what its "exp.dat" holds.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "store/formats.h"

// The counters of "exp.summary" (`summary`, its bytes) are exactly those of
// the records in `records` ("exp.dat"'s bytes, empty when there is none):
// the achievements (the first record of each id 1 to 50), those unlocked,
// and their points. The start count is not looked at.
inline void expectCountersAgreeWithRecords(const std::string& records, const std::string& summary) {
    using namespace expstore;
    ExpSummary expected = {0, 0, 0, 0, 0};
    std::set<int32_t> seen;
    for (const AchievementRecord& record : parseAchievements(records)) {
        if (record.id < 1 || record.id > MAX_ACHIEVEMENT_ID || !seen.insert(record.id).second) continue;
        expected.achievementCount++;
        expected.pointsTotal += record.points;
        if (record.unlocked) {
            expected.unlockedCount++;
            expected.pointsEarned += record.points;
        }
    }
    ExpSummary actual = {-1, -1, -1, -1, -1};
    parseSummary(summary, actual);
    EXPECT_EQ(summary.size(), SUMMARY_SIZE);
    EXPECT_EQ(actual.unlockedCount, expected.unlockedCount) << "unlocked";
    EXPECT_EQ(actual.achievementCount, expected.achievementCount) << "defined";
    EXPECT_EQ(actual.pointsEarned, expected.pointsEarned) << "points earned";
    EXPECT_EQ(actual.pointsTotal, expected.pointsTotal) << "points in all";
}
