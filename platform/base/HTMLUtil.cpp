/*
 * Decodes HTML character references in one string or throughout a value tree. unescapeString goes
 * from one "&" to the next, copying the text between, and hands what follows the "&" to the
 * numeric or the named reader. A reader answers how many characters it used and what they stand
 * for, or nothing, and then the "&" is copied as text. Names are found by binary search in a
 * constant table.
 */
#include "base/HTMLUtil.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "base/Strings.h"

namespace base {

namespace {

// `name` is held without the "&" but with its ";" if it has one, the form in which lookups pass
// it.
struct NamedReference {
    std::string_view name;
    std::string_view characters;
};

constexpr NamedReference kNamedReferences[] = {
#include "base/detail/HTMLEntities.inc"
};

// charactersNamed needs ascending byte order for its binary search; a misplaced row stops the
// build here.
static_assert(std::is_sorted(std::begin(kNamedReferences), std::end(kNamedReferences),
                             [](const NamedReference& a, const NamedReference& b) {
                                 return a.name < b.name;
                             }));

constexpr std::size_t kLongestName = 32;

constexpr bool isAsciiAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// lower_bound gives the first entry not less than `name`, possibly another name or the end, hence
// the equality check. The pointer is into the static table, so it stays valid.
const std::string_view* charactersNamed(std::string_view name) {
    const auto* end = std::end(kNamedReferences);
    const auto* found =
        std::lower_bound(std::begin(kNamedReferences), end, name,
                         [](const NamedReference& entry, std::string_view key) { return entry.name < key; });
    return found != end && found->name == name ? &found->characters : nullptr;
}

// What HTML reads for the number of a numeric reference: the replacement character for zero, surrogates
// and numbers past Unicode, the windows-1252 characters for 0x80-0x9F.
char32_t numericReferenceCharacter(char32_t number) {
    // Indexed by number - 0x80: 0x99 takes entry 25, which is 0x2122. Entries such as 0x81 map to
    // themselves.
    static constexpr std::array<char32_t, 32> kWindows1252{
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    if (number == 0 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF)) return 0xFFFD;
    if (number >= 0x80 && number <= 0x9F) return kWindows1252[number - 0x80];
    return number;
}

// The numeric reference at `text` (just after "&#"): its length and character; none without digits.
std::optional<std::pair<std::size_t, char32_t>> numericReference(std::string_view text) {
    const bool hex = !text.empty() && (text[0] == 'x' || text[0] == 'X');
    const int base = hex ? 16 : 10;
    std::size_t i = hex ? 1 : 0;
    const std::size_t digitsStart = i;
    // The largest value stored is 0x10FFFF * 16 + 15 = 0x10FFFFFF, which fits in 32 bits, so a
    // long run of digits cannot wrap round to a valid character.
    char32_t number = 0;
    for (; i < text.size(); ++i) {
        const int digit =
            hex ? hexDigitValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) break;
        // Past Unicode the number stays past it; it only has to stay that way.
        if (number <= 0x10FFFF) number = number * base + static_cast<char32_t>(digit);
    }
    if (i == digitsStart) return std::nullopt;
    if (i < text.size() && text[i] == ';') ++i;
    return std::pair{i, numericReferenceCharacter(number)};
}

// The named reference at `text` (just after "&"): its length and characters. The longest name of the
// table wins; a name without its ";" (the older ones the table also holds) is not read when a letter,
// digit or "=" follows it, so that "&notify" stays as it is.
std::optional<std::pair<std::size_t, std::string_view>> namedReference(std::string_view text) {
    std::size_t run = 0;
    while (run < text.size() && run < kLongestName && isAsciiAlphanumeric(text[run])) ++run;
    if (run == 0) return std::nullopt;
    if (run < text.size() && text[run] == ';')
        if (const auto* characters = charactersNamed(text.substr(0, run + 1)))
            return std::pair{run + 1, *characters};
    // Reached without a ";" or when the name with it is unknown. A name shorter than the run is
    // followed by one of the run's own characters, so it is refused below.
    for (std::size_t length = run; length > 0; --length) {
        const auto* characters = charactersNamed(text.substr(0, length));
        if (!characters) continue;
        // The end of the text counts as '\0', which blocks nothing: a final "&amp" is decoded.
        const char next = length < text.size() ? text[length] : '\0';
        if (isAsciiAlphanumeric(next) || next == '=') return std::nullopt;
        return std::pair{length, *characters};
    }
    return std::nullopt;
}

}  // namespace

std::string HTMLUtil::unescapeString(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) break;
        result.append(text.substr(i, amp - i));
        const std::string_view rest = text.substr(amp + 1);
        if (!rest.empty() && rest[0] == '#') {
            if (const auto numeric = numericReference(rest.substr(1))) {
                appendUtf8(result, numeric->second);
                // The 2 skips "&#", which the reader's length leaves out: in "a&#39;b" amp is 1
                // and the length 3, so reading goes on at 6, the "b".
                i = amp + 2 + numeric->first;
                continue;
            }
        } else if (const auto named = namedReference(rest)) {
            result.append(named->second);
            i = amp + 1 + named->first;
            continue;
        }
        // Only the "&" is consumed, so a reference starting right after it is still found, as in
        // "&&#39;".
        result.push_back('&');
        i = amp + 1;
    }
    if (i < text.size()) result.append(text.substr(i));
    return result;
}

// Builds new containers and leaves `value` untouched; the recursion goes as deep as the containers
// nest.
base::Value HTMLUtil::unescapeStringValues(const base::Value& value) {
    if (const auto* text = value.asString()) return base::Value(unescapeString(*text));
    if (const auto* array = value.asArray()) {
        base::Array copy;
        copy.reserve(array->size());
        for (const auto& element : *array) copy.push_back(unescapeStringValues(element));
        return base::Value(std::move(copy));
    }
    if (const auto* dictionary = value.asDictionary()) {
        base::Dictionary copy;
        for (const auto& [key, element] : *dictionary) copy.set(key, unescapeStringValues(element));
        return base::Value(std::move(copy));
    }
    return value;
}

}  // namespace base
