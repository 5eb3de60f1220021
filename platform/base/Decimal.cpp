#include "base/Decimal.h"

#include <algorithm>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <functional>
#include <limits>

namespace base {

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

constexpr u64 kTen19 = 10'000'000'000'000'000'000ULL;

// An unsigned 256-bit integer (four 64-bit limbs, least significant first): room for the exact product of
// two 38-digit mantissas and for a 38-digit mantissa shifted by 39 more digits.
struct U256 {
    u64 w[4] = {0, 0, 0, 0};

    constexpr U256() = default;
    constexpr explicit U256(u128 v) : w{static_cast<u64>(v), static_cast<u64>(v >> 64), 0, 0} {}

    constexpr bool isZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    constexpr u128 low128() const { return (static_cast<u128>(w[1]) << 64) | w[0]; }

    constexpr int bitLength() const {
        for (int i = 3; i >= 0; --i)
            if (w[i]) return i * 64 + 64 - __builtin_clzll(w[i]);
        return 0;
    }
    constexpr bool bit(int i) const { return (w[i / 64] >> (i % 64)) & 1; }

    constexpr void mulSmall(u64 k) {
        u64 carry = 0;
        for (auto& limb : w) {
            const u128 p = static_cast<u128>(limb) * k + carry;
            limb = static_cast<u64>(p);
            carry = static_cast<u64>(p >> 64);
        }
    }
    constexpr void addSmall(u64 k) {
        for (auto& limb : w) {
            limb += k;
            if (limb >= k) return;
            k = 1;
        }
    }
    constexpr void add(const U256& o) {
        u64 carry = 0;
        for (int i = 0; i < 4; ++i) {
            const u128 s = static_cast<u128>(w[i]) + o.w[i] + carry;
            w[i] = static_cast<u64>(s);
            carry = static_cast<u64>(s >> 64);
        }
    }
    // Requires *this >= o.
    constexpr void sub(const U256& o) {
        u64 borrow = 0;
        for (int i = 0; i < 4; ++i) {
            const u64 a = w[i], b = o.w[i];
            const u64 d = a - b - borrow;
            borrow = (a < b || (a == b && borrow)) ? 1 : 0;
            w[i] = d;
        }
    }
    // Divides in place; answers the remainder.
    constexpr u64 divSmall(u64 d) {
        u128 r = 0;
        for (int i = 3; i >= 0; --i) {
            const u128 cur = (r << 64) | w[i];
            w[i] = static_cast<u64>(cur / d);
            r = cur % d;
        }
        return static_cast<u64>(r);
    }

    friend constexpr auto operator<=>(const U256& a, const U256& b) {
        for (int i = 3; i >= 0; --i)
            if (a.w[i] != b.w[i]) return a.w[i] <=> b.w[i];
        return std::strong_ordering::equal;
    }
    friend constexpr bool operator==(const U256& a, const U256& b) = default;
};

U256 multiply(u128 a, u128 b) {
    const u64 a0 = static_cast<u64>(a), a1 = static_cast<u64>(a >> 64);
    const u64 b0 = static_cast<u64>(b), b1 = static_cast<u64>(b >> 64);
    const u128 p00 = static_cast<u128>(a0) * b0, p01 = static_cast<u128>(a0) * b1;
    const u128 p10 = static_cast<u128>(a1) * b0, p11 = static_cast<u128>(a1) * b1;
    const u128 mid = (p00 >> 64) + static_cast<u64>(p01) + static_cast<u64>(p10);
    const u128 high = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + static_cast<u64>(p11);
    U256 r;
    r.w[0] = static_cast<u64>(p00);
    r.w[1] = static_cast<u64>(mid);
    r.w[2] = static_cast<u64>(high);
    r.w[3] = static_cast<u64>(high >> 64) + static_cast<u64>(p11 >> 64);
    return r;
}

// n / d (d > 0) in place; answers whether the remainder is nonzero.
bool divide(U256& n, u128 d) {
    if (d <= std::numeric_limits<u64>::max()) return n.divSmall(static_cast<u64>(d)) != 0;
    U256 q;
    u128 r = 0;
    for (int i = n.bitLength() - 1; i >= 0; --i) {
        const bool carry = (r >> 127) != 0;
        r = (r << 1) | (n.bit(i) ? 1 : 0);
        if (carry || r >= d) {
            r -= d;
            q.w[i / 64] |= u64(1) << (i % 64);
        }
    }
    n = q;
    return r != 0;
}

constexpr std::array<U256, 78> kPow10Wide = [] {
    std::array<U256, 78> t{};
    t[0] = U256(1);
    for (std::size_t i = 1; i < t.size(); ++i) {
        t[i] = t[i - 1];
        t[i].mulSmall(10);
    }
    return t;
}();

constexpr std::array<u128, 39> kPow10 = [] {
    std::array<u128, 39> t{};
    t[0] = 1;
    for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
    return t;
}();

int bitLength(u128 v) {
    const u64 hi = static_cast<u64>(v >> 64), lo = static_cast<u64>(v);
    if (hi) return 128 - __builtin_clzll(hi);
    return lo ? 64 - __builtin_clzll(lo) : 0;
}

// Decimal digits of v (0 for 0).
int digitCount(u128 v) {
    const int t = bitLength(v) * 1233 >> 12;  // floor(bits × log10 2), exact in this range
    return t + (v >= kPow10[t] ? 1 : 0);
}

int digitCount(const U256& v) {
    int t = static_cast<int>(static_cast<long>(v.bitLength()) * 1233 >> 12);
    while (t > 0 && v < kPow10Wide[t - 1]) --t;
    while (t < 77 && v >= kPow10Wide[t]) ++t;
    return t + (t == 77 && v >= kPow10Wide[77] ? 1 : 0);
}

// Drops the lowest k digits of v; answers whether any of them was nonzero.
bool dropDigits(U256& v, std::int64_t k) {
    bool nonzero = false;
    while (k > 0 && !v.isZero()) {
        const int step = static_cast<int>(std::min<std::int64_t>(k, 19));
        nonzero |= v.divSmall(step == 19 ? kTen19 : static_cast<u64>(kPow10[step])) != 0;
        k -= step;
    }
    return nonzero;
}

std::string digitsText(u128 v) {
    char buf[48];
    char* end = buf + sizeof buf;
    char* p = end;
    do {
        u64 chunk = static_cast<u64>(v % kTen19);
        v /= kTen19;
        for (int i = 0; i < 19 && (chunk || v); ++i) {
            *--p = static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
    } while (v);
    if (p == end) *--p = '0';
    return std::string(p, end);
}

// The exact sum of a running total, coefficient × 10^exponent with |coefficient| < 10^38, and
// c × 10^e (|c| < 10^38), as the general sum forms it: at the lower exponent; zero with the exponent 0
// when different exponents cancel; the other operand when one is zero. False, with the total unchanged,
// when the exact sum needs more than 38 digits (the general sum then rounds).
constexpr __int128 kSignedLimit = static_cast<__int128>(kPow10[38]);

u128 magnitudeOf(__int128 v) { return v < 0 ? -static_cast<u128>(v) : static_cast<u128>(v); }

bool addExactly(__int128& total, int& exponent, __int128 c, int e) {
    if (c == 0) return true;
    if (total == 0) {
        total = c;
        exponent = e;
        return true;
    }
    __int128 next;
    if (e == exponent) {
        if (__builtin_add_overflow(total, c, &next)) return false;  // (past 1.7 × 10^38: too wide anyway)
    } else {
        const bool lower = e < exponent;
        const int shift = lower ? exponent - e : e - exponent;
        const __int128 high = lower ? total : c;
        if (shift >= 38 || magnitudeOf(high) >= kPow10[38 - shift]) return false;
        if (__builtin_add_overflow(high * static_cast<__int128>(kPow10[shift]), lower ? c : total, &next))
            return false;
        if (next == 0) {
            total = 0;
            exponent = 0;
            return true;
        }
        if (lower) exponent = e;
    }
    if (next >= kSignedLimit || next <= -kSignedLimit) return false;
    total = next;
    return true;
}

enum Flag : unsigned { kInexact = 1, kUnderflow = 2, kOverflow = 4, kDivideByZero = 8 };

}  // namespace

// The arithmetic core: exact intermediate results rounded once to the representable range.
struct DecimalMath {
    struct Result {
        Decimal value;
        unsigned flags = 0;
    };

    // Whether a result truncated to its kept digits moves one unit away from zero.
    static bool roundsAway(RoundingMode mode, bool negative, int digit, bool rest, bool odd) {
        switch (mode) {
            case RoundingMode::Plain: return digit >= 5;
            case RoundingMode::Bankers: return digit > 5 || (digit == 5 && (rest || odd));
            case RoundingMode::Down: return negative;
            case RoundingMode::Up: return !negative;
        }
        return false;
    }

    // magnitude × 10^exponent (plus, with `sticky`, a nonzero amount below its last digit), rounded to
    // 38 digits and to no digit below 10^minExponent. Rounding to zero flags underflow; too large flags
    // overflow.
    static Result finish(U256 magnitude, std::int64_t exponent, bool negative, bool sticky, RoundingMode mode,
                         std::int64_t minExponent = Decimal::kMinExponent) {
        if (magnitude.isZero() && !sticky) return {};
        const int digits = digitCount(magnitude);
        const std::int64_t drop =
            std::max<std::int64_t>({0, digits - Decimal::kMaxDigits, minExponent - exponent});
        bool inexact = sticky;
        if (drop > 0) {
            int digit = 0;
            bool rest = sticky;
            if (drop > digits) {
                rest = rest || !magnitude.isZero();
                magnitude = U256();
            } else {
                rest |= dropDigits(magnitude, drop - 1);
                digit = static_cast<int>(magnitude.divSmall(10));
            }
            exponent += drop;
            inexact = digit != 0 || rest;
            if (inexact && roundsAway(mode, negative, digit, rest, magnitude.w[0] & 1)) {
                magnitude.addSmall(1);
                if (magnitude == kPow10Wide[Decimal::kMaxDigits]) {
                    magnitude = kPow10Wide[Decimal::kMaxDigits - 1];
                    ++exponent;
                }
            }
        }
        u128 m = magnitude.low128();
        if (m == 0) return {Decimal(), inexact ? kUnderflow | kInexact : 0u};
        while (exponent > Decimal::kMaxExponent && m < kPow10[Decimal::kMaxDigits - 1]) {
            m *= 10;
            --exponent;
        }
        if (exponent > Decimal::kMaxExponent) return {Decimal::notANumber(), kOverflow | kInexact};
        return {Decimal(m, static_cast<int>(exponent), negative), inexact ? kInexact : 0u};
    }

    // Applies the handler: raising conditions throw, the others answer NaN (loss of precision answers the
    // rounded value); then the handler's scale.
    static Decimal settle(const Result& r, const DecimalHandler* handler) {
        const DecimalHandler& h = handler ? *handler : DecimalHandler::defaultHandler();
        for (auto [flag, condition] : {std::pair{kOverflow, DecimalCondition::Overflow},
                                       std::pair{kUnderflow, DecimalCondition::Underflow},
                                       std::pair{kDivideByZero, DecimalCondition::DivideByZero}}) {
            if (r.flags & flag) {
                if (h.raises(condition)) throw DecimalException(condition);
                return Decimal::notANumber();
            }
        }
        if ((r.flags & kInexact) && h.raises(DecimalCondition::LossOfPrecision))
            throw DecimalException(DecimalCondition::LossOfPrecision);
        if (auto scale = h.scale()) return r.value.rounding(*scale, h.roundingMode());
        return r.value;
    }

    static RoundingMode modeOf(const DecimalHandler* handler) {
        return (handler ? *handler : DecimalHandler::defaultHandler()).roundingMode();
    }

    static Decimal withScale(const Decimal& exact, const DecimalHandler* handler) {
        if (handler && handler->scale()) return exact.rounding(*handler->scale(), handler->roundingMode());
        return exact;
    }

    using Parts = Decimal::Parts;

    static Decimal make(const Parts& p) {
        return p.nan ? Decimal::notANumber() : Decimal(p.mantissa, p.exponent, p.negative);
    }

    static Decimal add(const Decimal& x, const Decimal& y, bool negateB, const DecimalHandler* handler) {
        const Parts a = x.parts(), b = y.parts();
        if (a.nan || b.nan) return Decimal::notANumber();
        const bool bNegative = b.negative != negateB;
        if (b.mantissa == 0) return withScale(x, handler);
        if (a.mantissa == 0) return withScale(Decimal(b.mantissa, b.exponent, bNegative), handler);
        if (a.exponent == b.exponent) {
            if (a.negative != bNegative) {
                if (a.mantissa >= b.mantissa)
                    return withScale(Decimal(a.mantissa - b.mantissa, a.exponent, a.negative), handler);
                return withScale(Decimal(b.mantissa - a.mantissa, a.exponent, bNegative), handler);
            }
            // Both below 10^38: the unsigned sum cannot wrap.
            const u128 sum = a.mantissa + b.mantissa;
            if (sum < Decimal::kMantissaLimit) return withScale(Decimal(sum, a.exponent, a.negative), handler);
        }
        // hi has the larger exponent.
        const bool aHigh = a.exponent >= b.exponent;
        const Parts& hi = aHigh ? a : b;
        const Parts& lo = aHigh ? b : a;
        const bool hiNegative = aHigh ? a.negative : bNegative;
        const bool loNegative = aHigh ? bNegative : a.negative;
        const int hiDigits = digitCount(hi.mantissa), loDigits = digitCount(lo.mantissa);
        U256 sum(hi.mantissa);
        std::int64_t exponent;
        bool negative = hiNegative;
        constexpr int kGuard = Decimal::kMaxDigits + 2;
        if (lo.exponent + loDigits <= hi.exponent - (kGuard - hiDigits)) {
            // lo lies wholly below the last digit of hi written with 40 digits: it only decides the
            // direction of rounding, so one unit one digit further down stands for it.
            const int shift = kGuard - hiDigits + 1;
            for (int i = 0; i < shift; ++i) sum.mulSmall(10);
            if (loNegative == hiNegative)
                sum.addSmall(1);
            else
                sum.sub(U256(1));
            exponent = static_cast<std::int64_t>(hi.exponent) - shift;
        } else {
            const int shift = hi.exponent - lo.exponent;
            for (int s = shift; s > 0; s -= 19) sum.mulSmall(s >= 19 ? kTen19 : static_cast<u64>(kPow10[s]));
            const U256 low(lo.mantissa);
            if (loNegative == hiNegative) {
                sum.add(low);
            } else if (sum >= low) {
                sum.sub(low);
            } else {
                U256 d = low;
                d.sub(sum);
                sum = d;
                negative = loNegative;
            }
            exponent = lo.exponent;
        }
        return settle(finish(sum, exponent, negative, false, modeOf(handler)), handler);
    }

    static Decimal multiply(const Decimal& x, const Decimal& y, const DecimalHandler* handler) {
        const Parts a = x.parts(), b = y.parts();
        if (a.nan || b.nan) return Decimal::notANumber();
        const bool negative = a.negative != b.negative;
        const std::int64_t exponent = static_cast<std::int64_t>(a.exponent) + b.exponent;
        if (a.mantissa == 0 || b.mantissa == 0) return withScale(Decimal(), handler);
        if ((a.mantissa >> 64) == 0 && (b.mantissa >> 64) == 0) {
            const u128 p = a.mantissa * b.mantissa;
            if (p < Decimal::kMantissaLimit && exponent >= Decimal::kMinExponent &&
                exponent <= Decimal::kMaxExponent)
                return withScale(Decimal(p, static_cast<int>(exponent), negative), handler);
        }
        return settle(finish(base::multiply(a.mantissa, b.mantissa), exponent, negative, false, modeOf(handler)),
                      handler);
    }

    static Decimal divide(const Decimal& x, const Decimal& y, const DecimalHandler* handler) {
        const Parts a = x.parts(), b = y.parts();
        if (a.nan || b.nan) return Decimal::notANumber();
        if (b.mantissa == 0) return settle({Decimal::notANumber(), kDivideByZero}, handler);
        if (a.mantissa == 0) return withScale(Decimal(), handler);
        const bool negative = a.negative != b.negative;
        const std::int64_t ideal = static_cast<std::int64_t>(a.exponent) - b.exponent;
        // A divisor of 1, 10, 0.1 ... only moves the exponent: the exact quotient the long division gives.
        if (b.mantissa == 1 && ideal >= Decimal::kMinExponent && ideal <= Decimal::kMaxExponent)
            return settle({Decimal(a.mantissa, static_cast<int>(ideal), negative)}, handler);
        // Enough digits that the quotient has at least 39: one more than can be kept.
        const int shift = Decimal::kMaxDigits + 1 + digitCount(b.mantissa) - digitCount(a.mantissa);
        U256 n(a.mantissa);
        for (int s = shift; s > 0; s -= 19) n.mulSmall(s >= 19 ? kTen19 : static_cast<u64>(kPow10[s]));
        const bool remainder = base::divide(n, b.mantissa);
        Result r = finish(n, ideal - shift, negative, remainder, modeOf(handler));
        if (r.flags == 0 && !r.value.isZero()) {
            // Exact quotient: drop the zeros the extra digits brought, down to the operands' exponent
            // (or the largest one).
            Parts v = r.value.parts();
            const std::int32_t before = v.exponent;
            while (v.exponent < ideal && v.exponent < Decimal::kMaxExponent && v.mantissa % 10 == 0) {
                v.mantissa /= 10;
                ++v.exponent;
            }
            if (v.exponent != before) r.value = make(v);
        }
        return settle(r, handler);
    }

    static Decimal scale(const Decimal& x, std::int32_t power, const DecimalHandler* handler) {
        const Parts a = x.parts();
        if (a.nan) return x;
        if (a.mantissa == 0) return withScale(Decimal(), handler);
        const std::int64_t exponent = static_cast<std::int64_t>(a.exponent) + power;
        if (exponent >= Decimal::kMinExponent && exponent <= Decimal::kMaxExponent)
            return withScale(Decimal(a.mantissa, static_cast<int>(exponent), a.negative), handler);
        return settle(finish(U256(a.mantissa), exponent, a.negative, false, modeOf(handler)), handler);
    }

    static Decimal round(const Decimal& x, int scale, RoundingMode mode) {
        const Parts a = x.parts();
        if (a.nan || a.mantissa == 0 || a.exponent >= -static_cast<std::int64_t>(scale)) return x;
        const Result r =
            finish(U256(a.mantissa), a.exponent, a.negative, false, mode, -static_cast<std::int64_t>(scale));
        return (r.flags & kOverflow) ? Decimal::notANumber() : r.value;
    }

    static std::strong_ordering compareMagnitude(const Parts& a, const Parts& b) {
        if (a.exponent == b.exponent) return a.mantissa <=> b.mantissa;
        const int da = digitCount(a.mantissa), db = digitCount(b.mantissa);
        if (da + a.exponent != db + b.exponent) return da + a.exponent <=> db + b.exponent;
        // Same leading position: the one with the larger exponent has fewer digits; line them up.
        if (a.exponent > b.exponent) return a.mantissa * kPow10[a.exponent - b.exponent] <=> b.mantissa;
        return a.mantissa <=> b.mantissa * kPow10[b.exponent - a.exponent];
    }

    static Decimal parse(std::string_view text) {
        const char* p = text.data();
        const char* end = p + text.size();
        bool negative = false;
        if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
        u128 small = 0;          // the first 38 significant digits
        U256 wide;               // all kept digits once there are more than 38
        int kept = 0;            // significant digits kept
        bool sticky = false;     // a nonzero digit beyond the 76 kept
        std::int64_t shift = 0;  // exponent contributed by fraction digits and dropped digits
        int mantissaDigits = 0;
        bool point = false;
        for (; p != end; ++p) {
            const char c = *p;
            if (c == '.') {
                if (point) return Decimal::notANumber();
                point = true;
                continue;
            }
            if (c < '0' || c > '9') break;
            ++mantissaDigits;
            const int digit = c - '0';
            if (kept == 0 && digit == 0) {
                if (point) --shift;
                continue;
            }
            if (kept < Decimal::kMaxDigits) {
                small = small * 10 + digit;
                ++kept;
                if (point) --shift;
            } else if (kept < 2 * Decimal::kMaxDigits) {
                if (kept == Decimal::kMaxDigits) wide = U256(small);
                wide.mulSmall(10);
                wide.addSmall(static_cast<u64>(digit));
                ++kept;
                if (point) --shift;
            } else {
                sticky |= digit != 0;
                if (!point) ++shift;
            }
        }
        if (mantissaDigits == 0) return Decimal::notANumber();
        std::int64_t exponent = 0;
        if (p != end) {
            if (*p != 'e' && *p != 'E') return Decimal::notANumber();
            ++p;
            bool expNegative = false;
            if (p != end && (*p == '+' || *p == '-')) expNegative = *p++ == '-';
            if (p == end) return Decimal::notANumber();
            for (; p != end; ++p) {
                if (*p < '0' || *p > '9') return Decimal::notANumber();
                if (exponent < 1'000'000'000'000) exponent = exponent * 10 + (*p - '0');
            }
            if (expNegative) exponent = -exponent;
        }
        if (kept == 0) return Decimal();
        exponent += shift;
        if (kept <= Decimal::kMaxDigits && !sticky && exponent >= Decimal::kMinExponent &&
            exponent <= Decimal::kMaxExponent)
            return Decimal(small, static_cast<int>(exponent), negative);
        const Result r = finish(kept <= Decimal::kMaxDigits ? U256(small) : wide, exponent, negative, sticky,
                                RoundingMode::Plain);
        return (r.flags & (kOverflow | kUnderflow)) ? Decimal::notANumber() : r.value;
    }
};

struct Decimal::Wide {
    u128 mantissa;
    std::int32_t exponent;
    bool negative;
};

std::uint64_t Decimal::holdWide(Wide* wide) {
    const auto address = reinterpret_cast<std::uintptr_t>(wide);
    if (address >> 54) std::abort();  // the fast sum relies on it (see addsInPlace)
    return kOutOfLine | address;
}

Decimal::Decimal(unsigned __int128 mantissa, int exponent, bool negative) {
    negative = negative && mantissa != 0;
    if (exponent != kMinExponent && mantissa <= (negative ? kBias : kBias - 1)) {
        const std::uint64_t m = static_cast<std::uint64_t>(mantissa);
        bits_ = (static_cast<std::uint64_t>(static_cast<std::uint8_t>(exponent)) << kCoefficientBits) |
                (negative ? kBias - m : kBias + m);
    } else {
        bits_ = holdWide(new Wide{mantissa, exponent, negative});
    }
}

Decimal::Parts Decimal::parts() const {
    if (isInline()) {
        const std::int64_t c =
            static_cast<std::int64_t>(bits_ & kCoefficientMask) - static_cast<std::int64_t>(kBias);
        const auto exponent = static_cast<std::int8_t>(static_cast<std::uint8_t>(bits_ >> kCoefficientBits));
        return {static_cast<u128>(c < 0 ? -c : c), exponent, c < 0, false};
    }
    if (isNaN()) return {0, 0, false, true};
    const Wide* w = reinterpret_cast<const Wide*>(static_cast<std::uintptr_t>(bits_ & kCoefficientMask));
    return {w->mantissa, w->exponent, w->negative, false};
}

std::uint64_t Decimal::copiedWide(std::uint64_t bits) {
    const Wide* w = reinterpret_cast<const Wide*>(static_cast<std::uintptr_t>(bits & kCoefficientMask));
    return holdWide(new Wide(*w));
}

void Decimal::releaseWide(std::uint64_t bits) {
    delete reinterpret_cast<Wide*>(static_cast<std::uintptr_t>(bits & kCoefficientMask));
}

union Decimal::Borrowed {
    Decimal value;
    explicit Borrowed(std::uint64_t bits) : value(fromBits(bits)) {}
    ~Borrowed() {}
};

std::uint64_t Decimal::addedSlowly(std::uint64_t a, std::uint64_t b) {
    const Borrowed x(a), y(b);
    Decimal sum = DecimalMath::add(x.value, y.value, false, nullptr);
    return std::exchange(sum.bits_, kZeroBits);
}

Decimal Decimal::fromInt64(std::int64_t value) {
    const bool negative = value < 0;
    const u128 magnitude = negative ? static_cast<u128>(-(value + 1)) + 1 : static_cast<u128>(value);
    return Decimal(magnitude, 0, negative);
}

Decimal Decimal::fromParts(unsigned __int128 mantissa, std::int64_t exponent, bool negative) {
    if (mantissa < kMantissaLimit && exponent >= kMinExponent && exponent <= kMaxExponent)
        return Decimal(mantissa, static_cast<int>(exponent), negative);
    const auto r = DecimalMath::finish(U256(mantissa), exponent, negative, false, RoundingMode::Plain);
    return (r.flags & (kOverflow | kUnderflow)) ? notANumber() : r.value;
}

Decimal Decimal::fromString(std::string_view text) { return DecimalMath::parse(text); }

Decimal Decimal::fromDouble(double value) {
    if (!std::isfinite(value)) return notANumber();
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return notANumber();
    return fromString(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

Decimal Decimal::notANumber() { return fromBits(kOutOfLine); }

std::string Decimal::toString() const {
    const Parts p = parts();
    if (p.nan) return "NaN";
    if (p.mantissa == 0) return "0";
    std::string digits = digitsText(p.mantissa);
    std::string out = p.negative ? "-" : "";
    if (p.exponent >= 0) {
        out += digits;
        out.append(static_cast<std::size_t>(p.exponent), '0');
        return out;
    }
    // Fraction digits without their trailing zeros.
    const std::size_t fraction = static_cast<std::size_t>(-p.exponent);
    std::size_t last = digits.size();
    std::size_t cut = 0;
    while (cut < fraction && digits[last - 1] == '0') --last, ++cut;
    const std::size_t shownFraction = fraction - cut;
    if (digits.size() > fraction) {
        out.append(digits, 0, digits.size() - fraction);
        if (shownFraction) {
            out += '.';
            out.append(digits, digits.size() - fraction, shownFraction);
        }
    } else {
        out += "0.";
        out.append(fraction - digits.size(), '0');
        out.append(digits, 0, last);
    }
    return out;
}

std::int64_t Decimal::toInt64() const {
    const Parts p = parts();
    if (p.nan || p.mantissa == 0) return 0;
    constexpr u128 kLimit = static_cast<u128>(1) << 63;  // |INT64_MIN|
    u128 m = p.mantissa;
    if (p.exponent < 0) {
        m = -p.exponent > kMaxDigits ? 0 : m / kPow10[-p.exponent];
    } else {
        for (int i = 0; i < p.exponent && m <= kLimit; ++i) m *= 10;
    }
    if (p.negative) return m >= kLimit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(m);
    return m >= kLimit ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(m);
}

double Decimal::toDouble() const {
    if (isNaN()) return std::numeric_limits<double>::quiet_NaN();
    if (isZero()) return 0.0;
    const std::string text = toString();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

Decimal Decimal::addingSlowly(const Decimal& other, const DecimalHandler* handler) const {
    return DecimalMath::add(*this, other, false, handler);
}

Decimal Decimal::subtracting(const Decimal& other, const DecimalHandler* handler) const {
    return DecimalMath::add(*this, other, true, handler);
}

Decimal Decimal::multiplying(const Decimal& other, const DecimalHandler* handler) const {
    return DecimalMath::multiply(*this, other, handler);
}

Decimal Decimal::dividing(const Decimal& other, const DecimalHandler* handler) const {
    return DecimalMath::divide(*this, other, handler);
}

Decimal Decimal::multiplyingByPowerOf10(std::int32_t power, const DecimalHandler* handler) const {
    return DecimalMath::scale(*this, power, handler);
}

Decimal Decimal::negated() const {
    const Parts p = parts();
    if (p.nan) return *this;
    return Decimal(p.mantissa, p.exponent, !p.negative);
}

Decimal Decimal::rounding(int scale, RoundingMode mode) const { return DecimalMath::round(*this, scale, mode); }

Decimal Decimal::rounding(const DecimalHandler& handler) const {
    if (auto scale = handler.scale()) return rounding(*scale, handler.roundingMode());
    return *this;
}

std::weak_ordering Decimal::compare(const Decimal& other) const {
    // In place with one exponent: the biased coefficients order as the values.
    if (isInline() && ((bits_ ^ other.bits_) & kExponentMask) == 0)
        return (bits_ & kCoefficientMask) <=> (other.bits_ & kCoefficientMask);
    const Parts a = parts(), b = other.parts();
    if (a.nan || b.nan) return a.nan == b.nan ? std::weak_ordering::equivalent
                               : a.nan        ? std::weak_ordering::less
                                              : std::weak_ordering::greater;
    const int sign = a.mantissa == 0 ? 0 : a.negative ? -1 : 1;
    const int otherSign = b.mantissa == 0 ? 0 : b.negative ? -1 : 1;
    if (sign != otherSign || sign == 0) return sign <=> otherSign;
    const auto magnitude = DecimalMath::compareMagnitude(a, b);
    return sign > 0 ? magnitude : 0 <=> magnitude;
}

std::size_t Decimal::hash() const {
    const Parts p = parts();
    if (p.nan) return 0x7ff8;
    u128 m = p.mantissa;
    int e = p.exponent;
    if (m == 0) return 0;
    while (m % 10 == 0) m /= 10, ++e;
    std::size_t h = std::hash<u64>()(static_cast<u64>(m));
    h ^= std::hash<u64>()(static_cast<u64>(m >> 64)) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::hash<int>()(e * 2 + (p.negative ? 1 : 0)) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t Decimal::accumulated(std::uint64_t a, std::uint64_t b) {
    const Borrowed x(a), y(b);
    const Parts p = x.value.parts(), q = y.value.parts();
    if (!p.nan && !q.nan) {
        __int128 total = p.negative ? -static_cast<__int128>(p.mantissa) : static_cast<__int128>(p.mantissa);
        int exponent = p.exponent;
        const __int128 c = q.negative ? -static_cast<__int128>(q.mantissa) : static_cast<__int128>(q.mantissa);
        if (addExactly(total, exponent, c, q.exponent)) {
            const u128 m = magnitudeOf(total);
            const bool negative = total < 0;
            if (x.value.isWide() && !(exponent != kMinExponent && m <= (negative ? kBias : kBias - 1))) {
                // Still too wide to hold in place: the total's block takes the result.
                Wide* w = reinterpret_cast<Wide*>(static_cast<std::uintptr_t>(a & kCoefficientMask));
                *w = Wide{m, exponent, negative};
                return a;
            }
            Decimal sum(m, exponent, negative);
            if (x.value.isWide()) releaseWide(a);
            return std::exchange(sum.bits_, kZeroBits);
        }
    }
    const std::uint64_t sum = addedSlowly(a, b);
    if (x.value.isWide()) releaseWide(a);
    return sum;
}

#if defined(__x86_64__)
// The exact sum of a block of at most 256 bits of in-place values whose exponents lie 0...7 above `exponent`
// (-100...100) and whose coefficients fit 32 bits, each scaled to `exponent`, four at a time; with the
// sum of the negative terms. False when a value is anything else. Each term is below 2^55, so a block
// sums below 2^63 either way.
__attribute__((target("avx2"))) bool sumScaledAVX2(const std::uint64_t* bits, std::size_t count, int exponent,
                                                   std::int64_t& sum, std::int64_t& negatives) {
    // A value's bits plus `offset`: its exponent's distance above `exponent` (modulo 256) in the top byte and its
    // coefficient plus 2^31 below, which leaves bits 32...55 zero exactly when the coefficient fits 32 bits (one
    // below -2^31 borrows from the top byte and sets bit 55). ORed over the block (`fit`), bits 32...55 and
    // 59...63 stay zero only when every value is fit. The low 32 bits of the bits are those of the coefficient,
    // which mul_epi32 takes signed.
    const __m256i offset = _mm256_set1_epi64x(static_cast<long long>(
        (std::uint64_t(1) << 31) - (std::uint64_t(1) << 55) -
        (static_cast<std::uint64_t>(static_cast<std::uint8_t>(exponent)) << 56)));
    const __m256i factors = _mm256_setr_epi32(1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000);
    __m256i total = _mm256_setzero_si256(), negative = _mm256_setzero_si256(), fit = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bits + i));
        const __m256i w = _mm256_add_epi64(v, offset);
        fit = _mm256_or_si256(fit, w);
        const __m256i term = _mm256_mul_epi32(v, _mm256_permutevar8x32_epi32(factors, _mm256_srli_epi64(w, 56)));
        total = _mm256_add_epi64(total, term);
        negative = _mm256_add_epi64(negative, _mm256_and_si256(term, _mm256_cmpgt_epi64(_mm256_setzero_si256(), term)));
    }
    const __m256i unfit = _mm256_set1_epi64x(static_cast<long long>(0xf8ff'ffff'0000'0000ULL));
    if (!_mm256_testz_si256(fit, unfit)) return false;
    alignas(32) std::int64_t lanes[4], negativeLanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), total);
    _mm256_store_si256(reinterpret_cast<__m256i*>(negativeLanes), negative);
    sum = lanes[0] + lanes[1] + lanes[2] + lanes[3];
    negatives = negativeLanes[0] + negativeLanes[1] + negativeLanes[2] + negativeLanes[3];
    for (; i < count; ++i) {
        const std::uint64_t shift =
            (bits[i] - (static_cast<std::uint64_t>(static_cast<std::uint8_t>(exponent)) << 56)) >> 56;
        const std::int64_t c = static_cast<std::int64_t>(bits[i] & ((std::uint64_t(1) << 56) - 1)) -
                               static_cast<std::int64_t>(std::uint64_t(1) << 55);
        if (shift > 7 || c < INT32_MIN || c > INT32_MAX) return false;
        const std::int64_t term = c * static_cast<std::int64_t>(kPow10[shift]);
        sum += term;
        if (term < 0) negatives += term;
    }
    return true;
}

// The sum of a run of at most 1024 bits (`count`) of in-place values with the exponent bits `want`, their
// coefficients as they are, eight at a time; false when a value has another exponent or is not in place. Each
// lane sums at most 128 values XORed with `want` (each below 2^56), so none wraps.
__attribute__((target("avx2"))) bool sumOneExponentAVX2(const std::uint64_t* bits, std::size_t count,
                                                        std::uint64_t want, __int128& sum) {
    const __m256i exponentBits = _mm256_set1_epi64x(static_cast<long long>(want));
    __m256i total0 = _mm256_setzero_si256(), total1 = _mm256_setzero_si256(), differ = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i x0 =
            _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bits + i)), exponentBits);
        const __m256i x1 = _mm256_xor_si256(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bits + i + 4)), exponentBits);
        differ = _mm256_or_si256(differ, _mm256_or_si256(x0, x1));
        total0 = _mm256_add_epi64(total0, x0);
        total1 = _mm256_add_epi64(total1, x1);
    }
    const __m256i exponentMask = _mm256_set1_epi64x(static_cast<long long>(~((std::uint64_t(1) << 56) - 1)));
    if (!_mm256_testz_si256(differ, exponentMask)) return false;
    alignas(32) std::uint64_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), total0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes + 4), total1);
    u128 s = 0;
    for (std::uint64_t lane : lanes) s += lane;
    std::uint64_t rest = 0, restDiffer = 0;
    for (; i < count; ++i) {
        const std::uint64_t x = bits[i] ^ want;
        restDiffer |= x;
        rest += x;
    }
    if (restDiffer >> 56) return false;
    s += rest;
    sum = static_cast<__int128>(s) -
          static_cast<__int128>(count) * static_cast<__int128>(std::uint64_t(1) << 55);
    return true;
}

const bool kHasAVX2 = [] {
    __builtin_cpu_init();  // (this may run before the constructor that sets up the checks)
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

Decimal Decimal::sum(std::span<const Decimal> values) {
    // The total is a signed 128-bit coefficient with one exponent for as long as it stays below 10^38
    // in magnitude; values are brought to its exponent as they come (the total's exponent only goes
    // down, as each sum takes the lower one). Blocks of in-place values are added at once: with the
    // total's exponent as they are (their biased coefficients, each below 2^56, sum below 2^64); with
    // exponents up to 7 above it and 32-bit coefficients four at a time (AVX2), when no partial sum
    // can bring the total to zero; with exponents up to 18 above it scaled in 64 bits while the
    // total fits 64 bits, else in 128 bits (each term below 2^115, a block's sum below 2^123). The last
    // block may be shorter; with AVX2, runs of the total's exponent go 1024 values at a time. A block that
    // holds anything else, or along which the total would pass through zero (after which a sum takes the next
    // value's exponent), goes value by value, exactly as +=: the result is the one of adding one by one.
    constexpr std::size_t kBlock = 256;
    constexpr std::size_t kOneExponentRun = 1024;  // (with AVX2; a run's sum is below 2^65 either way)
    constexpr __int128 kRoomForBlock = kSignedLimit - (static_cast<__int128>(1) << 123);
    __int128 total = 0;
    int exponent = 0;
    bool oneExponent = true;  // whether the last block had the total's exponent throughout
    int resumes = 16;         // how many more times a value-by-value block may stop early (see below)
    const auto totalValue = [&] { return Decimal(magnitudeOf(total), exponent, total < 0); };
    // Adds one value; false once the total is NaN.
    const auto addOne = [&](const Decimal& d) {
        if (d.isInline()) {
            const std::int64_t c = static_cast<std::int64_t>(d.bits_ & kCoefficientMask) - static_cast<std::int64_t>(kBias);
            const int e = static_cast<int>(static_cast<std::int64_t>(d.bits_) >> kCoefficientBits);
            if (addExactly(total, exponent, c, e)) return true;
        }
        Decimal t = totalValue();
        t += d;
        if (t.isNaN()) return false;
        const Parts p = t.parts();
        total = p.negative ? -static_cast<__int128>(p.mantissa) : static_cast<__int128>(p.mantissa);
        exponent = p.exponent;
        return true;
    };
    const std::size_t n = values.size();
    std::size_t i = 0;
    while (i < n) {
        if (total == 0 || exponent == kMinExponent || total >= kRoomForBlock || total <= -kRoomForBlock) {
            // (a zero total takes the next value's exponent; only its first value goes alone)
            if (!addOne(values[i++])) return notANumber();
            continue;
        }
#if defined(__x86_64__)
        if (oneExponent && kHasAVX2) {
            static_assert(sizeof(Decimal) == sizeof(std::uint64_t));
            const std::uint64_t want = static_cast<std::uint64_t>(static_cast<std::uint8_t>(exponent))
                                       << kCoefficientBits;
            const std::size_t count = std::min(kOneExponentRun, n - i);
            __int128 sum;
            if (sumOneExponentAVX2(reinterpret_cast<const std::uint64_t*>(values.data() + i), count, want,
                                   sum)) {
                total += sum;
                i += count;
                continue;
            }
            oneExponent = false;
        }
#endif
        const std::span<const Decimal> block = values.subspan(i, std::min(kBlock, n - i));
        if (oneExponent) {
            const std::uint64_t want = static_cast<std::uint64_t>(static_cast<std::uint8_t>(exponent))
                                       << kCoefficientBits;
            std::uint64_t sum = 0, differ = 0;
            for (const Decimal& d : block) {
                const std::uint64_t x = d.bits_ ^ want;
                differ |= x;
                sum += x;
            }
            if ((differ & kExponentMask) == 0) {
                total += static_cast<std::int64_t>(sum - block.size() * kBias);  // (the exact sum fits 64 bits)
                i += block.size();
                continue;
            }
            oneExponent = false;
        }
        bool plain = true;
#if defined(__x86_64__)
        if (kHasAVX2 && exponent >= -100 && exponent <= 100) {
            // A positive total that its block's negative terms leave above zero, or a negative one that
            // its positive terms leave below: no partial sum can bring it to zero.
            static_assert(sizeof(Decimal) == sizeof(std::uint64_t));
            std::int64_t sum, negatives;
            if (sumScaledAVX2(reinterpret_cast<const std::uint64_t*>(block.data()), block.size(), exponent, sum,
                              negatives) &&
                (total > 0 ? total + negatives > 0 : total + (sum - negatives) < 0)) {
                total += sum;
                i += block.size();
                continue;
            }
        }
#endif
        if (total > INT64_MIN && total <= INT64_MAX) {
            // Each value times the factor of its exponent's distance above the total's (kNoScale for
            // anything else), summed in 64 bits; passing through zero is the partial sum reaching -total.
            const std::int64_t meet = -static_cast<std::int64_t>(total);
            const std::int64_t* const factors = kScaleUp.factors + (kScaleUpZero - exponent);
            std::int64_t sum = 0;
            std::uint64_t used = 0;  // the factors ORed: 1 when every value had the total's exponent
            const auto addTerm = [&](std::uint64_t bits) {
                const std::int64_t factor = factors[static_cast<std::int64_t>(bits) >> kCoefficientBits];
                const std::int64_t c =
                    static_cast<std::int64_t>(bits & kCoefficientMask) - static_cast<std::int64_t>(kBias);
                std::int64_t term;
                if (__builtin_mul_overflow(c, factor, &term)) [[unlikely]]
                    return false;
                if (__builtin_add_overflow(sum, term, &sum)) [[unlikely]]
                    return false;
                used |= static_cast<std::uint64_t>(factor);
                return sum != meet;
            };
            const Decimal* d = block.data();
            const Decimal* const end = d + block.size();
            for (; end - d >= 2; d += 2)
                if (!addTerm(d[0].bits_) || !addTerm(d[1].bits_)) [[unlikely]] {
                    plain = false;
                    break;
                }
            if (plain && d != end && !addTerm(d->bits_)) plain = false;
            // (kNoScale times ±1 does not overflow: a block with it goes value by value)
            if (plain && !(used & static_cast<std::uint64_t>(kNoScale))) {
                total += sum;
                oneExponent = used == 1;
                i += block.size();
                continue;
            }
        } else {
            // Passing through zero is the block's partial sum reaching -total; its low word is
            // watched, and the whole checked when it matches.
            const __int128 meet = -total;
            const std::uint64_t meetLow = static_cast<std::uint64_t>(meet);
            __int128 sum = 0;
            std::uint64_t shifts = 0;
            for (const Decimal& d : block) {
                const std::uint64_t bits = d.bits_;
                const std::uint64_t shift =
                    static_cast<std::uint64_t>((static_cast<std::int64_t>(bits) >> kCoefficientBits) - exponent);
                if (shift > 18) [[unlikely]] {
                    plain = false;
                    break;
                }
                shifts |= shift;
                const std::int64_t c =
                    static_cast<std::int64_t>(bits & kCoefficientMask) - static_cast<std::int64_t>(kBias);
                sum += static_cast<__int128>(c) * static_cast<std::int64_t>(kPow10s[shift]);
                if (static_cast<std::uint64_t>(sum) == meetLow) [[unlikely]] {
                    if (sum == meet) {
                        plain = false;
                        break;
                    }
                }
            }
            if (plain) {
                total += sum;
                oneExponent = shifts == 0;
                i += block.size();
                continue;
            }
        }
        // Value by value. A value below the total's exponent keeps a block off the block paths until it is added,
        // so one that lowers the exponent ends the run and the rest goes by blocks again (a few times per sum).
        for (const std::size_t end = i + block.size(); i < end;) {
            const int before = exponent;
            if (!addOne(values[i++])) return notANumber();
            if (exponent < before && resumes > 0) {
                --resumes;
                break;
            }
        }
    }
    return totalValue();
}

}  // namespace base
