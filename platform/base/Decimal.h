#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// An exact decimal: up to 38 significant digits, mantissa × 10^exponent, a sign, or NaN.
class Decimal {
public:
    Decimal() = default;  // zero
    static Decimal fromInt64(std::int64_t value);
    // POSIX text: optional sign, digits, one point, optional exponent. Anything else is NaN.
    static Decimal fromString(std::string_view text);
    static Decimal notANumber();

    bool isNaN() const { return nan_; }
    bool isZero() const { return !nan_ && mantissa_ == 0; }
    bool isNegative() const { return !nan_ && negative_ && mantissa_ != 0; }

    // Plain POSIX text, no exponent, no trailing zeros; NaN prints "NaN".
    std::string toString() const;
    std::int64_t toInt64() const;
    double toDouble() const;

    // Equal values compare equal whatever their scale (2.0 == 2). NaN equals only NaN.
    bool operator==(const Decimal& other) const;
    std::size_t hash() const;

private:
    unsigned __int128 mantissa_ = 0;
    std::int32_t exponent_ = 0;
    bool negative_ = false;
    bool nan_ = false;
};

}  // namespace base
