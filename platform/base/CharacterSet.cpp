/*
 * Represents a set of code points as a predicate, so a membership test is a function call. The
 * factories wrap a character test or a sorted list, and inverting or joining sets wraps copies of
 * their predicates in a new one. Searches decode UTF-8 from a byte offset and pass each code point
 * to the predicate until one fits.
 */
#include "base/CharacterSet.h"
#include "base/Strings.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace base {

namespace {

template <typename Predicate>
std::optional<TextRange> findFirst(std::string_view s, std::size_t from, Predicate matches) {
    // `from` must lie on a code point boundary, or decoding starts inside a sequence; at or past
    // the end the answer is absent. A digit search in "aé1" visits offsets 0, 1 and 3, as é takes
    // two bytes, and returns offset 3, size 1.
    for (std::size_t i = from; i < s.size();) {
        const CodePoint d = decodeUtf8(s, i);
        if (matches(d.value)) return TextRange{i, d.size};
        i += d.size;
    }
    return std::nullopt;
}

}  // namespace

// A callable that answers false, because calling an empty std::function throws.
CharacterSet::CharacterSet() : contains_([](char32_t) { return false; }) {}

CharacterSet::CharacterSet(std::function<bool(char32_t)> contains) : contains_(std::move(contains)) {}

CharacterSet CharacterSet::characterSetWithCharactersInString(std::string_view characters) {
    // Copies of the set share this list, which does not change once the predicate holds it.
    auto members = std::make_shared<std::vector<char32_t>>();
    for (std::size_t i = 0; i < characters.size();) {
        const CodePoint d = decodeUtf8(characters, i);
        members->push_back(d.value);
        i += d.size;
    }
    // Sorting comes first: std::unique drops only adjacent repeats and the binary search needs
    // order. "banana" becomes a, b, n.
    std::sort(members->begin(), members->end());
    members->erase(std::unique(members->begin(), members->end()), members->end());
    return CharacterSet(
        [members](char32_t c) { return std::binary_search(members->begin(), members->end(), c); });
}

CharacterSet CharacterSet::whitespaceCharacterSet() {
    return CharacterSet([](char32_t c) { return isWhiteSpace(c); });
}

CharacterSet CharacterSet::newlineCharacterSet() {
    return CharacterSet([](char32_t c) { return isNewline(c); });
}

CharacterSet CharacterSet::whitespaceAndNewlineCharacterSet() {
    return CharacterSet([](char32_t c) { return isWhiteSpaceOrNewline(c); });
}

CharacterSet CharacterSet::alphanumericCharacterSet() {
    return CharacterSet([](char32_t c) {
        // The macro yields one bit for the code point's category, so a single AND tests several
        // groups.
        return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
    });
}

CharacterSet CharacterSet::letterCharacterSet() {
    return CharacterSet([](char32_t c) {
        return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
    });
}

CharacterSet CharacterSet::symbolCharacterSet() {
    return CharacterSet([](char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_S_MASK) != 0; });
}

CharacterSet CharacterSet::decimalDigitCharacterSet() {
    return CharacterSet([](char32_t c) { return decimalDigitValue(c).has_value(); });
}

std::optional<int> decimalDigitValue(char32_t c) {
    const auto cp = static_cast<UChar32>(c);
    // U+0665 (Arabic five) gives 5; superscript two is category No and gives none.
    if (u_charType(cp) != U_DECIMAL_DIGIT_NUMBER) return std::nullopt;
    const std::int32_t value = u_charDigitValue(cp);
    return value >= 0 && value <= 9 ? std::optional<int>(value) : std::nullopt;
}

CharacterSet CharacterSet::invertedSet() const {
    // Captures a copy of the predicate, so the result may outlive this set.
    return CharacterSet([inner = contains_](char32_t c) { return !inner(c); });
}

CharacterSet CharacterSet::unionWithSet(const CharacterSet& other) const {
    return CharacterSet([a = contains_, b = other.contains_](char32_t c) { return a(c) || b(c); });
}

bool CharacterSet::characterIsMember(char32_t c) const { return contains_(c); }

std::optional<TextRange> CharacterSet::rangeOfCharacterFromSet(std::string_view s, std::size_t from) const {
    return findFirst(s, from, [this](char32_t c) { return contains_(c); });
}

std::optional<TextRange> CharacterSet::rangeOfCharacterNotInSet(std::string_view s, std::size_t from) const {
    return findFirst(s, from, [this](char32_t c) { return !contains_(c); });
}

}  // namespace base
