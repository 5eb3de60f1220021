/*
 * Measures, cuts, case-maps, searches, compares and splits UTF-8 text. Much of it rests on one
 * decoder that turns an ill-formed byte into U+FFFD of size 1, so scans go on over broken input.
 * Callers may count in UTF-16 units; those indexes are turned into byte offsets by walking the
 * text from its start. Several operations take a short path for pure ASCII and leave the rest to
 * ICU, falling back to simpler mappings if ICU reports an error. The views returned by trimming,
 * cutting and splitting point into the caller's text, which must outlive them. The break iterator
 * and the collator are kept per thread.
 */
#include "base/Strings.h"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/ucol.h>
#include <unicode/unistr.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <memory>
#include <utility>

#include "base/Ascii.h"
#include "base/Error.h"
#include "base/Locale.h"

namespace base {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Needs i < s.size(). An ill-formed sequence answers U+FFFD with size 1, so the caller moves on by
// one byte; a real U+FFFD in the text has size 3, and callers tell the two apart by the size.
// Example: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9, size 2.
CodePoint decode(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1};
    std::size_t extra;
    char32_t c;
    char32_t min;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1, c = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2, c = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3, c = b0 & 0x07, min = 0x10000;
    } else {
        return {kReplacement, 1};
    }
    // The sequence is cut off by the end of the text; checking here keeps the loop below within
    // bounds.
    if (i + extra >= s.size()) return {kReplacement, 1};
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return {kReplacement, 1};
        c = (c << 6) | (b & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 would give 0, below the minimum 0x800), surrogates and
    // values past the Unicode range.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {kReplacement, 1};
    return {c, extra + 1};
}

// The code point that ends at s[end - 1].
CodePoint decodeBackward(std::string_view s, std::size_t end) {
    // Needs end > 0. Steps back over at most three continuation bytes, since a character has no
    // more than four bytes.
    std::size_t start = end - 1;
    const std::size_t floor = end >= 4 ? end - 4 : 0;
    while (start > floor && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    const CodePoint cp = decode(s, start);
    // The decoded character must reach exactly to `end`. In "a" followed by a stray 80, the step
    // back lands on "a", which ends one byte too early, so the stray byte is answered as
    // ill-formed.
    if (start + cp.size == end) return cp;
    return {kReplacement, 1};
}

std::size_t unitsOf(char32_t c) { return c >= 0x10000 ? 2 : 1; }

// Guards the ASCII short paths, where one byte is one character and one UTF-16 unit. Empty text
// counts as ASCII.
bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}


std::weak_ordering orderOf(int c) {
    return c < 0   ? std::weak_ordering::less
           : c > 0 ? std::weak_ordering::greater
                   : std::weak_ordering::equivalent;
}

// A character break iterator over UTF-8 text, one per thread (creating one is expensive).
class Graphemes {
public:
    // Text is not copied, so it must outlive this object. Objects on one thread share the cached
    // iterator, so only one may be in use at a time there: a second would switch the first to its
    // own text.
    explicit Graphemes(std::string_view s) : text_(s) {
        UErrorCode status = U_ZERO_ERROR;
        thread_local std::unique_ptr<icu::BreakIterator> cached;
        if (!cached) {
            cached.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            if (U_FAILURE(status) || !cached) {
                cached.reset();
                throw InternalInconsistency("ICU character break iterator unavailable");
            }
        }
        iterator_ = cached.get();
        // Over a UTF-8 UText the iterator's positions are byte offsets, so they index the string
        // view directly.
        utext_ = utext_openUTF8(nullptr, s.data(), static_cast<int64_t>(s.size()), &status);
        iterator_->setText(utext_, status);
        if (U_FAILURE(status)) {
            // The destructor does not run when the constructor throws, so the UText is closed
            // here.
            utext_close(utext_);
            throw InternalInconsistency("ICU character break iterator unavailable");
        }
    }
    ~Graphemes() {
        // Detach the iterator from our text before it goes away.
        UErrorCode status = U_ZERO_ERROR;
        // The iterator outlives this object in the thread's cache and keeps its own shallow clone
        // of the UText, which still refers to the caller's bytes. Giving it a text of length 0
        // drops that reference; `empty` can be closed at once for the same reason.
        UText* empty = utext_openUTF8(nullptr, "", 0, &status);
        iterator_->setText(empty, status);
        utext_close(empty);
        utext_close(utext_);
    }
    Graphemes(const Graphemes&) = delete;
    Graphemes& operator=(const Graphemes&) = delete;

    icu::BreakIterator& operator*() { return *iterator_; }
    icu::BreakIterator* operator->() { return iterator_; }

    // The boundary at or before a byte offset.
    std::size_t atOrBefore(std::size_t offset) {
        if (offset >= text_.size()) return text_.size();
        const auto o = static_cast<int32_t>(offset);
        if (iterator_->isBoundary(o)) return offset;
        // Reached only when the offset lies inside a character, so the boundary strictly before it
        // is the start of that character.
        const int32_t p = iterator_->preceding(o);
        return p == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(p);
    }

private:
    std::string_view text_;
    icu::BreakIterator* iterator_ = nullptr;
    UText* utext_ = nullptr;
};

// Full case folding of one code point, appended as UTF-8.
void appendFolded(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(toAsciiLower(static_cast<char>(c)));
        return;
    }
    UChar src[2];
    int32_t srcLength = 0;
    if (c >= 0x10000) {
        // 0xD7C0 is 0xD800 - (0x10000 >> 10), which takes off the 0x10000 offset in the same step.
        // U+10400 gives 0xD7C0 + 0x41 = 0xD801 and 0xDC00.
        src[0] = static_cast<UChar>(0xD7C0 + (c >> 10));
        src[1] = static_cast<UChar>(0xDC00 | (c & 0x3FF));
        srcLength = 2;
    } else {
        src[0] = static_cast<UChar>(c);
        srcLength = 1;
    }
    // Full folding can give several characters for one, as "ß" gives "ss"; a result that did not
    // fit would leave the source character unfolded.
    UChar folded[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = u_strFoldCase(folded, 8, src, srcLength, U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status) || n > 8) {
        appendUtf8(out, c);
        return;
    }
    for (int32_t k = 0; k < n;) {
        UChar32 f;
        U16_NEXT(folded, k, n, f);
        appendUtf8(out, static_cast<char32_t>(f));
    }
}

// Folded text with, for each folded byte, where its source character starts (or -1 for bytes that
// continue a character's folding), so that a match in the folded text maps back to the source.
struct FoldedText {
    std::string text;
    std::vector<std::int64_t> origin;

    // For "ßa" (C3 9F 61) the text becomes "ssa" and the origins 0, -1, 2: the second "s" is no
    // place where a match may start or end.
    explicit FoldedText(std::string_view s) {
        text.reserve(s.size());
        origin.reserve(s.size());
        for (std::size_t i = 0; i < s.size();) {
            const CodePoint cp = decode(s, i);
            const std::size_t before = text.size();
            if (cp.value == kReplacement && cp.size == 1 && static_cast<unsigned char>(s[i]) >= 0x80) {
                text.push_back(s[i]);  // keep an ill-formed byte as it is
            } else {
                appendFolded(text, cp.value);
            }
            // Marks the new bytes as continuations first; the next line then gives the first of
            // them its source offset.
            origin.resize(text.size(), -1);
            if (text.size() > before) origin[before] = static_cast<std::int64_t>(i);
            i += cp.size;
        }
    }
    // The end of the folded text counts as a start, so that a match may reach it. `folded` must
    // not exceed text.size().
    bool isStart(std::size_t folded) const { return folded == text.size() || origin[folded] >= 0; }
    // Call only where isStart() holds: at a continuation byte the origin is -1, which is no
    // offset.
    std::size_t source(std::size_t folded, std::size_t sourceSize) const {
        return folded == text.size() ? sourceSize : static_cast<std::size_t>(origin[folded]);
    }
};

}  // namespace

CodePoint decodeUtf8(std::string_view s, std::size_t i) { return decode(s, i); }

std::size_t firstInvalidUtf8Offset(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const CodePoint cp = decode(s, i);
        // ASCII was passed over above, so size 1 here can only mean an ill-formed byte. A real
        // U+FFFD has size 3 and passes.
        if (cp.size == 1) return i;
        i += cp.size;
    }
    return s.size();
}

bool isValidUtf8(std::string_view s) { return firstInvalidUtf8Offset(s) == s.size(); }

// ---- UTF-16 counting

std::size_t utf16Length(std::string_view s) {
    // An ill-formed byte counts as one unit, the same as in the index conversions below, so
    // lengths and indexes agree.
    std::size_t units = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++units;
            ++i;
            continue;
        }
        const CodePoint cp = decode(s, i);
        units += unitsOf(cp.value);
        i += cp.size;
    }
    return units;
}

// An index inside a surrogate pair answers the start of its character, and one past the end
// answers none. In "a😀b" (6 bytes, 4 units) index 2 gives offset 1, index 3 gives 5, index 4 gives
// 6 and index 5 gives none.
std::optional<std::size_t> utf16IndexToOffset(std::string_view s, std::size_t index) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (units == index) return i;
        const CodePoint cp = decode(s, i);
        const std::size_t n = unitsOf(cp.value);
        if (units + n > index) return i;  // inside a surrogate pair
        units += n;
        i += cp.size;
    }
    if (units == index) return s.size();
    return std::nullopt;
}

// An offset inside a character answers the index where that character starts; one past the end
// answers the whole length in units. In "a😀b" offset 3 gives 1.
std::size_t offsetToUtf16Index(std::string_view s, std::size_t offset) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < s.size();) {
        const CodePoint cp = decode(s, i);
        if (i + cp.size > offset) return units;
        units += unitsOf(cp.value);
        i += cp.size;
    }
    return units;
}

// Never cuts a surrogate pair: a character that the range covers only by half is left out at
// either end. A range reaching past the text is clipped to it.
std::string_view substringUtf16(std::string_view s, std::size_t location, std::size_t length) {
    std::size_t start = utf16IndexToOffset(s, location).value_or(s.size());
    // The start fell inside a pair, so the whole character is skipped. In "a😀b" location 2 first
    // gives offset 1, whose index 1 is below 2, and moves on to 5; with length 2 the result is
    // "b".
    if (start < s.size() && offsetToUtf16Index(s, start) < location) start += decode(s, start).size;
    // Tested before the addition, because location + length could wrap round to a small index.
    const std::size_t end =
        length > SIZE_MAX - location ? s.size() : utf16IndexToOffset(s, location + length).value_or(s.size());
    // The end can lie before the start: location 2 with length 0 in "a😀b" gives start 5 and end 1,
    // and the subtraction below would wrap.
    if (end <= start) return s.substr(start, 0);
    return s.substr(start, end - start);
}

std::string_view substringUtf16(std::string_view s, TextRange range) {
    return substringUtf16(s, range.location, range.length);
}

// ---- Composed character sequences

std::vector<std::size_t> composedCharacterBoundaries(std::string_view s) {
    // The result starts with 0 and ends with the size of the text, so it holds one entry more than
    // there are characters; empty text gives just 0. composedCharacterCount relies on this.
    std::vector<std::size_t> out;
    out.push_back(0);
    if (s.empty()) return out;
    Graphemes g(s);
    g->first();
    for (int32_t p = g->next(); p != icu::BreakIterator::DONE; p = g->next())
        out.push_back(static_cast<std::size_t>(p));
    if (out.back() != s.size()) out.push_back(s.size());
    return out;
}

std::size_t composedCharacterCount(std::string_view s) { return composedCharacterBoundaries(s).size() - 1; }

// Takes and answers UTF-16 units, working in bytes between. For "e" with a combining acute (3
// bytes, 2 units), index 1 is offset 1, the boundaries around it are 0 and 3, and the answer is
// {0, 2}. An index at or past the end answers an empty range at the end.
TextRange rangeOfComposedCharacterSequence(std::string_view s, std::size_t utf16Index) {
    const auto offset = utf16IndexToOffset(s, utf16Index);
    if (!offset || *offset >= s.size()) return {utf16Length(s), 0};
    Graphemes g(s);
    const std::size_t start = g.atOrBefore(*offset);
    const int32_t following = g->following(static_cast<int32_t>(start));
    const std::size_t end =
        following == icu::BreakIterator::DONE ? s.size() : static_cast<std::size_t>(following);
    const std::size_t location = offsetToUtf16Index(s, start);
    return {location, utf16Length(s.substr(start, end - start))};
}

// A character that would be cut by the limit is dropped whole, so the result may be shorter than
// asked, or empty: "e" with a combining acute and then "x", limited to 1 unit, gives nothing;
// limited to 2 it gives the accented letter.
std::string_view prefixOfComposedCharacters(std::string_view s, std::size_t maxUtf16Units) {
    const auto offset = utf16IndexToOffset(s, maxUtf16Units);
    if (!offset || *offset >= s.size()) return s;
    Graphemes g(s);
    return s.substr(0, g.atOrBefore(*offset));
}

// ---- White space

bool isNewline(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

// Line breaks are not included; isWhiteSpaceOrNewline adds them.
bool isWhiteSpace(char32_t c) {
    if (c < 0x80) return c == ' ' || c == '\t';
    return c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool isWhiteSpaceOrNewline(char32_t c) { return isWhiteSpace(c) || isNewline(c); }

namespace {

template <class Predicate>
std::string_view trim(std::string_view s, Predicate in) {
    std::size_t start = 0;
    while (start < s.size()) {
        const CodePoint cp = decode(s, start);
        // An ill-formed byte ends the trimming and stays in the text, whatever the predicate says
        // of U+FFFD.
        if (cp.size == 1 && cp.value == kReplacement) break;
        if (!in(cp.value)) break;
        start += cp.size;
    }
    std::size_t end = s.size();
    // Stopping at `start` makes text that is trimmed away entirely give an empty view, and keeps
    // decodeBackward from being called with an end of 0.
    while (end > start) {
        const CodePoint cp = decodeBackward(s, end);
        if (cp.size == 1 && cp.value == kReplacement) break;
        if (!in(cp.value)) break;
        end -= cp.size;
    }
    return s.substr(start, end - start);
}

}  // namespace

std::string_view trimWhiteSpace(std::string_view s) { return trim(s, isWhiteSpace); }
std::string_view trimWhiteSpaceAndNewlines(std::string_view s) { return trim(s, isWhiteSpaceOrNewline); }
bool containsNonWhiteSpace(std::string_view s) { return !trimWhiteSpaceAndNewlines(s).empty(); }

// ---- Case mapping

std::string lowercased(std::string_view s) {
    if (isAscii(s)) return asciiLowercased(s);
    std::string out;
    UErrorCode status = U_ZERO_ERROR;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(s.size()));
    icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(s.data(), static_cast<int32_t>(s.size())), sink,
                              nullptr, status);
    // If ICU fails, only the ASCII letters are mapped.
    return U_FAILURE(status) ? asciiLowercased(s) : out;
}

std::string uppercased(std::string_view s) {
    if (isAscii(s)) return asciiUppercased(s);
    std::string out;
    UErrorCode status = U_ZERO_ERROR;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(s.size()));
    icu::CaseMap::utf8ToUpper("", 0, icu::StringPiece(s.data(), static_cast<int32_t>(s.size())), sink,
                              nullptr, status);
    return U_FAILURE(status) ? asciiUppercased(s) : out;
}

// ---- Case-insensitive comparison

std::string foldCase(std::string_view s) {
    std::string out;
    if (isAscii(s)) {
        out.resize(s.size());
        std::transform(s.begin(), s.end(), out.begin(), toAsciiLower);
        return out;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(s.size()));
    icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, icu::StringPiece(s.data(), static_cast<int32_t>(s.size())),
                           sink, nullptr, status);
    // This way folds one code point at a time and does not need the call that failed.
    if (U_FAILURE(status)) return FoldedText(s).text;
    return out;
}

std::weak_ordering compareCaseInsensitive(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) return asciiCompareIgnoringCase(a, b);
    // Compares folded bytes as unsigned values, which for UTF-8 is code point order, not the
    // alphabetical order of a language; compareLocalizedCaseInsensitive gives that.
    return orderOf(foldCase(a).compare(foldCase(b)));
}

bool equalsCaseInsensitive(std::string_view a, std::string_view b) {
    return compareCaseInsensitive(a, b) == std::weak_ordering::equivalent;
}

bool hasPrefixCaseInsensitive(std::string_view s, std::string_view prefix) {
    if (prefix.empty()) return true;
    if (isAscii(s) && isAscii(prefix)) {
        return prefix.size() <= s.size() && compareCaseInsensitive(s.substr(0, prefix.size()), prefix) == 0;
    }
    const FoldedText folded(s);
    const std::string p = foldCase(prefix);
    // The prefix must end where a source character ends: "s" is no prefix of "ß", folded to "ss",
    // but "ss" is. starts_with comes first, so the position passed to isStart is within the text.
    return folded.text.starts_with(p) && folded.isStart(p.size());
}

bool hasSuffixCaseInsensitive(std::string_view s, std::string_view suffix) {
    if (suffix.empty()) return true;
    if (isAscii(s) && isAscii(suffix)) {
        return suffix.size() <= s.size() &&
               compareCaseInsensitive(s.substr(s.size() - suffix.size()), suffix) == 0;
    }
    const FoldedText folded(s);
    const std::string p = foldCase(suffix);
    // Here the start of the match must be the start of a source character. ends_with comes first,
    // so the subtraction cannot wrap.
    return folded.text.ends_with(p) && folded.isStart(folded.text.size() - p.size());
}

// The range answered is in bytes of `s`, not in the UTF-16 units that substringUtf16 takes. An
// empty needle is not found, though an empty prefix or suffix matches.
std::optional<TextRange> findCaseInsensitive(std::string_view s, std::string_view needle) {
    if (needle.empty()) return std::nullopt;
    if (isAscii(s) && isAscii(needle)) {
        if (needle.size() > s.size()) return std::nullopt;
        const char first = toAsciiLower(needle[0]);
        for (std::size_t i = 0; i + needle.size() <= s.size(); ++i) {
            if (toAsciiLower(s[i]) != first) continue;
            std::size_t k = 1;
            while (k < needle.size() && toAsciiLower(s[i + k]) == toAsciiLower(needle[k])) ++k;
            if (k == needle.size()) return TextRange{i, needle.size()};
        }
        return std::nullopt;
    }
    const FoldedText folded(s);
    const std::string n = foldCase(needle);
    // A match that begins or ends inside a folding is passed over and the search goes on one byte
    // later. For "s" in "ßs" the folded text is "sss" with origins 0, -1, 2; positions 0 and 1 are
    // refused and 2 gives {2, 1}.
    for (std::size_t p = folded.text.find(n); p != std::string::npos; p = folded.text.find(n, p + 1)) {
        if (folded.isStart(p) && folded.isStart(p + n.size())) {
            const std::size_t start = folded.source(p, s.size());
            return TextRange{start, folded.source(p + n.size(), s.size()) - start};
        }
    }
    return std::nullopt;
}

// ---- Numeric comparison

std::weak_ordering compareNumeric(std::string_view a, std::string_view b, bool caseInsensitive) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            while (i < a.size() && a[i] == '0') ++i;
            while (j < b.size() && b[j] == '0') ++j;
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && isDigit(a[ei])) ++ei;
            while (ej < b.size() && isDigit(b[ej])) ++ej;
            // With leading zeros gone, the longer run is the larger number, and runs of equal
            // length compare digit by digit. Nothing is converted to an integer, so long runs
            // cannot overflow. "file10" comes after "file9" (2 digits against 1), and "a07" is
            // equivalent to "a7".
            if (ei - i != ej - j) return (ei - i) <=> (ej - j);
            if (const int c = a.substr(i, ei - i).compare(b.substr(j, ej - j)); c != 0) return orderOf(c);
            i = ei;
            j = ej;
            continue;
        }
        const CodePoint x = decode(a, i);
        const CodePoint y = decode(b, j);
        char32_t cx = x.value;
        char32_t cy = y.value;
        if (caseInsensitive) {
            // Simple folding maps one code point to one, so "ß" and "ss" differ here although
            // foldCase makes them equal.
            cx = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cx), U_FOLD_CASE_DEFAULT));
            cy = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cy), U_FOLD_CASE_DEFAULT));
        }
        if (cx != cy) return cx <=> cy;
        i += x.size;
        j += y.size;
    }
    // One text has run out: the one with something left is greater, and two used up together are
    // equivalent.
    return (a.size() - i == 0 ? 0 : 1) <=> (b.size() - j == 0 ? 0 : 1);
}

// `buf` needs room for 4 bytes; no terminating zero is written, and the count is returned.
// Surrogates and values past 0x10FFFF are written as U+FFFD. U+20AC gives E2 82 AC.
std::size_t encodeUtf8(char32_t c, char* buf) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        buf[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        buf[0] = static_cast<char>(0xC0 | (c >> 6));
        buf[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        buf[0] = static_cast<char>(0xE0 | (c >> 12));
        buf[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        buf[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    buf[0] = static_cast<char>(0xF0 | (c >> 18));
    buf[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    buf[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    buf[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

void appendUtf8(std::string& out, char32_t c) {
    char buf[4];
    // The arguments are evaluated before append runs, so `buf` is filled by the time it is read.
    out.append(buf, encodeUtf8(c, buf));
}

namespace {
// The pieces of `text` between the matches that find(text, from) answers as (position, length).
template <class Find>
std::vector<std::string_view> splitWith(std::string_view text, Find find) {
    // Empty pieces are kept, so n matches give n + 1 pieces: "a,,b" gives "a", an empty piece and
    // "b", and empty text gives one empty piece. A match must have a length above 0, or `start`
    // would stand still.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto [end, length] = find(text, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + length;
    }
}
}  // namespace

std::vector<std::string_view> split(std::string_view text, char separator) {
    return splitWith(text, [separator](std::string_view t, std::size_t from) {
        return std::pair{t.find(separator, from), std::size_t{1}};
    });
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    // An empty separator would match at each position with length 0 and the loop would not end.
    if (separator.empty()) return {text};
    return splitWith(text, [separator](std::string_view t, std::size_t from) {
        return std::pair{t.find(separator, from), separator.size()};
    });
}

// Separators are matched byte by byte, so they have to be ASCII characters. With no separators the
// whole text is the one piece.
std::vector<std::string_view> splitAtAnyOf(std::string_view text, std::string_view separators) {
    return splitWith(text, [separators](std::string_view t, std::size_t from) {
        return std::pair{t.find_first_of(separators, from), std::size_t{1}};
    });
}

namespace {

// The text in the comparison form of hasWordWithPrefix; none when ICU refuses it.
std::optional<icu::UnicodeString> wordComparisonForm(std::string_view text, bool caseInsensitive,
                                                     bool diacriticInsensitive, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Case first: the locale's lower case may need the marks (a Turkish dotted capital I).
    if (caseInsensitive) s.toLower(locale).foldCase();
    // Decomposing splits an accented letter into its base letter and marks, so that dropping the
    // non-spacing marks leaves the base letter.
    if (diacriticInsensitive) {
        const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
        if (U_FAILURE(status)) return std::nullopt;
        icu::UnicodeString decomposed = nfd->normalize(s, status);
        if (U_FAILURE(status)) return std::nullopt;
        s.remove();
        for (int32_t i = 0; i < decomposed.length();) {
            const UChar32 c = decomposed.char32At(i);
            if (u_charType(c) != U_NON_SPACING_MARK) s.append(c);
            i += U16_LENGTH(c);
        }
    }
    // Composes again in either case, so that a letter with a separate mark and its
    // single-character form compare equal when marks are kept.
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::nullopt;
    icu::UnicodeString composed = nfc->normalize(s, status);
    if (U_FAILURE(status)) return std::nullopt;
    return composed;
}

}  // namespace

// Case is kept. The locale serves only the lower-casing in wordComparisonForm, which is off here,
// so it does not affect the result. Text that ICU refuses comes back unchanged.
std::string removingDiacritics(std::string_view text, const std::string& localeIdentifier) {
    const auto folded = wordComparisonForm(text, false, true, icu::Locale(localeIdentifier.c_str()));
    if (!folded) return std::string(text);
    std::string out;
    folded->toUTF8String(out);
    return out;
}

bool hasWordWithPrefix(std::string_view text, std::string_view prefix, bool caseInsensitive,
                       bool diacriticInsensitive, const std::string& localeIdentifier) {
    if (prefix.empty() || text.empty()) return false;
    const icu::Locale locale(localeIdentifier.c_str());
    const auto t = wordComparisonForm(text, caseInsensitive, diacriticInsensitive, locale);
    const auto p = wordComparisonForm(prefix, caseInsensitive, diacriticInsensitive, locale);
    // A prefix made only of marks becomes empty once they are dropped, and would otherwise match
    // any text.
    if (!t || !p || p->isEmpty()) return false;
    bool wordStart = true;
    for (int32_t i = 0; i < t->length();) {
        const UChar32 c = t->char32At(i);
        // Near the end the compared part is shorter than the prefix and so does not match.
        if (wordStart && t->compare(i, p->length(), *p) == 0) return true;
        // Whatever is not a letter or digit lets a word start after it: "ba" is found in "foo-bar"
        // but not in "foobar".
        wordStart = !u_isalnum(c);
        i += U16_LENGTH(c);
    }
    return false;
}

}  // namespace base

namespace base {

namespace {

struct CollatorClose {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// The calling thread's collator of the current locale, made again when the locale may have changed.
UCollator* caseInsensitiveCollator() {
    thread_local std::optional<std::uint64_t> cachedGeneration;
    thread_local std::string cachedLocale;
    thread_local std::unique_ptr<UCollator, CollatorClose> cached;
    // Read before the locale: if the number moves while the locale is being fetched, the stored
    // one no longer matches and the next call checks again.
    const std::uint64_t generation = Locale::currentGeneration();
    if (cached && cachedGeneration == generation) return cached.get();
    const std::string locale = Locale::currentLocale().identifier();
    // A new generation with the same identifier keeps the collator, since opening one is costly.
    if (!cached || cachedLocale != locale) {
        UErrorCode status = U_ZERO_ERROR;
        // The POSIX locale's collation sorts capitals apart from small letters at the first strength, so
        // it cannot ignore case; it compares by the root collation instead.
        const char* collation = locale == "en_US_POSIX" ? "root" : locale.c_str();
        std::unique_ptr<UCollator, CollatorClose> made(ucol_open(collation, &status));
        // The old collator and its generation stay as they were, so the next call tries to open
        // again.
        if (U_FAILURE(status)) return nullptr;
        // Secondary strength tells base letters and accents apart but not case.
        ucol_setStrength(made.get(), UCOL_SECONDARY);
        cached = std::move(made);
        cachedLocale = locale;
    }
    cachedGeneration = generation;
    // The thread's cache owns the collator: the caller must not close it or keep it past the next
    // call, which may replace it.
    return cached.get();
}

}  // namespace

// Orders text by the rules of the current locale. Without a collator, or when the comparison
// fails, it falls back to the order of the folded code points. Texts that differ only in case are
// equivalent, so this does not test for identical text.
std::weak_ordering compareLocalizedCaseInsensitive(std::string_view a, std::string_view b) {
    UCollator* collator = caseInsensitiveCollator();
    if (!collator) return compareCaseInsensitive(a, b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                     static_cast<int32_t>(b.size()), &status);
    if (U_FAILURE(status)) return compareCaseInsensitive(a, b);
    return result == UCOL_LESS ? std::weak_ordering::less
           : result == UCOL_GREATER ? std::weak_ordering::greater
                                    : std::weak_ordering::equivalent;
}

}  // namespace base
