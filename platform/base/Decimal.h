#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/DecimalHandler.h"

namespace base {

// An exact decimal: a mantissa of up to 38 decimal digits times 10^exponent (exponent -128 ... 127), a
// sign, or not-a-number. Results that need more digits are rounded to 38 with the handler's rounding mode;
// digits below 10^-128 are rounded away too, and a nonzero result that rounds to zero underflows.
// Zero is never negative. Values keep the exponent they were computed with (2.50 stays 250 × 10^-2);
// equality, ordering and hashing look at the value only.
class Decimal {
public:
    static constexpr int kMaxDigits = 38;
    static constexpr int kMinExponent = -128;
    static constexpr int kMaxExponent = 127;

    Decimal() = default;  // zero
    static Decimal fromInt64(std::int64_t value);
    // mantissa × 10^exponent, negative when asked; rounded plainly to 38 digits, NaN when out of range.
    static Decimal fromParts(unsigned __int128 mantissa, std::int64_t exponent, bool negative);
    // POSIX text: optional sign, digits with at most one point (at least one digit), optional exponent
    // (e or E, optional sign, digits). Anything else is NaN. More than 38 digits are rounded plainly;
    // values out of range are NaN.
    static Decimal fromString(std::string_view text);
    // The shortest digits that read back as the same double; NaN for NaN, infinities and doubles out of
    // range.
    static Decimal fromDouble(double value);
    static Decimal notANumber();

    bool isNaN() const { return nan_; }
    bool isZero() const { return !nan_ && mantissa_ == 0; }
    bool isNegative() const { return !nan_ && negative_ && mantissa_ != 0; }
    unsigned __int128 mantissa() const { return mantissa_; }
    int exponent() const { return exponent_; }

    // Plain POSIX text, no exponent, no trailing zeros ("12.5", "0.00001", "-3"); NaN prints "NaN".
    std::string toString() const;
    // Truncated toward zero, clamped to the int64 range; NaN gives 0.
    std::int64_t toInt64() const;
    // The nearest double; NaN gives NaN.
    double toDouble() const;

    // Arithmetic. Without a handler (and in the operators) the default handler applies, which throws
    // DecimalException on overflow, underflow and division by zero. A NaN operand gives NaN without a
    // condition.
    Decimal adding(const Decimal& other, const DecimalHandler* handler = nullptr) const;
    Decimal subtracting(const Decimal& other, const DecimalHandler* handler = nullptr) const;
    Decimal multiplying(const Decimal& other, const DecimalHandler* handler = nullptr) const;
    Decimal dividing(const Decimal& other, const DecimalHandler* handler = nullptr) const;
    // This value times 10^power, exactly as a product with 1 × 10^power.
    Decimal multiplyingByPowerOf10(std::int32_t power, const DecimalHandler* handler = nullptr) const;
    Decimal negated() const;
    // Rounded to `scale` fraction digits (a negative scale rounds to tens, hundreds...) with the mode;
    // values with fewer fraction digits are unchanged. Overflow gives NaN.
    Decimal rounding(int scale, RoundingMode mode) const;
    // Rounded to the handler's scale with its mode; unchanged without a scale.
    Decimal rounding(const DecimalHandler& handler) const;

    // Ordering by value; NaN orders before every number and the same as NaN.
    std::weak_ordering compare(const Decimal& other) const;

    Decimal operator+(const Decimal& other) const { return adding(other); }
    Decimal operator-(const Decimal& other) const { return subtracting(other); }
    Decimal operator*(const Decimal& other) const { return multiplying(other); }
    Decimal operator/(const Decimal& other) const { return dividing(other); }
    Decimal operator-() const { return negated(); }
    Decimal& operator+=(const Decimal& other);

    // Equal values compare equal whatever their scale (2.0 == 2). NaN equals only NaN.
    bool operator==(const Decimal& other) const { return compare(other) == 0; }
    std::weak_ordering operator<=>(const Decimal& other) const { return compare(other); }
    std::size_t hash() const;

private:
    friend struct DecimalMath;
    static constexpr unsigned __int128 kMantissaLimit =
        static_cast<unsigned __int128>(10'000'000'000'000'000'000ULL) * 10'000'000'000'000'000'000ULL;  // 10^38

    Decimal addingSlowly(const Decimal& other, const DecimalHandler* handler) const;
    Decimal(unsigned __int128 mantissa, int exponent, bool negative)
        : mantissa_(mantissa), exponent_(exponent), negative_(negative && mantissa != 0) {}

    unsigned __int128 mantissa_ = 0;
    std::int32_t exponent_ = 0;
    bool negative_ = false;
    bool nan_ = false;
};

// Sums with equal exponents (amounts of one currency) take this path without a call: both magnitudes are
// below 10^38, so their signed sum fits a signed 128-bit integer.
inline Decimal Decimal::adding(const Decimal& other, const DecimalHandler* handler) const {
    if (exponent_ == other.exponent_ && !(nan_ | other.nan_) && !(handler && handler->scale())) {
        const __int128 x = negative_ ? -static_cast<__int128>(mantissa_) : static_cast<__int128>(mantissa_);
        const __int128 y =
            other.negative_ ? -static_cast<__int128>(other.mantissa_) : static_cast<__int128>(other.mantissa_);
        const __int128 sum = x + y;
        const bool negative = sum < 0;
        const unsigned __int128 magnitude = static_cast<unsigned __int128>(negative ? -sum : sum);
        if (magnitude < kMantissaLimit) return Decimal(magnitude, exponent_, negative);
    }
    return addingSlowly(other, handler);
}

// A running total of amounts with one exponent is updated in place.
inline Decimal& Decimal::operator+=(const Decimal& other) {
    if (exponent_ == other.exponent_ && !(nan_ | other.nan_)) {
        if (negative_ == other.negative_) {
            const unsigned __int128 sum = mantissa_ + other.mantissa_;
            if (sum < kMantissaLimit) {
                mantissa_ = sum;
                return *this;
            }
        } else if (mantissa_ >= other.mantissa_) {
            mantissa_ -= other.mantissa_;
            negative_ = negative_ && mantissa_ != 0;
            return *this;
        } else {
            mantissa_ = other.mantissa_ - mantissa_;
            negative_ = other.negative_;
            return *this;
        }
    }
    return *this = adding(other);
}

}  // namespace base
