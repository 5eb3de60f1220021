#include "utilities/TAVRGroupedArray/TAVRComparator.h"

#include <optional>

#include "base/Strings.h"

namespace {

std::weak_ordering fromInteger(std::int64_t r) {
    return r < 0 ? std::weak_ordering::less : (r > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent);
}

bool isPlainNumber(const base::Value& v) { return v.isInteger() || v.isDouble() || v.isDecimal() || v.isBool(); }

// "compare:" of the value kinds: numbers by value, strings by code point, dates by time.
std::optional<std::weak_ordering> compareValues(const base::Value& a, const base::Value& b, bool caseInsensitive) {
    if (const auto* s = a.asString()) {
        const auto* t = b.asString();
        if (!t) return std::nullopt;
        if (caseInsensitive) return base::compareCaseInsensitive(*s, *t);
        const int c = s->compare(*t);
        return fromInteger(c);
    }
    if (caseInsensitive) return std::nullopt;
    if (a.isInteger() && b.isInteger()) return *a.asInteger() <=> *b.asInteger();
    if (isPlainNumber(a) && isPlainNumber(b)) return a.decimalValue().compare(b.decimalValue());
    if (a.isDate() && b.isDate()) {
        const double x = a.asDate()->timeIntervalSince1970(), y = b.asDate()->timeIntervalSince1970();
        return x < y ? std::weak_ordering::less : (x > y ? std::weak_ordering::greater : std::weak_ordering::equivalent);
    }
    return std::nullopt;
}

}  // namespace

TAVRComparator TAVRComparator::forSelector(std::string_view selector) {
    const bool caseInsensitive = selector == "caseInsensitiveCompare:";
    const bool valueSelector = caseInsensitive || selector == "compare:";
    return TAVRComparator([name = std::string(selector), valueSelector, caseInsensitive](
                              const base::Value& a, const base::Value& b) -> std::weak_ordering {
        if (auto object = a.asObject()) {
            if (!object->respondsTo(name)) return std::weak_ordering::equivalent;
            return fromInteger(object->perform(name, {b}).integerValue());
        }
        if (valueSelector)
            if (auto c = compareValues(a, b, caseInsensitive)) return *c;
        return std::weak_ordering::equivalent;
    });
}
