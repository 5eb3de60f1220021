/*
 * Walks the text from left to right and tries to read a time or a day at each place where a token
 * may start; the first candidate that the calendar confirms is the answer. The helpers take the
 * text and an index, check bounds themselves, and write the position after their match to `end`
 * only when they succeed, so one reader can continue where another stopped. Syntax is settled
 * first, and whether the day exists is left to the calendar.
 */
#include "model/feed/ZKPDateDetector.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/Ascii.h"
#include "base/Calendar.h"
#include "base/Clock.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"

namespace {

struct Day {
    // None when the text gave no year; firstDate then uses the current one.
    std::optional<std::int64_t> year;
    std::int64_t month = 0;
    std::int64_t day = 0;
};

struct Time {
    std::int64_t hour = 0;
    std::int64_t minute = 0;
};

// A run of ASCII digits at `i`: its value and length (at most `maxLength` digits, else none).
struct Number {
    std::int64_t value = 0;
    std::size_t length = 0;
};

// Too many digits make the whole run fail instead of yielding a prefix: with a limit of 4, "2015"
// gives 2015 and "20155" gives none. The callers' limits of 2 and 4 also keep the value far from
// overflow.
std::optional<Number> digitsAt(std::string_view s, std::size_t i, std::size_t maxLength) {
    Number n;
    while (i + n.length < s.size() && base::isAsciiDigit(s[i + n.length])) {
        if (++n.length > maxLength) return std::nullopt;
        n.value = n.value * 10 + (s[i + n.length - 1] - '0');
    }
    if (n.length == 0) return std::nullopt;
    return n;
}

// A number ends where no digit, letter or decimal or list separator follows.
bool endsNumber(std::string_view s, std::size_t i) {
    if (i >= s.size()) return true;
    const char c = s[i];
    // Counting separators as a continuation stops a longer expression from being cut short:
    // "3/7-4" is not read as March 7.
    return !base::isAsciiAlnum(c) && c != '.' && c != ',' && c != '/' && c != '-' && c != ':';
}

// Looser than endsNumber, since punctuation may follow a word, as in "3:30 pm, office".
bool endsWord(std::string_view s, std::size_t i) { return i >= s.size() || !base::isAsciiAlnum(s[i]); }

std::size_t skipSpaces(std::string_view s, std::size_t i) {
    while (i < s.size() && s[i] == ' ') ++i;
    return i;
}

// A four-digit year, or a two-digit one of this century.
std::int64_t fullYear(const Number& n) { return n.length <= 2 ? 2000 + n.value : n.value; }

// "H:MM" with an optional "am"/"pm" ("a.m."/"p.m."); the position after it.
std::optional<Time> timeAt(std::string_view s, std::size_t i, std::size_t& end) {
    // The hour's range is checked further down, because it depends on whether an am or pm follows.
    const auto hour = digitsAt(s, i, 2);
    if (!hour || i + hour->length >= s.size() || s[i + hour->length] != ':') return std::nullopt;
    const std::size_t m = i + hour->length + 1;
    const auto minute = digitsAt(s, m, 2);
    // Minutes need exactly two digits, so "3:7" is no time.
    if (!minute || minute->length != 2 || minute->value > 59) return std::nullopt;
    std::size_t j = m + 2;
    if (j < s.size() && (s[j] == ':' || s[j] == '.' || s[j] == ',' || s[j] == '/' || s[j] == '-')) {
        // Seconds are read and dropped; any other continuation is not a time.
        const auto second = digitsAt(s, j + 1, 2);
        // "10:30:45" passes and gives 10:30, while "10:30.5" and "10:30-11" are refused. The index
        // past the end that j + 1 may form is harmless, as digitsAt answers none there.
        if (s[j] != ':' || !second || second->length != 2 || !endsNumber(s, j + 3)) return std::nullopt;
        j += 3;
    } else if (j < s.size() && base::isAsciiDigit(s[j])) {
        return std::nullopt;
    }
    Time t{hour->value, minute->value};
    // The marker may touch the digits or follow spaces; j stays at the end of the digits in case
    // no marker is found.
    const std::size_t k = skipSpaces(s, j);
    if (k < s.size() && (base::toAsciiLower(s[k]) == 'a' || base::toAsciiLower(s[k]) == 'p')) {
        const bool pm = base::toAsciiLower(s[k]) == 'p';
        std::size_t e = k + 1;
        if (e < s.size() && s[e] == '.') ++e;
        if (e < s.size() && base::toAsciiLower(s[e]) == 'm') {
            ++e;
            if (e < s.size() && s[e] == '.') ++e;
            // An "a" or "p" that starts some other word falls through to the 24-hour reading:
            // "10:30 at" and "10:30 amber" both give 10:30.
            if (endsWord(s, e)) {
                if (t.hour < 1 || t.hour > 12) return std::nullopt;
                // The remainder turns 12 into 0 before the afternoon is added: 12 am gives 0, 12
                // pm gives 12 and 3 pm gives 15.
                t.hour = t.hour % 12 + (pm ? 12 : 0);
                end = e;
                return t;
            }
        }
    }
    if (t.hour > 23 || !endsWord(s, j)) return std::nullopt;
    end = j;
    return t;
}

// Order and case both matter: the index plus one is the month number, and the lowercased input is
// compared with these names directly.
constexpr std::array<std::string_view, 12> kMonths = {"january",   "february", "march",    "april",
                                                      "may",       "june",     "july",     "august",
                                                      "september", "october",  "november", "december"};

// An English month name, whole or cut to at least its first three letters ("Sept" too), optionally with
// a full stop; its number and the position after it.
std::optional<std::int64_t> monthAt(std::string_view s, std::size_t i, std::size_t& end) {
    // Counts the whole run of letters, so the entire word has to be a prefix of a month name:
    // "sept" fits, "marching" does not.
    std::size_t n = 0;
    while (i + n < s.size() && base::isAsciiAlpha(s[i + n])) ++n;
    // Three letters are enough to tell all twelve names apart, so the first match below is the
    // only one; "ma" could still be March or May.
    if (n < 3) return std::nullopt;
    for (std::size_t m = 0; m < kMonths.size(); ++m) {
        const std::string_view name = kMonths[m];
        if (n > name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < n && same; ++k) same = base::toAsciiLower(s[i + k]) == name[k];
        if (!same) continue;
        end = i + n;
        if (end < s.size() && s[end] == '.') ++end;
        return static_cast<std::int64_t>(m + 1);
    }
    return std::nullopt;
}

// A day of the month with an optional English ordinal ending.
std::optional<std::int64_t> dayOfMonthAt(std::string_view s, std::size_t i, std::size_t& end) {
    const auto day = digitsAt(s, i, 2);
    if (!day || day->value < 1 || day->value > 31) return std::nullopt;
    std::size_t e = i + day->length;
    // Needs two characters after the number; without a known ending e stays on the letter and the
    // word test below refuses it.
    if (e + 1 < s.size() && base::isAsciiAlpha(s[e])) {
        const char a = base::toAsciiLower(s[e]);
        const char b = base::toAsciiLower(s[e + 1]);
        if ((a == 's' && b == 't') || (a == 'n' && b == 'd') || (a == 'r' && b == 'd') ||
            (a == 't' && b == 'h')) {
            e += 2;
        }
    }
    // A comma is let through because "March 7, 2015" needs it, which is why endsNumber is not
    // used. The other separators show that the number belongs to something else: "May 3:30" is not
    // May 3, and the scan later reads 3:30 as a time.
    if (!endsWord(s, e) || (e < s.size() && (s[e] == '.' || s[e] == '/' || s[e] == ':' || s[e] == '-'))) {
        return std::nullopt;
    }
    end = e;
    return day->value;
}

// A year after a month and day: ", 2015" or " 2015".
std::optional<std::int64_t> trailingYearAt(std::string_view s, std::size_t i, std::size_t& end) {
    std::size_t j = i;
    if (j < s.size() && s[j] == ',') ++j;
    j = skipSpaces(s, j);
    // At least a comma or a space must stand between the day and the year.
    if (j == i) return std::nullopt;
    const auto year = digitsAt(s, j, 4);
    // Exactly four digits, so that in "March 7 15:30" the 15 is left for the time.
    if (!year || year->length != 4 || !endsNumber(s, j + 4)) return std::nullopt;
    end = j + 4;
    return year->value;
}

// A day starting at `i`; the position after it.
std::optional<Day> dayAt(std::string_view s, std::size_t i, std::size_t& end) {
    // Reads s[i] without a bounds test, so i must lie inside the text. The first number's length
    // and the character after it choose among the three digit forms; a letter leads to the
    // month-first form.
    if (base::isAsciiDigit(s[i])) {
        const auto first = digitsAt(s, i, 4);
        if (!first) return std::nullopt;
        std::size_t j = i + first->length;
        if (first->length == 4 && j < s.size() && s[j] == '-') {
            // yyyy-MM-dd
            const auto month = digitsAt(s, j + 1, 2);
            if (!month) return std::nullopt;
            const std::size_t k = j + 1 + month->length;
            if (k >= s.size() || s[k] != '-') return std::nullopt;
            const auto day = digitsAt(s, k + 1, 2);
            if (!day) return std::nullopt;
            const std::size_t e = k + 1 + day->length;
            // The T is allowed by name because endsNumber refuses letters; it lets
            // "2015-03-07T10:30" go on to its time.
            if (!(e >= s.size() || s[e] == 'T' || endsNumber(s, e))) return std::nullopt;
            end = e;
            return Day{first->value, month->value, day->value};
        }
        if (first->length <= 2 && j < s.size() && s[j] == '/') {
            // M/d, M/d/yy, M/d/yyyy
            const auto second = digitsAt(s, j + 1, 2);
            if (!second) return std::nullopt;
            std::size_t e = j + 1 + second->length;
            Day d{std::nullopt, first->value, second->value};
            if (e < s.size() && s[e] == '/') {
                const auto year = digitsAt(s, e + 1, 4);
                // One or three year digits are refused: "3/7/15" gives 2015, but "3/7/201" gives
                // no date.
                if (!year || year->length == 1 || year->length == 3) return std::nullopt;
                d.year = fullYear(*year);
                e += 1 + year->length;
            }
            if (!endsNumber(s, e)) return std::nullopt;
            // "25/3" becomes March 25. "13/14" fits neither order, stays as it is and is dropped
            // by the month check in firstDate.
            if (d.month > 12 && d.day <= 12) std::swap(d.month, d.day);
            end = e;
            return d;
        }
        // d Month [yyyy]
        std::size_t e = 0;
        // Reads the number again from i, this time accepting an ordinal ending and checking the
        // range 1 to 31.
        const auto day = dayOfMonthAt(s, i, e);
        if (!day) return std::nullopt;
        std::size_t k = skipSpaces(s, e);
        if (k == e) return std::nullopt;
        // Skips the "of" in "7th of March"; the space after it is required, so a word such as
        // "office" is not cut.
        if (k + 3 < s.size() && base::toAsciiLower(s[k]) == 'o' && base::toAsciiLower(s[k + 1]) == 'f' &&
            s[k + 2] == ' ') {
            k = skipSpaces(s, k + 2);
        }
        std::size_t after = 0;
        const auto month = monthAt(s, k, after);
        if (!month || !endsWord(s, after)) return std::nullopt;
        Day d{std::nullopt, *month, *day};
        if (const auto year = trailingYearAt(s, after, e)) {
            d.year = year;
        } else {
            e = after;
        }
        end = e;
        return d;
    }
    // Month d[, yyyy]
    std::size_t after = 0;
    const auto month = monthAt(s, i, after);
    if (!month) return std::nullopt;
    const std::size_t k = skipSpaces(s, after);
    // A gap or the abbreviation's full stop must separate month and day: "Mar 7" and "Mar.7" pass,
    // "Mar7" does not.
    if (k == after && !(after > i && s[after - 1] == '.')) return std::nullopt;
    std::size_t e = 0;
    const auto day = dayOfMonthAt(s, k, e);
    if (!day) return std::nullopt;
    Day d{std::nullopt, *month, *day};
    std::size_t y = 0;
    if (const auto year = trailingYearAt(s, e, y)) {
        d.year = year;
        e = y;
    }
    end = e;
    return d;
}

// A position where a date may start: the text's start or after a character that is no letter or digit
// and no part of a number.
bool startsToken(std::string_view s, std::size_t i) {
    if (i == 0) return true;
    const char c = s[i - 1];
    if (base::isAsciiAlnum(c)) return false;
    // Keeps the scan from restarting inside a refused number: in "1,234.56" neither 234 nor 56 may
    // start a date.
    if ((c == '.' || c == ',' || c == '/' || c == ':' || c == '-') && i >= 2 &&
        base::isAsciiDigit(s[i - 2])) {
        return false;
    }
    return true;
}

// The moment of the fields in the shared current calendar; none when they name no real day or time.
std::optional<base::Date> moment(const base::DateComponents& fields) {
    const base::Calendar& calendar = sharedCurrentCalendar();
    const auto date = calendar.dateFromComponents(fields);
    if (!date) return std::nullopt;
    const base::DateComponents back = calendar.components(*date);
    // Reading the fields back catches a day the calendar rolled over: if 2/30 came out as a day in
    // March, the month differs and the answer is none. The hour and minute are not compared, so a
    // time shifted within the same day still counts.
    if (back.year != fields.year || back.month != fields.month || back.day != fields.day) return std::nullopt;
    return date;
}

}  // namespace

std::optional<base::Date> ZKPDateDetector::firstDate(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!base::isAsciiAlnum(c) || !startsToken(text, i)) continue;
        std::size_t end = 0;
        if (base::isAsciiDigit(c)) {
            // Time is tried before day because both can begin with one or two digits; only the
            // colon tells them apart.
            if (const auto time = timeAt(text, i, end)) {
                const base::DateComponents today = sharedCurrentCalendar().components(base::Clock::now());
                if (auto found = moment({.year = today.year,
                                         .month = today.month,
                                         .day = today.day,
                                         .hour = time->hour,
                                         .minute = time->minute})) {
                    return found;
                }
                continue;
            }
        }
        const auto day = dayAt(text, i, end);
        if (!day) continue;
        // The day of the month has no such check here; moment refuses one that the month does not
        // have.
        if (day->month < 1 || day->month > 12) continue;
        std::int64_t year = 0;
        if (day->year) {
            year = *day->year;
        } else {
            // The current year is taken even when that puts the day in the past or the future.
            year = *sharedCurrentCalendar().components(base::Clock::now()).year;
        }
        Time time{12, 0};
        std::size_t t = skipSpaces(text, end);
        if (t < text.size() && text[t] == 'T') ++t;
        // Steps over "at " so that "March 7 at 3:30 pm" reaches its time.
        if (t + 2 < text.size() && base::toAsciiLower(text[t]) == 'a' &&
            base::toAsciiLower(text[t + 1]) == 't' && text[t + 2] == ' ') {
            t = skipSpaces(text, t + 2);
        }
        std::size_t timeEnd = 0;
        // Something must have been skipped after the day before a time is read. If that reading
        // fails, noon stays: "March 7 25:00" gives March 7 at 12:00.
        if (t > end) {
            if (const auto given = timeAt(text, t, timeEnd)) time = *given;
        }
        // A day that does not exist only ends this candidate: "2/30 3/7" goes on to find March 7.
        if (auto found = moment({.year = year,
                                 .month = day->month,
                                 .day = day->day,
                                 .hour = time.hour,
                                 .minute = time.minute})) {
            return found;
        }
    }
    return std::nullopt;
}
