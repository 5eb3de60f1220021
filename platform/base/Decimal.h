#pragma once

#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/DecimalHandler.h"

namespace base {

// An exact decimal: a mantissa of up to 38 decimal digits times 10^exponent (exponent -128 ... 127), a
// sign, or not-a-number. Results that need more digits are rounded to 38 with the handler's rounding mode;
// digits below 10^-128 are rounded away too, and a nonzero result that rounds to zero underflows.
// Zero is never negative. Values keep the exponent they were computed with (2.50 stays 250 × 10^-2);
// equality, ordering and hashing look at the value only.
//
// A Decimal is eight bytes. Values whose signed coefficient fits 56 bits (about 16 digits) and whose
// exponent is above -128 are held in place; wider values live in a heap block that each copy owns.
class Decimal {
public:
    static constexpr int kMaxDigits = 38;
    static constexpr int kMinExponent = -128;
    static constexpr int kMaxExponent = 127;

    Decimal() = default;  // zero
    Decimal(const Decimal& other) : bits_(other.isWide() ? copiedWide(other.bits_) : other.bits_) {}
    Decimal(Decimal&& other) noexcept : bits_(std::exchange(other.bits_, kZeroBits)) {}
    Decimal& operator=(const Decimal& other) {
        if (this != &other) *this = Decimal(other);
        return *this;
    }
    Decimal& operator=(Decimal&& other) noexcept {
        if (this != &other) {
            if (isWide()) releaseWide(bits_);
            bits_ = std::exchange(other.bits_, kZeroBits);
        }
        return *this;
    }
    ~Decimal() {
        if (isWide()) releaseWide(bits_);
    }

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

    bool isNaN() const { return bits_ == kOutOfLine; }
    bool isZero() const { return isInline() ? (bits_ & kCoefficientMask) == kBias : parts().isZero(); }
    bool isNegative() const { return isInline() ? (bits_ & kCoefficientMask) < kBias : parts().negative; }
    unsigned __int128 mantissa() const { return parts().mantissa; }
    int exponent() const { return parts().exponent; }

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

    // The sum of the values in order, as if added one by one with +=.
    static Decimal sum(std::span<const Decimal> values);

    // Equal values compare equal whatever their scale (2.0 == 2). NaN equals only NaN.
    bool operator==(const Decimal& other) const { return compare(other) == 0; }
    std::weak_ordering operator<=>(const Decimal& other) const { return compare(other); }
    std::size_t hash() const;

private:
    friend struct DecimalMath;
    struct Wide;

    // The decoded value; NaN has no other meaningful field.
    struct Parts {
        unsigned __int128 mantissa = 0;
        std::int32_t exponent = 0;
        bool negative = false;
        bool nan = false;
        bool isZero() const { return !nan && mantissa == 0; }
    };

    static constexpr unsigned __int128 kMantissaLimit =
        static_cast<unsigned __int128>(10'000'000'000'000'000'000ULL) * 10'000'000'000'000'000'000ULL;  // 10^38

    // bits_: the exponent as a signed byte in bits 63...56, the coefficient plus 2^55 in bits 55...0.
    // The exponent byte 0x80 (-128) marks a value not held in place: NaN when the low bits are zero,
    // otherwise they hold the address of its Wide block, which holdWide checks is below 2^54 (user-space
    // addresses on 64-bit Linux are below 2^47, or above it only when a program asks for it).
    static constexpr int kCoefficientBits = 56;
    static constexpr std::uint64_t kCoefficientMask = (std::uint64_t(1) << kCoefficientBits) - 1;
    static constexpr std::uint64_t kExponentMask = ~kCoefficientMask;
    static constexpr std::uint64_t kBias = std::uint64_t(1) << (kCoefficientBits - 1);
    static constexpr std::uint64_t kOutOfLine = std::uint64_t(0x80) << kCoefficientBits;
    static constexpr std::uint64_t kZeroBits = kBias;

    static Decimal fromBits(std::uint64_t bits) {
        Decimal d;
        d.bits_ = bits;
        return d;
    }
    // mantissa < 10^38, exponent within range: in place when it fits, else in a new Wide block.
    Decimal(unsigned __int128 mantissa, int exponent, bool negative);

    bool isInline() const { return (bits_ & kExponentMask) != kOutOfLine; }
    bool isWide() const { return !isInline() && bits_ != kOutOfLine; }
    Parts parts() const;
    // The slow paths take and answer bits by value, so that a running total stays in a register.
    static std::uint64_t holdWide(Wide* wide);
    static std::uint64_t copiedWide(std::uint64_t bits);
    static void releaseWide(std::uint64_t bits);
    // The bits of a + b under the default handler; a and b stay with their owners.
    // A view of an operand that leaves its block to its owner.
    union Borrowed;
    static std::uint64_t addedSlowly(std::uint64_t a, std::uint64_t b);
    // The bits of a + b under the default handler, taking over a: a block of a's is reused for the
    // result or released. b stays with its owner. When it throws, a stays with the caller.
    static std::uint64_t accumulated(std::uint64_t a, std::uint64_t b);
    static bool addsInPlace(std::uint64_t a, std::uint64_t b, std::uint64_t& sum);
    static bool addsAligned(std::uint64_t a, std::uint64_t b, std::uint64_t& sum);

    // The bits of zero with the exponent kExponent.
    template <int kExponent>
    static constexpr std::uint64_t kZeroAt =
        (static_cast<std::uint64_t>(static_cast<std::uint8_t>(kExponent)) << kCoefficientBits) | kBias;
    // The bits of the lowest in-place value with the exponent kExponent (coefficient -2^55).
    template <int kExponent>
    static constexpr std::uint64_t kLowestAt = static_cast<std::uint64_t>(static_cast<std::uint8_t>(kExponent))
                                               << kCoefficientBits;
    template <int kExponent, bool kPositive>
    static bool addsAt(std::uint64_t a, const Decimal& other, std::uint64_t& sum);
    // A value's exponent byte, signed; read from memory on its own where it can be, so that it costs a load
    // and no shift.
    static std::int64_t exponentByte(const Decimal& d) {
        if constexpr (std::endian::native == std::endian::little)
            return static_cast<std::int8_t>(reinterpret_cast<const unsigned char*>(&d.bits_)[7]);
        else
            return static_cast<std::int64_t>(d.bits_) >> kCoefficientBits;
    }
    // What += switches on: a value's exponent byte (signed) and the top bit of its biased coefficient, which
    // is set for coefficients of zero and above.
    static constexpr std::int64_t signAndExponent(int exponent, bool positive) { return 2 * exponent + positive; }

    static constexpr std::uint64_t kPow10s[19] = {1ULL,
                                                  10ULL,
                                                  100ULL,
                                                  1'000ULL,
                                                  10'000ULL,
                                                  100'000ULL,
                                                  1'000'000ULL,
                                                  10'000'000ULL,
                                                  100'000'000ULL,
                                                  1'000'000'000ULL,
                                                  10'000'000'000ULL,
                                                  100'000'000'000ULL,
                                                  1'000'000'000'000ULL,
                                                  10'000'000'000'000ULL,
                                                  100'000'000'000'000ULL,
                                                  1'000'000'000'000'000ULL,
                                                  10'000'000'000'000'000ULL,
                                                  100'000'000'000'000'000ULL,
                                                  1'000'000'000'000'000'000ULL};
    // kScaleUp[kScaleUpZero + d]: the factor 10^d that brings a coefficient d places above an exponent
    // down to it, for d = 0...18; 2^62 for every other d (-255...254), a factor that makes any nonzero
    // in-place coefficient overflow int64 or, times ±1, move an exponent byte it is added to.
    static constexpr int kScaleUpZero = 256;
    static constexpr std::int64_t kNoScale = std::int64_t(1) << 62;
    // zeros[kZerosAt + e]: the bits of zero with the exponent e, for e = -128...127; a value's coefficient is
    // its bits less those of zero at its exponent.
    static constexpr int kZerosAt = 128;
    struct ScaleUpTable {
        std::int64_t factors[512];
        std::uint64_t zeros[256];
    };
    static constexpr ScaleUpTable kScaleUp = [] {
        ScaleUpTable t{};
        for (int i = 0; i < 512; ++i) {
            const int d = i - kScaleUpZero;
            t.factors[i] = d >= 0 && d <= 18 ? static_cast<std::int64_t>(kPow10s[d]) : kNoScale;
        }
        for (int e = -128; e < 128; ++e)
            t.zeros[kZerosAt + e] =
                (static_cast<std::uint64_t>(static_cast<std::uint8_t>(e)) << kCoefficientBits) | kBias;
        return t;
    }();
    Decimal addingSlowly(const Decimal& other, const DecimalHandler* handler) const;

    std::uint64_t bits_ = kZeroBits;
};

// Sums of in-place values with equal exponents (amounts of one currency) take this path without a call.
// Adding b's coefficient to a's bits leaves the exponent byte alone exactly when the sum fits in place;
// otherwise the carry or borrow changes it. Two values not in place have low bits below 2^54 (zero or
// an address), so their sum always borrows.
inline bool Decimal::addsInPlace(std::uint64_t a, std::uint64_t b, std::uint64_t& sum) {
    sum = a + ((b & kCoefficientMask) - kBias);
    return (((sum ^ a) | (a ^ b)) & kExponentMask) == 0;
}

inline Decimal Decimal::adding(const Decimal& other, const DecimalHandler* handler) const {
    std::uint64_t sum;
    if (addsInPlace(bits_, other.bits_, sum) && !(handler && handler->scale())) return fromBits(sum);
    return addingSlowly(other, handler);
}

// Two in-place values, a nonzero, whose exponents differ by at most 18, a's the lower or the same: b's
// coefficient brought to a's exponent and added, when the exact sum fits in place. Different exponents
// that cancel give zero with the exponent 0, as the general sum does.
inline bool Decimal::addsAligned(std::uint64_t a, std::uint64_t b, std::uint64_t& sum) {
    const std::int64_t ea = static_cast<std::int64_t>(a) >> kCoefficientBits;
    const std::int64_t eb = static_cast<std::int64_t>(b) >> kCoefficientBits;
    const std::uint64_t shift = static_cast<std::uint64_t>(eb - ea);
    const std::int64_t ca = static_cast<std::int64_t>(a & kCoefficientMask) - static_cast<std::int64_t>(kBias);
    const std::int64_t cb = static_cast<std::int64_t>(b & kCoefficientMask) - static_cast<std::int64_t>(kBias);
    // (eb - ea is 0 only for ea == eb: a block's exponent byte, -128, never passes for an in-place one.)
    if (shift > 18 || ea == -128 || ca == 0) return false;
    const __int128 s = static_cast<__int128>(cb) * static_cast<std::int64_t>(kPow10s[shift]) + ca;
    if (s >= static_cast<__int128>(kBias) || s < -static_cast<__int128>(kBias)) return false;
    sum = s == 0 && shift ? kZeroBits : (a & kExponentMask) | (static_cast<std::uint64_t>(static_cast<std::int64_t>(s)) + kBias);
    return true;
}

// A total a, in place with the exponent kExponent, its coefficient above zero (kPositive) or below, plus b: b's
// coefficient brought to kExponent and added to a's bits, when b is in place with an exponent at most 18 above
// and the exact sum fits in place. Anything b else gets the factor kNoScale: a zero is then left out, as the
// general sum does with zeros, and any other value overflows or moves a's exponent byte. Adding a signed delta
// below 2^63 to a's bits gives the exact sum's bits exactly when they land in place with kExponent; the usual
// sum, one that keeps the total's sign and does not reach zero, is found with one test. The table row is fixed
// by kExponent, so the sum does not wait on the total's exponent, only on its bits.
template <int kExponent, bool kPositive>
inline bool Decimal::addsAt(std::uint64_t a, const Decimal& other, std::uint64_t& sum) {
    const std::uint64_t b = other.bits_;
    const std::int64_t eb = exponentByte(other);
    // (both from one table row, at one base address: a subtraction and a multiplication that read memory)
    const std::int64_t factor = kScaleUp.factors[kScaleUpZero - kExponent + eb];
    const std::int64_t cb = static_cast<std::int64_t>(b - kScaleUp.zeros[kZerosAt + eb]);
    std::int64_t delta;
    if (__builtin_mul_overflow(cb, factor, &delta)) return false;
    const std::uint64_t s = a + static_cast<std::uint64_t>(delta);
    // (coefficients 1 ... 2^55 - 1, or -2^55 ... -1)
    if (kPositive ? s - (kZeroAt<kExponent> + 1) < kBias - 1 : s - kLowestAt<kExponent> < kBias) [[likely]] {
        sum = s;
        return true;
    }
    if (s - kLowestAt<kExponent> > kCoefficientMask) return false;  // (the exponent byte moved)
    // A change of sign, or zero: different exponents that cancel give zero at 0.
    sum = s == kZeroAt<kExponent> && eb != kExponent ? kZeroBits : s;
    return true;
}

// A running total of amounts is updated in place: b is aligned to the total's exponent on the path for that
// exponent and the total's sign, which rarely change along a total, so the jump to it is foreseen. A zero total
// takes the other operand's exponent, so it goes the general way.
inline Decimal& Decimal::operator+=(const Decimal& other) {
    const std::uint64_t a = bits_, b = other.bits_;
    std::uint64_t sum;
    bool done;
    switch (static_cast<std::int64_t>(a) >> (kCoefficientBits - 1)) {
    case signAndExponent(-2, true): done = a != kZeroAt<-2> && addsAt<-2, true>(a, other, sum); break;
    case signAndExponent(-2, false): done = addsAt<-2, false>(a, other, sum); break;
    case signAndExponent(-5, true): done = a != kZeroAt<-5> && addsAt<-5, true>(a, other, sum); break;
    case signAndExponent(-5, false): done = addsAt<-5, false>(a, other, sum); break;
    case signAndExponent(-3, true): done = a != kZeroAt<-3> && addsAt<-3, true>(a, other, sum); break;
    case signAndExponent(-3, false): done = addsAt<-3, false>(a, other, sum); break;
    case signAndExponent(-4, true): done = a != kZeroAt<-4> && addsAt<-4, true>(a, other, sum); break;
    case signAndExponent(-4, false): done = addsAt<-4, false>(a, other, sum); break;
    case signAndExponent(-6, true): done = a != kZeroAt<-6> && addsAt<-6, true>(a, other, sum); break;
    case signAndExponent(-6, false): done = addsAt<-6, false>(a, other, sum); break;
    case signAndExponent(-1, true): done = a != kZeroAt<-1> && addsAt<-1, true>(a, other, sum); break;
    case signAndExponent(-1, false): done = addsAt<-1, false>(a, other, sum); break;
    case signAndExponent(0, true): done = a != kZeroAt<0> && addsAt<0, true>(a, other, sum); break;
    case signAndExponent(0, false): done = addsAt<0, false>(a, other, sum); break;
    default: done = addsAligned(a, b, sum); break;
    }
    if (done) [[likely]] {
        bits_ = sum;
        return *this;
    }
    bits_ = accumulated(a, b);  // (a stays the total when it throws)
    return *this;
}

}  // namespace base
