/*
 * Checks the form and distinctness of generated UUID texts, and the length and filling of random
 * byte blocks.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "base/Random.h"

TEST(RandomTest, UuidText) {
    // Version 4 form: the third group starts with 4, the fourth with 8, 9, A or B.
    const std::regex form("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string uuid = base::uuidString();
        EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(RandomTest, Bytes) {
    const base::Data a = base::randomData(32);
    const base::Data b = base::randomData(32);
    EXPECT_EQ(a.length(), 32u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(base::randomData(0).empty());
    // A large request is filled completely (getrandom may answer in parts).
    const base::Data big = base::randomData(1 << 20);
    std::size_t zeros = 0;
    for (std::size_t i = big.length() - 4096; i < big.length(); ++i) zeros += big.bytes()[i] == 0;
    // 4096 random bytes hold about 4096 / 256 = 16 zeros, so 100 or more points to an unfilled
    // tail.
    EXPECT_LT(zeros, 100u);
}
