/*
 * Checks turning decimals, integers and doubles into localized text and parsing text back into
 * decimals. The table rows carry a setup function that is applied to a fresh formatter, so the
 * settings of one row cannot reach the next. The order inside a setup matters: a number style
 * brings its own fraction digits, so it is set before any individual setting. Table values are
 * written as text and read into decimals, which keeps the thirty-digit cases exact. The later
 * tests cover round trips, the settings a formatter reports, and which of them survive a change of
 * locale or style.
 */
#include "base/NumberFormatter.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using base::Decimal;
using base::Locale;
using base::NumberFormatter;
using Style = NumberFormatter::Style;
using Rounding = NumberFormatter::RoundingMode;

namespace {

// Written as escapes because they look like ordinary spaces. The narrow one groups digits in
// French, and the other stands before a currency sign at the end of an amount.
const std::string kNarrowNbsp = "\u202F";
const std::string kNbsp = "\u00A0";

using Configure = std::function<void(NumberFormatter&)>;

// Returns the setup as a function, so that a table row can hold it and run it later. The capture
// copies the pointer and not the text, so the locale name must outlive the function, as a string
// literal does.
Configure style(Style s, const char* locale) {
    return [=](NumberFormatter& f) {
        f.setLocale(Locale(locale));
        f.setNumberStyle(s);
    };
}

// The digits must come after the style, which would otherwise replace them. The minimum should not
// exceed the maximum, because the maximum is set last and would pull the minimum down.
Configure digits(Style s, std::int64_t minimum, std::int64_t maximum, Rounding mode) {
    return [=](NumberFormatter& f) {
        f.setLocale(Locale("en_US"));
        f.setNumberStyle(s);
        f.setRoundingMode(mode);
        f.setMinimumFractionDigits(minimum);
        f.setMaximumFractionDigits(maximum);
    };
}

}  // namespace

TEST(NumberFormatterTest, FormatsDecimalsExactly) {
    // Rounding happens on the scaled value: 0.125 as a percentage is 12.5, which half even takes
    // to 12%. Currencies bring their own digits, so 1234.5 in yen has none and the tie goes to the
    // even 1,234.
    struct Case {
        const char* what;
        Configure setup;
        // Text and not a double, as 2.345 has no exact binary form and would no longer be a true
        // tie.
        const char* value;
        // Down and Up go toward and away from zero, Floor and Ceiling toward minus and plus
        // infinity. So -2.341 gives -2.35 with Floor, while -2.349 gives -2.34 with Ceiling and
        // with Down.
        std::string text;
    } cases[] = {
        {"currency", style(Style::Currency, "en_US"), "1234.5", "$1,234.50"},
        {"currency negative", style(Style::Currency, "en_US"), "-1234.5", "-$1,234.50"},
        {"currency rounds half even", style(Style::Currency, "en_US"), "0.125", "$0.12"},
        {"currency fr_FR", style(Style::Currency, "fr_FR"), "1234.5", "1" + kNarrowNbsp + "234,50" + kNbsp + "€"},
        {"currency de_DE", style(Style::Currency, "de_DE"), "1234.5", "1.234,50" + kNbsp + "€"},
        {"currency ja_JP", style(Style::Currency, "ja_JP"), "1234.5", "￥1,234"},
        {"percent", style(Style::Percent, "en_US"), "0.25", "25%"},
        {"percent half even", style(Style::Percent, "en_US"), "0.125", "12%"},
        {"percent large", style(Style::Percent, "en_US"), "12.5", "1,250%"},
        {"decimal default digits", style(Style::Decimal, "en_US"), "1234.5678", "1,234.568"},
        {"decimal de_DE", style(Style::Decimal, "de_DE"), "-1234.5", "-1.234,5"},
        {"none style", style(Style::None, "en_US"), "1234.56", "1235"},
        {"half up", digits(Style::Decimal, 2, 2, Rounding::HalfUp), "2.345", "2.35"},
        {"half up negative", digits(Style::Decimal, 2, 2, Rounding::HalfUp), "-2.345", "-2.35"},
        {"half even down", digits(Style::Decimal, 2, 2, Rounding::HalfEven), "2.345", "2.34"},
        {"half even up", digits(Style::Decimal, 2, 2, Rounding::HalfEven), "2.355", "2.36"},
        {"half down", digits(Style::Decimal, 2, 2, Rounding::HalfDown), "2.345", "2.34"},
        {"down", digits(Style::Decimal, 2, 2, Rounding::Down), "-2.349", "-2.34"},
        {"up", digits(Style::Decimal, 2, 2, Rounding::Up), "2.341", "2.35"},
        {"floor", digits(Style::Decimal, 2, 2, Rounding::Floor), "-2.341", "-2.35"},
        {"ceiling", digits(Style::Decimal, 2, 2, Rounding::Ceiling), "-2.349", "-2.34"},
        {"min two max five", digits(Style::Decimal, 2, 5, Rounding::HalfUp), "3", "3.00"},
        {"min two max five long", digits(Style::Decimal, 2, 5, Rounding::HalfUp), "3.1234567", "3.12346"},
        {"max seven", digits(Style::Decimal, 0, 7, Rounding::HalfUp), "0.00000005", "0.0000001"},
        {"currency one digit", digits(Style::Currency, 0, 1, Rounding::HalfUp), "1234.55", "$1,234.6"},
        {"thirty digits", digits(Style::Decimal, 2, 2, Rounding::HalfUp), "123456789012345678901234567890.12",
         "123,456,789,012,345,678,901,234,567,890.12"},
        {"thirty digits rounded at the last place", digits(Style::Decimal, 0, 0, Rounding::HalfUp),
         "99999999999999999999999999999.5", "100,000,000,000,000,000,000,000,000,000"},
        {"tiny", digits(Style::Decimal, 0, 40, Rounding::HalfUp), "0.000000000000000000000000000001",
         "0.000000000000000000000000000001"},
        {"grouping off",
         [](NumberFormatter& f) {
             // The style switches grouping on, so it has to run before the line that switches it
             // off.
             style(Style::Decimal, "en_US")(f);
             f.setUsesGroupingSeparator(false);
         },
         "1234567.5", "1234567.5"},
        {"own separators",
         [](NumberFormatter& f) {
             style(Style::Decimal, "en_US")(f);
             f.setGroupingSeparator("'");
             f.setDecimalSeparator(",");
         },
         "1234567.5", "1'234'567,5"},
        {"no minimum integer digit",
         [](NumberFormatter& f) {
             // With no integer digit required, the zero before the separator disappears and 0.5
             // becomes ".5".
             style(Style::Decimal, "en_US")(f);
             f.setMinimumIntegerDigits(0);
         },
         "0.5", ".5"},
        {"currency code",
         [](NumberFormatter& f) {
             // The new code changes the symbol but not the layout, which still follows en_US with
             // the sign in front.
             style(Style::Currency, "en_US")(f);
             f.setCurrencyCode("EUR");
         },
         "1234.5", "€1,234.50"},
        {"currency symbol",
         [](NumberFormatter& f) {
             // In en_CA the code USD alone would give "US$"; the explicit symbol takes its place.
             style(Style::Currency, "en_CA")(f);
             f.setCurrencyCode("USD");
             f.setCurrencySymbol("$");
         },
         "-1234.5", "-$1,234.50"},
        {"positive and negative formats",
         [](NumberFormatter& f) {
             style(Style::Decimal, "en_US")(f);
             f.setMaximumFractionDigits(7);
             // The pattern requires one fraction digit, so 5 becomes "5.0". It has no comma, so
             // digits are not grouped.
             f.setPositiveFormat("#####0.0######");
             f.setNegativeFormat("-#####0.0######");
         },
         "5", "5.0"},
        {"positive and negative formats, fraction",
         [](NumberFormatter& f) {
             style(Style::Decimal, "en_US")(f);
             // One required and six optional places allow seven fraction digits, so .123456789 is
             // rounded to .1234568.
             f.setPositiveFormat("#####0.0######");
             f.setNegativeFormat("-#####0.0######");
         },
         "-12345.123456789", "-12345.1234568"},
        {"negative currency format",
         [](NumberFormatter& f) {
             // The ¤ marks where the currency symbol goes. The parentheses take over from the
             // minus sign, which does not appear in the result.
             style(Style::Currency, "en_US")(f);
             f.setNegativeFormat("(¤#,##0.00)");
         },
         "-5", "($5.00)"},
        {"prefixes",
         [](NumberFormatter& f) {
             // The negative prefix replaces the minus sign and is not added to it.
             style(Style::Decimal, "en_US")(f);
             f.setPositivePrefix("+");
             f.setNegativePrefix("minus ");
         },
         "-5", "minus 5"},
        {"not a number", style(Style::Decimal, "en_US"), "NaN", "NaN"},
    };
    for (const auto& c : cases) {
        NumberFormatter formatter;
        c.setup(formatter);
        EXPECT_EQ(formatter.stringFromDecimal(Decimal::fromString(c.value)), c.text) << c.what;
    }
}

TEST(NumberFormatterTest, ParsesIntoDecimals) {
    struct Case {
        Configure setup;
        std::string text;
        // A nullopt marks text that must be refused. The whole text has to be a number, so "12abc"
        // is not read as 12 and "$1,234.50 due" fails despite its valid start. Group separators
        // may be left out: "1,234.5" and "1234.5" give the same value.
        std::optional<const char*> value;
    } cases[] = {
        {style(Style::Currency, "en_US"), "$1,234.50", "1234.5"},
        {style(Style::Currency, "en_US"), "-$0.07", "-0.07"},
        {style(Style::Decimal, "en_US"), "1,234.5", "1234.5"},
        {style(Style::Decimal, "en_US"), "1234.5", "1234.5"},
        {style(Style::Decimal, "en_US"), "-0.000000000000000000000000000001", "-0.000000000000000000000000000001"},
        {style(Style::Decimal, "en_US"), "123,456,789,012,345,678,901,234,567,890.12",
         "123456789012345678901234567890.12"},
        {style(Style::Decimal, "de_DE"), "1.234,5", "1234.5"},
        {style(Style::Decimal, "fr_FR"), "1" + kNarrowNbsp + "234,5", "1234.5"},
        {style(Style::Percent, "en_US"), "25%", "0.25"},
        {style(Style::Decimal, "en_US"), "12abc", std::nullopt},
        {style(Style::Decimal, "en_US"), "1.2.3", std::nullopt},
        {style(Style::Decimal, "en_US"), "abc", std::nullopt},
        {style(Style::Decimal, "en_US"), "", std::nullopt},
        {style(Style::Currency, "en_US"), "$1,234.50 due", std::nullopt},
    };
    for (const auto& c : cases) {
        NumberFormatter formatter;
        c.setup(formatter);
        auto parsed = formatter.decimalFromString(c.text);
        if (!c.value) {
            EXPECT_FALSE(parsed) << c.text;
            continue;
        }
        // Stops the test here on failure, because the next line reads the parsed value.
        ASSERT_TRUE(parsed) << c.text;
        // The text form drops trailing zeros, so "$1,234.50" is compared as "1234.5".
        EXPECT_EQ(parsed->toString(), *c.value) << c.text;
    }
}

TEST(NumberFormatterTest, RoundTripsWithoutLoss) {
    const char* values[] = {"123456789012345678901234567890.12", "-98765432109876543210.987654321", "0.1", "-0.01",
                            "1000000", "0"};
    NumberFormatter formatter(Style::Decimal, Locale("en_US"));
    // The style's default of three places would cut the nine fraction digits of the second value;
    // twenty leave room for all of them.
    formatter.setMaximumFractionDigits(20);
    for (const char* value : values) {
        auto text = formatter.stringFromDecimal(Decimal::fromString(value));
        auto back = formatter.decimalFromString(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(back->toString(), value) << text;
    }
}

TEST(NumberFormatterTest, FormatsIntegersAndDoubles) {
    NumberFormatter decimal(Style::Decimal, Locale("en_US"));
    // The lowest 64-bit value has no positive counterpart, so negating it before formatting would
    // overflow.
    EXPECT_EQ(decimal.stringFromInt64(INT64_MIN), "-9,223,372,036,854,775,808");
    EXPECT_EQ(decimal.stringFromInt64(0), "0");
    EXPECT_EQ(decimal.stringFromDouble(1234.5), "1,234.5");
    // The sum is slightly above 0.3 as a double, and rounding to three places hides the
    // difference.
    EXPECT_EQ(decimal.stringFromDouble(0.1 + 0.2), "0.3");
    decimal.setMaximumFractionDigits(20);
    // Even with twenty places allowed, the result is the short form 0.1 and not the digits of the
    // binary value, 0.10000000000000000555.
    EXPECT_EQ(decimal.stringFromDouble(0.1), "0.1");
    NumberFormatter currency(Style::Currency, Locale("en_US"));
    EXPECT_EQ(currency.stringFromInt64(-5), "-$5.00");
    EXPECT_EQ(currency.stringFromDouble(1234.5), "$1,234.50");
    // Whole numbers need no fraction support from the decimal type.
    EXPECT_EQ(currency.stringFromDecimal(Decimal::fromInt64(1234)), "$1,234.00");
    EXPECT_EQ(currency.decimalFromString("$1,234.00"), Decimal::fromInt64(1234));
}

TEST(NumberFormatterTest, ReportsItsSettings) {
    NumberFormatter formatter(Style::Currency, Locale("en_US"));
    // No currency was set, so code and symbol come from the country of the locale.
    EXPECT_EQ(formatter.currencyCode(), "USD");
    EXPECT_EQ(formatter.currencySymbol(), "$");
    EXPECT_EQ(formatter.internationalCurrencySymbol(), "USD");
    EXPECT_EQ(formatter.minusSign(), "-");
    EXPECT_EQ(formatter.positiveFormat(), "¤#,##0.00");
    EXPECT_EQ(formatter.negativeFormat(), "-¤#,##0.00");
    EXPECT_EQ(formatter.minimumFractionDigits(), 2);
    EXPECT_EQ(formatter.maximumFractionDigits(), 2);
    EXPECT_EQ(formatter.roundingMode(), Rounding::HalfEven);
    EXPECT_TRUE(formatter.usesGroupingSeparator());
    EXPECT_EQ(formatter.groupingSeparator(), ",");
    EXPECT_EQ(formatter.decimalSeparator(), ".");

    // The code brings the currency's own digits along: yen has no fraction, so the maximum falls
    // from 2 to 0.
    formatter.setCurrencyCode("JPY");
    EXPECT_EQ(formatter.currencyCode(), "JPY");
    EXPECT_EQ(formatter.maximumFractionDigits(), 0);
    EXPECT_EQ(formatter.currencySymbol(), "¥");

    NumberFormatter german(Style::Decimal, Locale("de_DE"));
    EXPECT_EQ(german.groupingSeparator(), ".");
    EXPECT_EQ(german.decimalSeparator(), ",");
    EXPECT_EQ(german.maximumFractionDigits(), 3);

    // Without a style there is neither grouping nor a fraction, which is why 1234.56 becomes
    // "1235" in the table above.
    NumberFormatter plain;
    EXPECT_EQ(plain.numberStyle(), Style::None);
    EXPECT_FALSE(plain.usesGroupingSeparator());
    EXPECT_EQ(plain.maximumFractionDigits(), 0);
}

TEST(NumberFormatterTest, ExplicitSettingsSurviveLocaleButNotStyle) {
    NumberFormatter formatter(Style::Decimal, Locale("en_US"));
    formatter.setRoundingMode(Rounding::HalfUp);
    formatter.setMinimumFractionDigits(2);
    formatter.setMaximumFractionDigits(4);
    // The locale replaces the separators and leaves the explicit digits and rounding alone. So
    // 1234 is written "1.234,00", with the German signs and still two places.
    formatter.setLocale(Locale("de_DE"));
    EXPECT_EQ(formatter.minimumFractionDigits(), 2);
    EXPECT_EQ(formatter.maximumFractionDigits(), 4);
    EXPECT_EQ(formatter.roundingMode(), Rounding::HalfUp);
    EXPECT_EQ(formatter.stringFromInt64(1234), "1.234,00");

    // Lowering the maximum below the minimum lowers the minimum, and the other way round.
    formatter.setMaximumFractionDigits(0);
    EXPECT_EQ(formatter.minimumFractionDigits(), 0);
    formatter.setMinimumFractionDigits(3);
    EXPECT_EQ(formatter.maximumFractionDigits(), 3);

    // A new style replaces the explicit fraction digits, here 3 and 3, with its own 2 and 2. The
    // rounding mode set at the start stays HalfUp, although a new currency formatter has HalfEven.
    formatter.setNumberStyle(Style::Currency);
    EXPECT_EQ(formatter.minimumFractionDigits(), 2);
    EXPECT_EQ(formatter.maximumFractionDigits(), 2);
    EXPECT_EQ(formatter.roundingMode(), Rounding::HalfUp);
}
