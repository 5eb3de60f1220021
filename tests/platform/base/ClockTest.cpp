/*
 * Checks that the process-wide Clock can run on a virtual time, a seeded random sequence or a
 * supplied source of bits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/Clock.h"

namespace {

TEST(ClockTest, VirtualClockStandsStillUntilAdvanced) {
    base::Clock::VirtualScope clock(base::Date(1000.0));
    EXPECT_TRUE(base::Clock::isVirtual());
    EXPECT_EQ(base::Clock::now(), base::Date(1000.0));
    auto mono = base::Clock::monotonicNanos();
    EXPECT_EQ(base::Clock::monotonicNanos(), mono);
    base::Clock::advance(2.5);
    EXPECT_EQ(base::Clock::now(), base::Date(1002.5));
    EXPECT_EQ(base::Clock::monotonicNanos() - mono, 2'500'000'000);
    base::Clock::advance(-10);  // time never goes back
    EXPECT_EQ(base::Clock::now(), base::Date(1002.5));
}

TEST(ClockTest, RealClockAfterUninstall) {
    { base::Clock::VirtualScope clock(base::Date(1000.0)); }
    // The scope has closed already, so real time is back; 1.6e9 seconds falls in September 2020.
    EXPECT_FALSE(base::Clock::isVirtual());
    EXPECT_GT(base::Clock::now().timeIntervalSince1970(), 1.6e9);
}

TEST(ClockTest, SeededRandomSourceRepeats) {
    auto draw = [] {
        std::vector<double> v;
        for (int i = 0; i < 5; ++i) v.push_back(base::Clock::randomUnit());
        return v;
    };
    base::Clock::seedRandom(42);
    auto first = draw();
    // Seeding again restarts the sequence, so the second five draws must equal the first.
    base::Clock::seedRandom(42);
    EXPECT_EQ(draw(), first);
    for (double x : first) {
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
    double r = base::Clock::randomBetween(5, 6);
    EXPECT_GE(r, 5.0);
    EXPECT_LT(r, 6.0);
}

TEST(ClockTest, InjectedRandomSource) {
    // With only the top bit set, the value is half of the 64-bit range: 2^63 / 2^64 = 0.5.
    base::Clock::setRandomSource([] { return std::uint64_t{1} << 63; });
    EXPECT_DOUBLE_EQ(base::Clock::randomUnit(), 0.5);
    // An empty function removes the constant source, which would have made the next two draws
    // equal.
    base::Clock::setRandomSource({});
    EXPECT_NE(base::Clock::randomBits(), base::Clock::randomBits());
}

}  // namespace
