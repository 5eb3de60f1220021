#include "db/ResultSet+ZKPExtensions.h"

#include <gtest/gtest.h>

#include "DBTestSupport.h"

namespace {

using dbtest::DatabaseTest;

TEST(DecimalFromCStringTest, ReadsShortTextsDirectlyAndTheRestThroughThePOSIXParser) {
    struct Case {
        const char* text;
        std::optional<const char*> expected;  // POSIX text of the result
    } cases[] = {
        {"-0.07", "-0.07"},
        {"+3", "3"},
        {"1.2.3", "1.23"},
        {"12.50", "12.5"},
        {"-", "0"},
        {"1e5", "100000"},
        {"1234567890123456789", "1234567890123456789"},
        {"0.12345678901234567891", "0.12345678901234567891"},
        {"abc", "NaN"},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto d = decimalNumberFromCString(c.text);
        ASSERT_EQ(d.has_value(), c.expected.has_value()) << c.text;
        if (d) {
            EXPECT_EQ(d->toString(), *c.expected) << c.text;
        }
    }
    EXPECT_EQ(decimalNumberFromCString(static_cast<const char*>(nullptr)), std::nullopt);
}

TEST_F(DatabaseTest, NumberTimeStampAndFloatReaders) {
    ASSERT_TRUE(db.executeBatchStatements("CREATE TABLE t (a, b, c, d); INSERT INTO t VALUES (3.0, 3.25, NULL, 0);"));
    auto rs = db.executeQuery("SELECT a, b, c, d FROM t");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_TRUE(numberForColumnIndex(*rs, 0).isInteger());
    EXPECT_EQ(numberForColumnIndex(*rs, 0).integerValue(), 3);
    EXPECT_TRUE(numberForColumn(*rs, "b").isDouble());
    EXPECT_EQ(numberForColumn(*rs, "b").doubleValue(), 3.25);
    EXPECT_EQ(numberForColumn(*rs, "c"), base::Value(0));
    EXPECT_EQ(timeStampForColumn(*rs, "d"), base::Date(0));
    EXPECT_EQ(timeStampForColumnIndex(*rs, 2), std::nullopt);
    EXPECT_EQ(timeStampForColumnIndex(*rs, -1), std::nullopt);
    EXPECT_EQ(timeStampForColumn(*rs, "missing"), std::nullopt);
    EXPECT_EQ(floatForColumn(*rs, "b"), 3.25f);
    EXPECT_EQ(decimalNumberForColumn(*rs, "b")->toString(), "3.25");
    EXPECT_EQ(decimalNumberForColumn(*rs, "c"), std::nullopt);
}

}  // namespace
