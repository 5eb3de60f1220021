#include <gtest/gtest.h>

#include <string>

#include "base/Locale.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"

using base::Decimal;
using base::NumberFormatter;

namespace {

Decimal dec(std::string_view text) { return Decimal::fromString(text); }

// A plain formatter of two fraction digits with grouping.
std::unique_ptr<NumberFormatter> plainFormatter() {
    auto formatter =
        std::make_unique<NumberFormatter>(NumberFormatter::Style::Decimal, base::Locale("en_US"));
    formatter->setMinimumFractionDigits(2);
    formatter->setMaximumFractionDigits(2);
    formatter->setUsesGroupingSeparator(true);
    return formatter;
}

}  // namespace

TEST(DecimalExtensionsTest, PosixTextBothWays) {
    struct Case {
        const char* text;
        const char* posix;
    };
    const Case cases[] = {
        {"12345.678", "12345.678"},
        {"-0.01", "-0.01"},
        {"2.50", "2.5"},
        {"1e3", "1000"},
        {"0.000001", "0.000001"},
        {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999"},
        {"abc", "NaN"},
        {"", "NaN"},
        {"1,000.00", "NaN"},
        {"12 apples", "NaN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Decimal value = sqdb_decimalNumberFromPOSIXDescription(c.text);
        EXPECT_EQ(sqdb_getPOSIXDescription(value), c.posix);
        // What is written reads back as the same value.
        EXPECT_EQ(sqdb_decimalNumberFromPOSIXDescription(sqdb_getPOSIXDescription(value)), value);
    }
}

TEST(DecimalExtensionsTest, CompactDisplayText) {
    struct Case {
        const char* amount;
        const char* text;
    };
    // The rule: the full text when it has at most 6 characters, else without fraction digits, else
    // divided by 1,000 with one fraction digit until it fits.
    const Case cases[] = {
        {"999.99", "999.99"},
        {"12.5", "12.50"},
        {"1234.56", "1,235"},
        {"12345.67", "12,346"},  // six characters without fraction digits: no division
        {"123456.78", "123.5k"},
        {"999999", "1.0M"},  // 999.999 formats as 1,000.0 and needs a second division
        {"1234567.89", "1.2M"},
        {"12345678901", "12.3B"},
        {"1234567890123", "1.2"},  // four divisions: no suffix
        {"-123456.78", "-123.5k"},
        {"-99999", "-100.0k"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        auto formatter = plainFormatter();
        EXPECT_EQ(iconDisplayAmount(dec(c.amount), *formatter), c.text);
    }
}

TEST(DecimalExtensionsTest, CompactDisplayTextWithCurrencyAndLeftSettings) {
    NumberFormatter currency(NumberFormatter::Style::Currency, base::Locale("en_US"));
    EXPECT_EQ(iconDisplayAmount(dec("99.5"), currency), "$99.50");
    EXPECT_EQ(currency.maximumFractionDigits(), 2);
    EXPECT_EQ(iconDisplayAmount(dec("1234.56"), currency), "$1,235");
    EXPECT_EQ(currency.maximumFractionDigits(), 0);
    EXPECT_EQ(iconDisplayAmount(dec("12345.67"), currency), "$12.3k");
    EXPECT_EQ(currency.maximumFractionDigits(), 1);
    EXPECT_EQ(currency.minimumFractionDigits(), 1);

    // A text that never fits stops dividing once the value is below 1.
    auto labelled = plainFormatter();
    labelled->setPositivePrefix("Total: ");
    EXPECT_EQ(iconDisplayAmount(dec("5000"), *labelled), "Total: 0.0M");
}

TEST(DecimalExtensionsTest, ComparisonsWithWholeNumbers) {
    struct Case {
        const char* value;
        std::int32_t n;
        std::weak_ordering order;
    };
    const Case cases[] = {
        {"2.50", 2, std::weak_ordering::greater},
        {"2.00", 2, std::weak_ordering::equivalent},
        {"1.99", 2, std::weak_ordering::less},
        {"-0.01", 0, std::weak_ordering::less},
        {"-2147483648", INT32_MIN, std::weak_ordering::equivalent},
        {"2147483647.0001", INT32_MAX, std::weak_ordering::greater},
        {"1e30", 0, std::weak_ordering::greater},
        {"NaN", INT32_MIN, std::weak_ordering::less},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " vs " + std::to_string(c.n));
        const Decimal v = dec(c.value);
        const auto order = c.order;
        EXPECT_EQ(compareWithInt(v, c.n), order);
        EXPECT_EQ(isEqualToInt(v, c.n), order == 0);
        EXPECT_EQ(isNotEqualToInt(v, c.n), order != 0);
        EXPECT_EQ(isGreaterThanInt(v, c.n), order > 0);
        EXPECT_EQ(isGreaterThanOrEqualToInt(v, c.n), order >= 0);
        EXPECT_EQ(isLessThanInt(v, c.n), order < 0);
        EXPECT_EQ(isLessThanOrEqualToInt(v, c.n), order <= 0);
    }
}

TEST(DecimalExtensionsTest, SignsScalingAndCounts) {
    EXPECT_EQ(abs(dec("-0.01")), dec("0.01"));
    EXPECT_EQ(abs(dec("0")), dec("0"));
    EXPECT_EQ(abs(dec("3.5")), dec("3.5"));
    // The digits and the exponent stay, wide values too; NaN stays NaN.
    for (const char* text : {"-2.50", "2.50", "-0.00", "-99999999999999999999999999999999999999e-40"}) {
        const Decimal v = abs(dec(text));
        EXPECT_FALSE(v.isNegative()) << text;
        EXPECT_EQ(v.mantissa(), dec(text).mantissa()) << text;
        EXPECT_EQ(v.exponent(), dec(text).exponent()) << text;
    }
    EXPECT_TRUE(abs(Decimal::notANumber()).isNaN());
    EXPECT_EQ(negate(dec("0")), dec("0"));
    EXPECT_FALSE(negate(dec("0")).isNegative());
    EXPECT_EQ(negate(dec("-7.25")), dec("7.25"));
    EXPECT_TRUE(negate(Decimal::notANumber()).isNaN());
    EXPECT_EQ(sqdb_getPOSIXDescription(negativeOne()), "-1");
    EXPECT_EQ(negativeOne().mantissa(), 1u);
    EXPECT_EQ(negativeOne().exponent(), 0);

    struct Scale {
        const char* value;
        std::int32_t power;
        const char* expected;
    };
    const Scale scales[] = {
        {"12345", -2, "123.45"},
        {"1.5", 3, "1500"},
        {"-0.004", 3, "-4"},
        {"7", 0, "7"},
        {"1", -30, "0.000000000000000000000000000001"},
    };
    for (const auto& s : scales) {
        SCOPED_TRACE(s.value);
        EXPECT_EQ(sqdb_getPOSIXDescription(stw_decimalNumberByMultiplyingByPowerOf10(dec(s.value), s.power)),
                  s.expected);
    }

    struct Count {
        const char* value;
        std::int64_t mantissaDigits;
        std::int64_t thousands;
    };
    const Count counts[] = {
        {"12.345", 3, 0},
        {"-0.5", 1, 0},
        {"100", 0, 0},
        {"2.50", 1, 0},
        {"999.99", 2, 0},
        {"1000", 0, 1},
        {"999999.99", 2, 1},
        {"1000000", 0, 2},
        {"-2500000", 0, 2},
        {"-1234.5678", 4, 1},
        {"100000000000000000000.5", 1, 6},
        {"NaN", 0, 0},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(mantissaLength(dec(c.value)), c.mantissaDigits);
        EXPECT_EQ(countDecimalNumberDividedByThousand(dec(c.value)), c.thousands);
    }
}

TEST(DecimalExtensionsTest, PercentRanges) {
    struct Case {
        const char* value;
        bool normal;
        bool decimal;
    };
    const Case cases[] = {
        {"0", true, true},        {"1", true, true},      {"0.5", true, true},     {"100", true, false},
        {"100.01", false, false}, {"-0.1", false, false}, {"1.0001", true, false}, {"NaN", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(isValidNormalPercent(dec(c.value)), c.normal);
        EXPECT_EQ(isValidDecimalPercent(dec(c.value)), c.decimal);
    }
}
