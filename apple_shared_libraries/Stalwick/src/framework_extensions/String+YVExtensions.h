#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/CharacterSet.h"
#include "base/Date.h"
#include "base/Error.h"
#include "base/RegularExpression.h"
#include "base/Strings.h"
#include "base/Value.h"

// Extensions of the string type: the service's date texts, version comparison, JSON, trimming and
// cleaning. Texts are UTF-8; ranges are byte ranges.

// The moment of an RFC 3339 text: "yyyy-MM-dd" (00:00 UTC), or "yyyy-MM-ddTHH:mm:ss", optional fraction
// of a second, then "Z", "z" or an offset "±HH:mm" / "±HHmm". Absent for shorter texts, texts with
// something else than digits at a digit position, a field outside its range (year 0, month 1-12, the days
// of that month, hour 0-23, minute and second 0-59, offset up to 23:59), a time without a zone, or
// characters left over. The separators between the fields are not examined; an offset sign other than "-"
// counts as "+".
std::optional<base::Date> parseRFC3339DateTime(std::string_view text);
// The same moment plus 12 hours: a service transaction date "yyyy-MM-dd" gives 12:00 UTC of that day.
std::optional<base::Date> parseV3DataServicesTxnDate(std::string_view text);
// The same for the text of a reply's field: a text that is no date is logged with the field's name.
std::optional<base::Date> parseRFC3339DateTime(std::string_view text, std::string_view field);
std::optional<base::Date> parseV3DataServicesTxnDate(std::string_view text, std::string_view field);
// Logs that the reply's field held a text that is no date (the text itself is not logged).
void logInvalidDateInField(std::string_view field);

// The text read as JSON; the top level must be an object or an array.
std::optional<base::Value> parseJSONString(std::string_view text);
[[nodiscard]] std::expected<base::Value, base::Error> parseJSONStringWithError(std::string_view text);

// Dot-separated versions compared component by component, missing components counting as "0" and digit
// runs by value: "1.10" > "1.9", "2.0" == "2".
std::weak_ordering compareToVersionString(std::string_view version, std::string_view other);

// Empty or only white space and line breaks.
bool isBlank(std::string_view text);
bool isNotBlank(std::string_view text);

enum class StringSearchOptions : unsigned {
    None = 0,
    CaseInsensitive = 1,
};

// The text occurs in the receiver; never for an empty text.
bool containsString(std::string_view text, std::string_view search, StringSearchOptions options);
// The expression matches somewhere in the text; false for an invalid expression.
bool matchesPattern(std::string_view text, std::string_view pattern,
                    base::RegularExpression::Options options);
// Non-overlapping occurrences; 0 for an empty text.
std::size_t numberOfOccurrencesOfString(std::string_view text, std::string_view search);

std::string stringByRemovingCharactersInSet(std::string_view text, const base::CharacterSet& set);
std::string stringByReplacingCharactersInSet(std::string_view text, const base::CharacterSet& set,
                                             std::string_view replacement);
std::string stringByStrippingGroupingSeparators(std::string_view text, std::string_view separator);
// Only the UTF-16 units that belong to the set: characters beyond U+FFFF (two units, neither a member)
// are dropped.
std::string stringByStrippingCharactersNotInSet(std::string_view text, const base::CharacterSet& set);
// The text from its first character outside the set; "" when there is none.
std::string stringByTrimmingLeadingCharactersInSet(std::string_view text, const base::CharacterSet& set);
std::string stringByTrimmingLeadingWhitespaceAndNewlineCharacters(std::string_view text);
// The longest prefix that ends at a composed-character boundary and has at most `limit` UTF-8 bytes.
std::string stringByTrimmingToByteLimit(std::string_view text, std::size_t limit);
// Every match of "\s" removed.
std::string stringByRemovingWhitespaceCharacters(std::string_view text);
// Every line feed replaced by a space.
std::string stringByReplacingNewlineCharacters(std::string_view text);
// Runs of spaces made single, then white space (and, with the flag, line breaks) trimmed at both ends.
std::string stringByRemovingExtraneousWhitespace(std::string_view text);
std::string stringByRemovingExtraneousWhitespaceIncludingNewlines(std::string_view text,
                                                                  bool includingNewlines);
// The text after the first occurrence of the separator; the text itself when the separator is missing,
// empty or absent from it.
std::string stringByRemovingFirstComponentWithSeparator(std::string_view text,
                                                        std::optional<std::string_view> separator);
// Only letters, marks, digits, space separators and tabs, each space replaced by "_".
std::string filenameString(std::string_view text);

// In place. The forms with a first match range (bytes) start there; an empty range changes nothing.
void removeCharactersInSet(std::string& text, const base::CharacterSet& set);
void removeCharactersInSet(std::string& text, const base::CharacterSet& set,
                           base::TextRange initialMatchRange);
// A missing set changes nothing and logs "NIL ERROR: …" with the text. Characters of the set inside the
// replacement are left alone.
void replaceCharactersInSet(std::string& text, const std::optional<base::CharacterSet>& set,
                            std::string_view replacement);
void replaceCharactersInSet(std::string& text, const std::optional<base::CharacterSet>& set,
                            std::string_view replacement, base::TextRange initialMatchRange);
