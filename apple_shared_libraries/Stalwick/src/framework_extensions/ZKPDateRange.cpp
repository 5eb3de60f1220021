#include "framework_extensions/ZKPDateRange.h"

#include <functional>

#include "base/Calendar.h"
#include "base/Clock.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"

namespace {

base::Date today() { return startOfDay(base::Clock::now()); }

// Today's day with the month or the year moved back, rolled over by the calendar.
std::shared_ptr<ZKPDateRange> rangeFromMonthsBack(std::int64_t months, std::int64_t years) {
    const base::Calendar& calendar = sharedCurrentCalendar();
    const base::Date now = today();
    const base::DateComponents parts = calendar.components(now);
    base::DateComponents start;
    start.year = *parts.year - years;
    start.month = *parts.month - months;
    start.day = parts.day;
    const base::Date from = calendar.dateFromComponents(start).value_or(now);
    return ZKPDateRange::dateRangeWithStartDate(from, now);
}

}  // namespace

std::shared_ptr<ZKPDateRange> ZKPDateRange::dateRangeWithStartDate(base::Date startDate, base::Date endDate,
                                                                   bool enabledRange) {
    auto range = std::make_shared<ZKPDateRange>();
    range->startDate_ = startOfDay(startDate);
    range->endDate_ = endOfDay(endDate);
    range->dateRangeEnabled_ = enabledRange;
    return range;
}

std::shared_ptr<ZKPDateRange> ZKPDateRange::oneDayDateRange() {
    const base::Date now = today();
    return dateRangeWithStartDate(dateFromPastDays(now, 1), now);
}

std::shared_ptr<ZKPDateRange> ZKPDateRange::oneWeekDateRange() {
    const base::Date now = today();
    return dateRangeWithStartDate(dateFromPastDays(now, 7), now);
}

std::shared_ptr<ZKPDateRange> ZKPDateRange::oneMonthDateRange() { return rangeFromMonthsBack(1, 0); }

std::shared_ptr<ZKPDateRange> ZKPDateRange::threeMonthDateRange() { return rangeFromMonthsBack(3, 0); }

std::shared_ptr<ZKPDateRange> ZKPDateRange::oneYearDateRange() { return rangeFromMonthsBack(0, 1); }

std::shared_ptr<ZKPDateRange> ZKPDateRange::dateRangeForFilter(std::int64_t filter) {
    switch (filter) {
        case 1:
            return oneDayDateRange();
        case 2:
            return oneWeekDateRange();
        case 3:
            return oneMonthDateRange();
        case 4:
            return threeMonthDateRange();
        case 5:
            return oneYearDateRange();
        default:
            return nullptr;
    }
}

bool ZKPDateRange::dateWithinRange(std::optional<base::Date> date) const {
    return date && !(*date < startDate_) && !(*date > endDate_);
}

bool ZKPDateRange::isEqual(const base::Object& other) const {
    const auto* range = dynamic_cast<const ZKPDateRange*>(&other);
    return range && range->startDate_ == startDate_ && range->endDate_ == endDate_;
}

std::size_t ZKPDateRange::hash() const {
    return std::hash<double>{}(startDate_.timeIntervalSince1970()) ^
           (std::hash<double>{}(endDate_.timeIntervalSince1970()) << 1);
}
