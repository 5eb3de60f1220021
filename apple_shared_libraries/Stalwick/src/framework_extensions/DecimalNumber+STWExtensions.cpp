/*
 * Converts exact decimals to and from plain text, compares them with whole numbers and shortens
 * large amounts for display. The named comparisons all rest on compareWithInt, and the percent
 * checks are built from those. The compact display and the thousands counter both scale by powers
 * of ten, so no binary rounding enters the value; rounding takes place only when the formatter
 * writes text.
 */
#include "base/Strings.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"

namespace {

constexpr std::size_t kCompactLength = 6;

// Counts UTF-16 units, not bytes, so a no-break space used as grouping separator counts as one and
// not as two or three.
bool fitsCompact(const std::string& text) { return base::utf16Length(text) <= kCompactLength; }

}  // namespace

std::string sqdb_getPOSIXDescription(const base::Decimal& value) { return value.toString(); }

base::Decimal sqdb_decimalNumberFromPOSIXDescription(std::string_view text) {
    return base::Decimal::fromString(text);
}

base::Decimal stw_decimalNumberByMultiplyingByPowerOf10(const base::Decimal& value, std::int32_t power) {
    return value.multiplyingByPowerOf10(power);
}

// Tries ever shorter forms and returns the first that fits. With comma grouping and a minimum of 0
// fraction digits, 1234567 is too long in full and without fraction; one division gives "1,234.6",
// still 7 characters; the second gives "1.2" and so "1.2M". The suffix is added after the length
// check and is not counted in the 6.
std::string iconDisplayAmount(const base::Decimal& value, base::NumberFormatter& formatter) {
    // Read before the maximum is lowered, because that lowers the minimum too and the caller's
    // setting would be lost.
    const std::int64_t minimumFractionDigits = formatter.minimumFractionDigits();
    std::string text = formatter.stringFromDecimal(value);
    if (fitsCompact(text)) return text;
    formatter.setMaximumFractionDigits(0);
    text = formatter.stringFromDecimal(value);
    if (fitsCompact(text)) return text;

    const base::Decimal one = base::Decimal::fromInt64(1);
    base::Decimal current = value;
    int divisions = 0;
    // Lowering the maximum to 0 lowered the minimum as well; with a maximum of 1 the caller's minimum
    // applies again, clamped to 1, so 999.999 writes 1,000.0 and not 1,000.
    formatter.setMaximumFractionDigits(1);
    if (minimumFractionDigits > 0) formatter.setMinimumFractionDigits(1);
    do {
        // Divides the unrounded value, not the text just written, so rounding does not build up
        // from step to step.
        current = stw_decimalNumberByMultiplyingByPowerOf10(current, -3);
        ++divisions;
        text = formatter.stringFromDecimal(current);
    } while (!fitsCompact(text) && abs(current) >= one);

    switch (divisions) {
        case 1:
            return text + "k";
        case 2:
            return text + "M";
        case 3:
            return text + "B";
        default:
            return text;
    }
}

std::int64_t mantissaLength(const base::Decimal& value) {
    if (value.isNaN()) return 0;
    const std::string text = value.toString();
    const auto point = text.find('.');
    // Counts the digits as written, which works because the plain text carries no exponent.
    return point == std::string::npos ? 0 : static_cast<std::int64_t>(text.size() - point - 1);
}

// A negative value negated keeps its digits and exponent, as its product with -1 does; NaN stays NaN.
base::Decimal abs(const base::Decimal& value) { return value.isNegative() ? value.negated() : value; }

base::Decimal negativeOne() { return base::Decimal::fromInt64(-1); }

base::Decimal negate(const base::Decimal& value) { return value.multiplying(negativeOne()); }

std::weak_ordering compareWithInt(const base::Decimal& value, std::int32_t n) {
    return value.compare(base::Decimal::fromInt64(n));
}

bool isEqualToInt(const base::Decimal& value, std::int32_t n) { return compareWithInt(value, n) == 0; }
bool isNotEqualToInt(const base::Decimal& value, std::int32_t n) { return compareWithInt(value, n) != 0; }
bool isGreaterThanInt(const base::Decimal& value, std::int32_t n) { return compareWithInt(value, n) > 0; }
bool isGreaterThanOrEqualToInt(const base::Decimal& value, std::int32_t n) {
    return isGreaterThanInt(value, n) || isEqualToInt(value, n);
}
// Not-a-number orders below every number, so this is true for it.
bool isLessThanInt(const base::Decimal& value, std::int32_t n) { return compareWithInt(value, n) < 0; }
bool isLessThanOrEqualToInt(const base::Decimal& value, std::int32_t n) {
    return isLessThanInt(value, n) || isEqualToInt(value, n);
}

// Not-a-number is rejected by the lower bound; the upper bound alone would let it through.
bool isValidNormalPercent(const base::Decimal& value) {
    return isGreaterThanOrEqualToInt(value, 0) && isLessThanOrEqualToInt(value, 100);
}

bool isValidDecimalPercent(const base::Decimal& value) {
    return isGreaterThanOrEqualToInt(value, 0) && isLessThanOrEqualToInt(value, 1);
}

std::int64_t countDecimalNumberDividedByThousand(const base::Decimal& value) {
    if (value.isNaN()) return 0;
    base::Decimal current = abs(value);
    std::int64_t count = 0;
    // 1234567 becomes 1234.567 and then 1.234567, giving 2; 1000 gives 1 and 999 gives 0. The sign
    // was removed above, so -5000 counts like 5000.
    while (isGreaterThanOrEqualToInt(current, 1000)) {
        current = stw_decimalNumberByMultiplyingByPowerOf10(current, -3);
        ++count;
    }
    return count;
}
