/*
 * Describes a filter as text and converts between the inclusive last day it keeps and an exclusive
 * end date, shifting by one day in UTC.
 */
#include "AdvancedReports/ZKPMutableAdvancedReportFilter.h"

#include "base/DateFormatter.h"
#include "base/Locale.h"
#include "base/TimeZone.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"

namespace {
std::string dayText(const std::optional<base::Date>& day) {
    if (!day) return "(null)";
    base::DateFormatter formatter;
    formatter.setLocale(base::Locale::currentLocale());
    // The day must be read in UTC: midnight UTC on 1 March is still 28 February in New York, so a
    // local zone could print the wrong day.
    formatter.setTimeZone(base::TimeZone::utc());
    formatter.setDateStyle(base::DateFormatter::Style::Short);
    return formatter.stringFromDate(*day);
}
}  // namespace

std::shared_ptr<ZKPAdvancedReportFilter> ZKPMutableAdvancedReportFilter::newInstance() const {
    return std::make_shared<ZKPMutableAdvancedReportFilter>();
}

std::string ZKPMutableAdvancedReportFilter::description() const {
    const auto start = startDateInclusive();
    const auto end = endDateInclusive();
    const auto term = searchTerm().value_or("(null)");
    if (!start && !end) return "term : " + term;
    return "date: " + dayText(start) + "-" + dayText(end) + " term : " + term;
}

// An exclusive end of 1 April is kept as 31 March, and exclusiveEndDate turns that back into 1
// April.
void ZKPMutableAdvancedReportFilter::setEndDateExclusive(base::Date date) {
    setEndDateInclusive(dateByAddingDaysUTC(date, -1));
}

std::optional<base::Date> ZKPMutableAdvancedReportFilter::exclusiveEndDate() const {
    const auto end = endDateInclusive();
    if (!end) return std::nullopt;
    return dateByAddingDaysUTC(*end, 1);
}
