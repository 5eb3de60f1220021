#pragma once

#include <optional>
#include <string_view>

#include "base/Date.h"

// Reads the first date of a search text, in the shared current calendar. It knows ISO days
// ("2015-03-07"), numeric month/day forms ("3/7", "3/7/15", "3/7/2015"; a first number above 12 is read as
// the day), English month names and their abbreviations before or after the day ("Mar 7", "March 7, 2015",
// "7 March"), and times of day "H:MM" with an optional "am" or "pm". A day without a time is that day at
// 12:00 local time; a time alone is that time today; a day followed by a time is that moment. A bare number
// ("2015", "1,234.56") is never a date, so that amount searches keep narrowing as they grow. It scans the
// text once without allocating and touches the calendar only for a candidate.
class ZKPDateDetector {
public:
    static std::optional<base::Date> firstDate(std::string_view text);
};
