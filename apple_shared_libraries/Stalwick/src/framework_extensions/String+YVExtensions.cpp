/*
 * Reads service dates, JSON and version numbers from text, and searches, cleans and trims strings.
 * Both date forms share one parser and differ only in the epoch they subtract; the overloads
 * taking a field name add a log entry on failure. The cleaning functions mostly build a new string
 * by copying the stretches between matches, while the two families that edit in place search again
 * from the point just changed. Positions and lengths are in UTF-8 bytes, and the built-in patterns
 * are compiled on first use and then kept.
 */
#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/Format.h"
#include "base/Strings.h"
#include "base/JSON.h"
#include "framework_extensions/String+YVExtensions.h"
#include "utilities/ZKPLogger.h"

namespace {

// Julian Day of 1970-01-01T00:00:00Z in seconds; the transaction-date form lands 12 hours later.
constexpr std::int64_t kUnixEpochJulianSeconds = 210866760000;
// Smaller than the Unix value by 43,200 seconds, so subtracting it gives a result half a day
// later: the plain date "2024-03-05" becomes 12:00 UTC of that day.
constexpr std::int64_t kNoonEpochJulianSeconds = 210866716800;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<std::int64_t> digitsAt(std::string_view text, std::size_t position, std::size_t count) {
    // Text that ends too early gives no number, so callers may ask for fields beyond the end
    // without checking the length first.
    if (position + count > text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = position; i < position + count; ++i) {
        if (!isDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The month indexes the table and must be 1 to 12. 1900 is no leap year, 2000 is one.
std::int64_t daysInMonth(std::int64_t year, std::int64_t month) {
    static constexpr std::int64_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The fixed-position RFC 3339 reading: date at 0, 5, 8; time at 11, 14, 17; then an optional fraction and
// the zone. Separators are not examined; every field must lie in its range (no day is rolled into the
// next month, no hour into the next day).
std::optional<base::Date> parseServiceDate(std::string_view text, std::int64_t epochJulianSeconds) {
    if (text.size() < 10) return std::nullopt;
    const auto year = digitsAt(text, 0, 4);
    const auto month = digitsAt(text, 5, 2);
    const auto day = digitsAt(text, 8, 2);
    if (!year || !month || !day) return std::nullopt;
    // The order matters: the month is checked before daysInMonth uses it as an index.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month))
        return std::nullopt;

    std::int64_t hours = 0, minutes = 0, seconds = 0, offset = 0;
    double fraction = 0;
    // A bare date of exactly 10 characters skips this block and keeps time and offset at zero.
    // Anything longer must hold a complete time and a zone.
    if (text.size() > 10) {
        const auto h = digitsAt(text, 11, 2);
        const auto m = digitsAt(text, 14, 2);
        const auto s = digitsAt(text, 17, 2);
        // Seconds stop at 59, so a leap second written as 60 is refused.
        if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
        hours = *h, minutes = *m, seconds = *s;

        std::size_t zone = 19;
        if (zone < text.size() && text[zone] == '.') {
            std::size_t end = zone + 1;
            while (end < text.size() && isDigit(text[end])) ++end;
            // A point without a digit after it is refused.
            if (end == zone + 1) return std::nullopt;
            double scale = 0.1;
            // Any number of digits is accepted, each weighing a tenth of the one before: ".25"
            // adds 2 × 0.1 + 5 × 0.01.
            for (std::size_t i = zone + 1; i < end; ++i, scale /= 10) fraction += (text[i] - '0') * scale;
            zone = end;
        }
        if (zone >= text.size()) return std::nullopt;
        if (text[zone] == 'Z' || text[zone] == 'z') {
            // Nothing may follow the zone letter.
            if (zone + 1 != text.size()) return std::nullopt;
        } else {
            // Any character other than '-' counts as plus, in keeping with the unexamined
            // separators.
            const std::int64_t sign = text[zone] == '-' ? -1 : 1;
            const auto offsetHours = digitsAt(text, zone + 1, 2);
            const bool colon = zone + 3 < text.size() && text[zone + 3] == ':';
            // Accepts both "+05:30" and "+0530"; the check below also requires the minutes to end
            // the text.
            const std::size_t minutesAt = colon ? zone + 4 : zone + 3;
            const auto offsetMinutes = digitsAt(text, minutesAt, 2);
            if (!offsetHours || !offsetMinutes || minutesAt + 2 != text.size() || *offsetHours > 23 ||
                *offsetMinutes > 59)
                return std::nullopt;
            // The offset is subtracted later to reach UTC: 10:00 at "+02:00" has offset 7200 and
            // becomes 08:00 UTC.
            offset = sign * (*offsetHours * 60 + *offsetMinutes) * 60;
        }
    }

    std::int64_t y = *year, mo = *month;
    // January and February count as months 13 and 14 of the previous year, which puts the leap day
    // at the end of the counted year.
    if (mo <= 2) {
        y -= 1;
        mo += 12;
    }
    // The Gregorian correction for century years. For 1970-01-01 the year is 1969 and the month
    // 13, so b = 2 − 19 + 4 = −13.
    const std::int64_t b = 2 - y / 100 + y / 400;
    // JD = n − 1524.5, so JD × 86400 = n × 86400 − 131716800 exactly.
    const std::int64_t n = (y * 36525 + 172251900) / 100 + (306001 * (mo + 1)) / 10000 + *day + b;
    // For 1970-01-01, n is 2441696 + 428 + 1 − 13 = 2442112, and n × 86400 − 131716800 =
    // 210866760000, the Unix constant above, so the date comes out as 0.
    const std::int64_t total = n * 86400 - 131716800 + hours * 3600 + minutes * 60 + seconds - offset;
    // The epoch is subtracted in whole numbers and the fraction added last, so whole seconds stay
    // exact.
    return base::Date(static_cast<double>(total - epochJulianSeconds) + fraction);
}

base::RegularExpression compiled(const char* pattern) {
    auto regex = base::RegularExpression::make(pattern);
    // The patterns are constants of this code, so one that does not compile is a programming error
    // and is thrown, not returned.
    if (!regex) throw base::InternalInconsistency(std::string("Invalid built-in pattern ") + pattern);
    return std::move(*regex);
}

const base::RegularExpression& whiteSpaceExpression() {
    static const base::RegularExpression regex = compiled("\\s");
    return regex;
}

const base::RegularExpression& spacesExpression() {
    static const base::RegularExpression regex = compiled(" +");
    return regex;
}

// Everything but letters, marks, decimal digits, space separators and tab.
const base::RegularExpression& notInFilenameExpression() {
    static const base::RegularExpression regex = compiled("[^\\p{L}\\p{M}\\p{Nd}\\p{Zs}\\t]");
    return regex;
}

// The search text must not be empty: an empty one would be found at the same position for ever.
// The search goes on behind each match in the source, so replacements are not searched again.
std::string replacingAll(std::string_view text, std::string_view search, std::string_view replacement) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        const auto found = text.find(search, start);
        if (found == std::string_view::npos) break;
        out.append(text.substr(start, found - start));
        out.append(replacement);
        start = found + search.size();
    }
    out.append(text.substr(start));
    return out;
}

void checkRange(const std::string& text, base::TextRange range) {
    // The length is compared with what remains after the location; adding the two could wrap
    // around for a huge range and pass.
    if (range.location > text.size() || range.length > text.size() - range.location)
        throw base::InternalInconsistency("Index out of bounds!");
}

}  // namespace

std::optional<base::Date> parseRFC3339DateTime(std::string_view text) {
    return parseServiceDate(text, kUnixEpochJulianSeconds);
}

std::optional<base::Date> parseV3DataServicesTxnDate(std::string_view text) {
    return parseServiceDate(text, kNoonEpochJulianSeconds);
}

std::optional<base::Date> parseRFC3339DateTime(std::string_view text, std::string_view field) {
    auto date = parseRFC3339DateTime(text);
    if (!date) logInvalidDateInField(field);
    return date;
}

std::optional<base::Date> parseV3DataServicesTxnDate(std::string_view text, std::string_view field) {
    auto date = parseV3DataServicesTxnDate(text);
    if (!date) logInvalidDateInField(field);
    return date;
}

void logInvalidDateInField(std::string_view field) {
    ZKP_LOG_WARNING(base::format("Invalid date in field %@; it is read as missing", std::string(field)));
}

std::optional<base::Value> parseJSONString(std::string_view text) {
    auto value = parseJSONStringWithError(text);
    if (!value) return std::nullopt;
    return std::move(*value);
}

std::expected<base::Value, base::Error> parseJSONStringWithError(std::string_view text) {
    return base::JSON::read(text);
}

// Compares piece by piece as numbers and fills the shorter version with "0": "1.10" is greater
// than "1.9", and "1.2" equals "1.2.0". The first differing piece decides.
std::weak_ordering compareToVersionString(std::string_view version, std::string_view other) {
    const auto mine = base::split(version, '.');
    const auto theirs = base::split(other, '.');
    const std::size_t count = std::max(mine.size(), theirs.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view a = i < mine.size() ? mine[i] : "0";
        const std::string_view b = i < theirs.size() ? theirs[i] : "0";
        if (const auto order = base::compareNumeric(a, b); order != 0) return order;
    }
    return std::weak_ordering::equivalent;
}

bool isBlank(std::string_view text) { return !base::containsNonWhiteSpace(text); }

bool isNotBlank(std::string_view text) { return !isBlank(text); }

bool containsString(std::string_view text, std::string_view search, StringSearchOptions options) {
    // Without this, find would report an empty search text as present in every string.
    if (search.empty()) return false;
    if ((static_cast<unsigned>(options) & static_cast<unsigned>(StringSearchOptions::CaseInsensitive)) != 0)
        return base::findCaseInsensitive(text, search).has_value();
    return text.find(search) != std::string_view::npos;
}

bool matchesPattern(std::string_view text, std::string_view pattern,
                    base::RegularExpression::Options options) {
    const auto regex = base::RegularExpression::make(pattern, options);
    // A pattern that does not compile counts as no match; the error is dropped.
    return regex && regex->matches(text);
}

std::size_t numberOfOccurrencesOfString(std::string_view text, std::string_view search) {
    if (search.empty()) return 0;
    std::size_t count = 0;
    // Each search resumes behind the previous match, so overlaps are not counted: "aa" occurs
    // twice in "aaaa".
    for (auto found = text.find(search); found != std::string_view::npos;
         found = text.find(search, found + search.size()))
        ++count;
    return count;
}

std::string stringByRemovingCharactersInSet(std::string_view text, const base::CharacterSet& set) {
    return stringByReplacingCharactersInSet(text, set, "");
}

std::string stringByReplacingCharactersInSet(std::string_view text, const base::CharacterSet& set,
                                             std::string_view replacement) {
    std::string out;
    std::size_t start = 0;
    for (auto match = set.rangeOfCharacterFromSet(text); match;
         match = set.rangeOfCharacterFromSet(text, start)) {
        out.append(text.substr(start, match->location - start));
        out.append(replacement);
        // Set before the loop's next search, which uses it as its starting point, and also marks
        // where the next uncopied stretch begins.
        start = match->location + match->length;
    }
    out.append(text.substr(start));
    return out;
}

std::string stringByStrippingGroupingSeparators(std::string_view text, std::string_view separator) {
    // replacingAll would not end with an empty separator, so the text is returned unchanged.
    if (separator.empty()) return std::string(text);
    return replacingAll(text, separator, "");
}

std::string stringByStrippingCharactersNotInSet(std::string_view text, const base::CharacterSet& set) {
    std::string out;
    for (auto match = set.rangeOfCharacterFromSet(text); match;
         match = set.rangeOfCharacterFromSet(text, match->location + match->length)) {
        // Four UTF-8 bytes hold a character beyond U+FFFF: its two UTF-16 units are not members.
        if (match->length < 4) out.append(text.substr(match->location, match->length));
    }
    return out;
}

std::string stringByTrimmingLeadingCharactersInSet(std::string_view text, const base::CharacterSet& set) {
    const auto first = set.rangeOfCharacterNotInSet(text);
    // No character outside the set means that the whole text would be trimmed, hence the empty
    // string.
    return first ? std::string(text.substr(first->location)) : std::string();
}

std::string stringByTrimmingLeadingWhitespaceAndNewlineCharacters(std::string_view text) {
    return stringByTrimmingLeadingCharactersInSet(text,
                                                  base::CharacterSet::whitespaceAndNewlineCharacterSet());
}

std::string stringByTrimmingToByteLimit(std::string_view text, std::size_t limit) {
    if (limit == 0 || text.empty()) return std::string();
    if (text.size() <= limit) return std::string(text);
    const auto boundaries = base::composedCharacterBoundaries(text);
    // Finds the first boundary beyond the limit; the one before it is the last that fits, so no
    // composed character is cut. "aé" has boundaries 0, 1 and 3, and a limit of 2 gives "a". The
    // step back relies on the list having an entry within the limit, as the leading 0 is.
    const auto last = std::upper_bound(boundaries.begin(), boundaries.end(), limit);
    return std::string(text.substr(0, *(last - 1)));
}

std::string stringByRemovingWhitespaceCharacters(std::string_view text) {
    return whiteSpaceExpression().stringByReplacingMatches(text, "");
}

std::string stringByReplacingNewlineCharacters(std::string_view text) {
    return replacingAll(text, "\n", " ");
}

std::string stringByRemovingExtraneousWhitespace(std::string_view text) {
    return stringByRemovingExtraneousWhitespaceIncludingNewlines(text, false);
}

std::string stringByRemovingExtraneousWhitespaceIncludingNewlines(std::string_view text,
                                                                  bool includingNewlines) {
    // Only runs of the plain space are merged; tabs and line breaks inside the text stay. Merging
    // comes before trimming, so "  a   b " ends as "a b".
    const std::string single = spacesExpression().stringByReplacingMatches(text, " ");
    return std::string(includingNewlines ? base::trimWhiteSpaceAndNewlines(single)
                                         : base::trimWhiteSpace(single));
}

std::string stringByRemovingFirstComponentWithSeparator(std::string_view text,
                                                        std::optional<std::string_view> separator) {
    if (!separator || separator->empty()) return std::string(text);
    // Cuts through the first separator only: "a.b.c" with "." gives "b.c".
    const auto found = text.find(*separator);
    if (found == std::string_view::npos) return std::string(text);
    return std::string(text.substr(found + separator->size()));
}

std::string filenameString(std::string_view text) {
    // Removal has to come first: the underscore is itself outside the kept characters and would be
    // deleted if the spaces were replaced earlier. "Q1/2 report" becomes "Q12 report" and then
    // "Q12_report". Other space separators are kept as they are.
    return replacingAll(notInFilenameExpression().stringByReplacingMatches(text, ""), " ", "_");
}

void removeCharactersInSet(std::string& text, const base::CharacterSet& set) {
    if (const auto first = set.rangeOfCharacterFromSet(text)) removeCharactersInSet(text, set, *first);
}

void removeCharactersInSet(std::string& text, const base::CharacterSet& set,
                           base::TextRange initialMatchRange) {
    checkRange(text, initialMatchRange);
    std::optional<base::TextRange> match = initialMatchRange;
    while (match && match->length > 0) {
        // The initial range is erased as given, without being compared with the set; later ranges
        // come from the set.
        text.erase(match->location, match->length);
        // After the erasure the following text has moved to this position, so the search resumes
        // here and not behind the old match.
        const std::size_t position = match->location;
        if (position >= text.size()) break;
        match = set.rangeOfCharacterFromSet(text, position);
    }
}

void replaceCharactersInSet(std::string& text, const std::optional<base::CharacterSet>& set,
                            std::string_view replacement) {
    // A missing set is reported on standard error and the text stays unchanged.
    if (!set) {
        const std::string line =
            base::format("NIL ERROR: NSString+ZKPExtensions: replaceCharactersInSet:NIL withString:%@)",
                         std::string(replacement));
        std::fprintf(stderr, "%s\n", line.c_str());
        return;
    }
    if (const auto first = set->rangeOfCharacterFromSet(text))
        replaceCharactersInSet(text, set, replacement, *first);
}

void replaceCharactersInSet(std::string& text, const std::optional<base::CharacterSet>& set,
                            std::string_view replacement, base::TextRange initialMatchRange) {
    // An empty range returns before the bounds check, so it does not throw even when its location
    // lies outside the text.
    if (!set || initialMatchRange.length == 0) return;
    checkRange(text, initialMatchRange);
    std::optional<base::TextRange> match = initialMatchRange;
    while (match) {
        text.replace(match->location, match->length, replacement);
        // Skips the inserted text. If the replacement held a member of the set, as when "-"
        // becomes "--", searching it again would never end.
        const std::size_t position = match->location + replacement.size();
        if (position >= text.size()) break;
        match = set->rangeOfCharacterFromSet(text, position);
    }
}
