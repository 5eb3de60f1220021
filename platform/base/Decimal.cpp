#include "base/Decimal.h"

#include <charconv>
#include <cmath>
#include <functional>

// Placeholder until exact arithmetic lands: integers only.
namespace base {

Decimal Decimal::fromInt64(std::int64_t value) {
    Decimal d;
    d.negative_ = value < 0;
    d.mantissa_ = value < 0 ? static_cast<unsigned __int128>(-(value + 1)) + 1 : static_cast<unsigned __int128>(value);
    return d;
}

Decimal Decimal::fromString(std::string_view text) {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return notANumber();
    return fromInt64(v);
}

Decimal Decimal::notANumber() {
    Decimal d;
    d.nan_ = true;
    return d;
}

std::string Decimal::toString() const {
    if (nan_) return "NaN";
    return std::to_string(toInt64());
}

std::int64_t Decimal::toInt64() const {
    auto m = static_cast<std::int64_t>(mantissa_);
    return negative_ ? -m : m;
}

double Decimal::toDouble() const { return nan_ ? NAN : static_cast<double>(toInt64()); }

bool Decimal::operator==(const Decimal& o) const {
    if (nan_ || o.nan_) return nan_ == o.nan_;
    return toInt64() == o.toInt64();
}

std::size_t Decimal::hash() const { return std::hash<std::int64_t>()(toInt64()); }

}  // namespace base
