// The game's generator against the C library's rand(): on glibc they must
// give the same numbers for every seed, or the recorded games stop ending
// where they ended.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "platform/random.h"

namespace {

// The first draw where the game's sequence and libc's part, or -1.
long firstDifference(uint32_t seed, long draws) {
    srand(seed);
    seedRandom(seed);
    for (long i = 0; i < draws; i++)
        if (nextRandom() != rand()) return i;
    return -1;
}

}  // namespace

TEST(RandomTest, GivesLibcSequenceForEdgeSeeds) {
#ifndef __GLIBC__
    GTEST_SKIP() << "the sequence is glibc's; this C library has another";
#endif
    const uint32_t seeds[] = {
        0,           // glibc takes 1 for it
        1,           //
        2,           //
        127773,      // the Park-Miller step's quotient turns over
        2147483646,  // just below the Park-Miller modulus
        2147483647,  // the modulus itself: the first step gives 0
        2147483648,  // the first seed that is negative as glibc's signed word
        2147483649,  //
        4294967295,  // -1 as a signed word
        1765000000,  // a time of day in seconds, as the game seeds
    };
    for (uint32_t seed : seeds) EXPECT_EQ(firstDifference(seed, 100000), -1) << "seed " << seed;
}

TEST(RandomTest, GivesLibcSequenceForManySeeds) {
#ifndef __GLIBC__
    GTEST_SKIP() << "the sequence is glibc's; this C library has another";
#endif
    // Seeds spread over the whole 32-bit range, each with enough draws to go
    // many times round the 31 words.
    for (uint64_t seed = 0; seed <= 0xFFFFFFFFull; seed += 0x00F0F0F1ull)
        ASSERT_EQ(firstDifference(uint32_t(seed), 2000), -1) << "seed " << seed;
    for (uint32_t seed = 1; seed < 300; seed++) ASSERT_EQ(firstDifference(seed, 500), -1) << "seed " << seed;
}

TEST(RandomTest, GivesLibcSequenceOverLongRuns) {
#ifndef __GLIBC__
    GTEST_SKIP() << "the sequence is glibc's; this C library has another";
#endif
    // Several million draws: more than the longest recorded game makes.
    for (uint32_t seed : {3u, 3000000000u}) EXPECT_EQ(firstDifference(seed, 5000000), -1) << "seed " << seed;
}

TEST(RandomTest, SeedingAgainStartsTheSequenceOver) {
    seedRandom(99);
    int32_t first[8];
    for (int32_t& number : first) number = nextRandom();
    for (int i = 0; i < 1000; i++) nextRandom();
    seedRandom(99);
    for (int32_t number : first) EXPECT_EQ(nextRandom(), number);
}
