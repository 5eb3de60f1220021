/*
 * Builds a last-updated line by setting the caller's formatter up for an absolute or a relative
 * date.
 */
#include "sidelook/SidelookText.h"

#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/Format.h"

namespace sidelook {

std::string lastUpdatedText(base::DateFormatter& formatter, base::Date date, const std::string& fixedFormat,
                            const std::string& recentFormat) {
    // Exactly 172800 seconds still counts as recent, and so does a date in the future, whose age
    // is negative.
    if (base::Clock::now().timeIntervalSince1970() - date.timeIntervalSince1970() > kLastUpdatedRelativeLimit) {
        formatter.setDoesRelativeDateFormatting(false);
        formatter.setDateFormat(fixedFormat);
        return formatter.stringFromDate(date);
    }
    formatter.setTimeStyle(base::DateFormatter::Style::None);
    formatter.setDateStyle(base::DateFormatter::Style::Short);
    formatter.setDoesRelativeDateFormatting(true);
    std::string text = base::format(localized(recentFormat, ""), formatter.stringFromDate(date));
    // The same formatter now gives the time alone, so the date text has to be finished before this
    // switch.
    formatter.setDateStyle(base::DateFormatter::Style::None);
    formatter.setTimeStyle(base::DateFormatter::Style::Short);
    return text + base::format(localized(" at %@", ""), formatter.stringFromDate(date));
}

}  // namespace sidelook
