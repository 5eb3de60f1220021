#include "framework_extensions/DecimalNumber+ZKPExtensions.h"

#include <gtest/gtest.h>

#include "base/JSON.h"
#include "base/Locale.h"
#include "utilities/ZKPFormatterFactory.h"

namespace {

class DecimalNumberZKPExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override { base::Locale::setCurrentForTesting(base::Locale("en_US")); }
    void TearDown() override { base::Locale::setCurrentForTesting(std::nullopt); }
};

base::Decimal decimal(const char* text) { return base::Decimal::fromString(text); }

TEST_F(DecimalNumberZKPExtensionsTest, SearchableTwoDecimals) {
    const struct {
        std::optional<base::Decimal> amount;
        const char* text;
    } cases[] = {
        {std::nullopt, ""},
        {decimal("1"), "  1.00  1.00"},
        {decimal("12.5"), "  12.50  12.50"},
        {decimal("1000"), "  1,000.00  1000.00"},
        {decimal("1234567.891"), "  1,234,567.89  1234567.89"},
        {decimal("0.99"), "  .99  .99  0.99  0.99"},
        {decimal("0.5"), "  .50  .50  0.50  0.50"},
        {decimal("0"), "  .00  .00  0.00  0.00"},
        {decimal("-5"), "  -5.00  -5.00  -5.00  -5.00"},
        {decimal("-1234.5"), "  -1,234.50  -1234.50  -1,234.50  -1234.50"},
    };
    for (const auto& k : cases) EXPECT_EQ(searchableTwoDecimals(k.amount), k.text) << k.text;
}

TEST_F(DecimalNumberZKPExtensionsTest, SearchableSevenDecimals) {
    const struct {
        std::optional<base::Decimal> amount;
        const char* text;
    } cases[] = {
        {std::nullopt, ""},
        {decimal("3.25"), "  3.25  3.25"},
        {decimal("1234.123456789"), "  1,234.1234568  1234.1234568"},
        {decimal("0.0000125"), "  .0000125  .0000125  0.0000125  0.0000125"},
        {decimal("-2"), "  -2.00  -2.00  -2.00  -2.00"},
    };
    for (const auto& k : cases) EXPECT_EQ(searchableSevenDecimals(k.amount), k.text) << k.text;
}

TEST_F(DecimalNumberZKPExtensionsTest, SearchTextsFollowTheLocalesSeparators) {
    base::Locale::setCurrentForTesting(base::Locale("de_DE"));
    EXPECT_EQ(searchableTwoDecimals(decimal("1234.5")), "  1.234,50  1234,50");
    EXPECT_EQ(searchableTwoDecimals(decimal("0.5")), "  ,50  ,50  0,50  0,50");
}

TEST_F(DecimalNumberZKPExtensionsTest, AmountFromTypedText) {
    const struct {
        const char* text;
        const char* amount;
    } cases[] = {
        {"$12.50", "12.5"},
        {"1,234,567.25", "1234567.25"},
        {"$1,234.50", "1234.5"},
        {"(12.00)", "12"},
        {"-$7.10", "-7.1"},
        {" 42 ", "42"},
        {".75", "0.75"},
        {"12.5.3", "12.5"},
        {"", "NaN"},
        {"abc", "NaN"},
        {"$", "NaN"},
        {"-", "NaN"},
    };
    for (const auto& k : cases) {
        const auto amount = decimalNumberFromAmountString(k.text);
        if (std::string_view(k.amount) == "NaN") {
            EXPECT_TRUE(amount.isNaN()) << k.text;
        } else {
            EXPECT_EQ(amount, decimal(k.amount)) << k.text;
        }
    }
    EXPECT_EQ(decimalNumberFromAmountString("1,234,567.25"), decimalNumberFromAmountString("1234567.25"));
}

TEST_F(DecimalNumberZKPExtensionsTest, AmountFromTypedTextInALocaleWithADecimalComma) {
    base::Locale::setCurrentForTesting(base::Locale("de_DE"));
    EXPECT_EQ(decimalNumberFromAmountString("1.234,50 \u20AC"), decimal("1234.5"));
    EXPECT_EQ(decimalNumberFromAmountString("-0,5"), decimal("-0.5"));
}

TEST_F(DecimalNumberZKPExtensionsTest, AmountOrQuantityFromServiceJSON) {
    const auto json = base::JSON::read(
        R"({"exact": 1.123456789, "whole": 12, "big": 123456789012345678901234.5, "text": "1.5", "none": null,
            "small": 0.00000005})");
    ASSERT_TRUE(json.has_value());
    const struct {
        const char* key;
        std::optional<const char*> amount;
    } cases[] = {
        {"exact", "1.1234568"}, {"whole", "12"},  {"big", "123456789012345678901234.5"},
        {"small", "0.0000001"}, {"text", std::nullopt}, {"none", std::nullopt}, {"missing", std::nullopt},
    };
    for (const auto& k : cases) {
        const auto amount = decimalNumberFromZKWAmountOrQty((*json)[k.key]);
        ASSERT_EQ(amount.has_value(), k.amount.has_value()) << k.key;
        if (amount) {
            EXPECT_EQ(*amount, decimal(*k.amount)) << k.key;
        }
    }
    // A double in hand is taken from its shortest text, not its binary value.
    EXPECT_EQ(decimalNumberFromZKWAmountOrQty(base::Value(0.1)), decimal("0.1"));
}

}  // namespace
