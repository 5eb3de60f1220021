#pragma once

#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text helpers over UTF-8 std::string. Where the system counts in UTF-16 units (lengths, indexes,
// ranges) these helpers do the counting; a byte that is not valid UTF-8 counts as one unit (U+FFFD).
namespace base {

// A range counted in UTF-16 units (or bytes, where a function says so).
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const TextRange&) const = default;
};

// Well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool isValidUtf8(std::string_view s);
// Byte offset of the first ill-formed sequence; s.size() when the text is well formed.
std::size_t firstInvalidUtf8Offset(std::string_view s);

// The code point at byte offset i (< s.size()) and its length in bytes; an ill-formed sequence yields
// U+FFFD for its first byte alone.
struct CodePoint {
    char32_t value;
    std::size_t size;
};
CodePoint decodeUtf8(std::string_view s, std::size_t i);

// UTF-8 of one code point into buf (room for 4 bytes), answering the byte count; surrogates and
// values past U+10FFFF become U+FFFD.
std::size_t encodeUtf8(char32_t c, char* buf);
void appendUtf8(std::string& out, char32_t c);

// ---- UTF-16 counting

std::size_t utf16Length(std::string_view s);
// Byte offset of a UTF-16 index. An index inside a surrogate pair moves to the start of its character;
// an index past the end is absent.
std::optional<std::size_t> utf16IndexToOffset(std::string_view s, std::size_t index);
// UTF-16 index of a byte offset (clamped to the text; inside a character: that character's index).
std::size_t offsetToUtf16Index(std::string_view s, std::size_t offset);
// The text of a UTF-16 range, clamped to the text. A range end inside a surrogate pair leaves that
// character out, so the result never holds more than the units asked for.
std::string_view substringUtf16(std::string_view s, std::size_t location, std::size_t length);
std::string_view substringUtf16(std::string_view s, TextRange range);

// ---- Composed character sequences (grapheme clusters)

// Byte offsets of the boundaries between composed characters, from 0 to s.size() inclusive.
std::vector<std::size_t> composedCharacterBoundaries(std::string_view s);
std::size_t composedCharacterCount(std::string_view s);
// The UTF-16 range of the composed character that holds the UTF-16 index; {length(s), 0} past the end.
TextRange rangeOfComposedCharacterSequence(std::string_view s, std::size_t utf16Index);
// The longest prefix of at most maxUtf16Units units that does not split a composed character.
std::string_view prefixOfComposedCharacters(std::string_view s, std::size_t maxUtf16Units);

// ---- White space

// Unicode White_Space without the line breaks: tab, space, U+00A0, U+1680, U+2000–U+200A, U+202F,
// U+205F, U+3000.
bool isWhiteSpace(char32_t c);
// Line breaks: U+000A–U+000D, U+0085, U+2028, U+2029.
bool isNewline(char32_t c);
bool isWhiteSpaceOrNewline(char32_t c);

std::string_view trimWhiteSpace(std::string_view s);
std::string_view trimWhiteSpaceAndNewlines(std::string_view s);
// True when the text holds something besides white space and line breaks.
bool containsNonWhiteSpace(std::string_view s);

// ---- Case-insensitive comparison (Unicode case folding; ASCII without allocation)

std::weak_ordering compareCaseInsensitive(std::string_view a, std::string_view b);
bool equalsCaseInsensitive(std::string_view a, std::string_view b);
bool hasPrefixCaseInsensitive(std::string_view s, std::string_view prefix);
bool hasSuffixCaseInsensitive(std::string_view s, std::string_view suffix);
// Byte range in s of the first case-insensitive match; absent when none (or when needle is empty).
std::optional<TextRange> findCaseInsensitive(std::string_view s, std::string_view needle);
// Unicode full case folding of the text (for keys of case-insensitive maps).
std::string foldCase(std::string_view s);

// ---- Case mapping (Unicode full mappings with the root locale's rules: "ß" upper-cases to "SS")

std::string lowercased(std::string_view s);
std::string uppercased(std::string_view s);

// ---- Word prefixes

// Whether a word of `text` begins with `prefix`. A word begins at the start of the text and after every
// character that is not a letter or digit. Both texts are compared in canonical composed form; with
// `caseInsensitive` both are lower-cased by the locale's rules and case-folded, with
// `diacriticInsensitive` their combining marks are dropped after canonical decomposition. An empty
// prefix is never found.
bool hasWordWithPrefix(std::string_view text, std::string_view prefix, bool caseInsensitive,
                       bool diacriticInsensitive, const std::string& localeIdentifier);

// The text without its diacritics (combining marks dropped after canonical decomposition, then composed
// again), case kept; the locale's identifier names the rules. The text itself when ICU refuses it.
std::string removingDiacritics(std::string_view text, const std::string& localeIdentifier);

// ---- Localized comparison: the current locale's collation with case ignored (accents still count), as
// names are sorted for display.

std::weak_ordering compareLocalizedCaseInsensitive(std::string_view a, std::string_view b);

// ---- Numeric comparison: runs of ASCII digits compare by their value ("1.10" > "1.9",
// "file2" < "file10"); everything else by code point.

std::weak_ordering compareNumeric(std::string_view a, std::string_view b, bool caseInsensitive = false);

// ---- Splitting

// The pieces between separators, empty ones included: "a..b" gives "a", "", "b"; "" gives one empty piece.
// The views point into `text`.
std::vector<std::string_view> split(std::string_view text, char separator);
// The same at a separator text ("a&&b" at "&&"); an empty separator gives the whole text.
std::vector<std::string_view> split(std::string_view text, std::string_view separator);
// The same at every byte that is one of `separators` (ASCII): "a, b" at ", " gives "a", "", "b".
std::vector<std::string_view> splitAtAnyOf(std::string_view text, std::string_view separators);

}  // namespace base
