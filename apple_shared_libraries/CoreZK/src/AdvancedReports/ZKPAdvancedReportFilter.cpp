/*
 * Holds a report's date range and search text behind one mutex, and compares and copies them. Each
 * accessor takes the lock for a single field and returns a copy; comparison and copying go through
 * these accessors, so no method ever holds the locks of two filters at once.
 */
#include "AdvancedReports/ZKPAdvancedReportFilter.h"

#include <mutex>

#include "base/Strings.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"

namespace {
struct Fields {
    std::optional<base::Date> start;
    std::optional<base::Date> end;
    std::optional<std::string> term;
};

// Two missing dates match, a missing and a present one do not. Present ones are reduced to noon of
// their UTC day first, so 03:00 and 22:00 UTC of one day are equal.
bool sameDay(const std::optional<base::Date>& a, const std::optional<base::Date>& b) {
    if (!a || !b) return !a && !b;
    return sameDayNoonUTCWithUTC(*a) == sameDayNoonUTCWithUTC(*b);
}
}  // namespace

std::optional<base::Date> ZKPAdvancedReportFilter::startDateInclusive() const {
    std::lock_guard lock(mutex_);
    return startDateInclusive_;
}

std::optional<base::Date> ZKPAdvancedReportFilter::endDateInclusive() const {
    std::lock_guard lock(mutex_);
    return endDateInclusive_;
}

std::optional<std::string> ZKPAdvancedReportFilter::searchTerm() const {
    std::lock_guard lock(mutex_);
    return searchTerm_;
}

void ZKPAdvancedReportFilter::setStartDateInclusive(std::optional<base::Date> date) {
    std::lock_guard lock(mutex_);
    startDateInclusive_ = date;
}

void ZKPAdvancedReportFilter::setEndDateInclusive(std::optional<base::Date> date) {
    std::lock_guard lock(mutex_);
    endDateInclusive_ = date;
}

void ZKPAdvancedReportFilter::setSearchTerm(std::optional<std::string> term) {
    std::lock_guard lock(mutex_);
    searchTerm_ = std::move(term);
}

bool ZKPAdvancedReportFilter::isEqual(const base::Object& object) const {
    if (this == &object) return true;
    auto other = dynamic_cast<const ZKPAdvancedReportFilter*>(&object);
    if (!other) return false;
    const Fields mine{startDateInclusive(), endDateInclusive(), searchTerm()};
    const Fields theirs{other->startDateInclusive(), other->endDateInclusive(), other->searchTerm()};
    // Terms are compared untrimmed here: a missing term equals "", but "abc" and "abc " differ.
    return mine.term.value_or("") == theirs.term.value_or("") && sameDay(mine.start, theirs.start) &&
           sameDay(mine.end, theirs.end);
}

bool ZKPAdvancedReportFilter::filterHasSameSearchTerm(const ZKPAdvancedReportFilter& other) const {
    const auto mine = searchTerm();
    const auto theirs = other.searchTerm();
    // Unlike in isEqual, a missing term does not match an empty one, while "abc" and "abc " do
    // match.
    if (!mine || !theirs) return !mine && !theirs;
    return base::trimWhiteSpace(*mine) == base::trimWhiteSpace(*theirs);
}

std::shared_ptr<ZKPAdvancedReportFilter> ZKPAdvancedReportFilter::newInstance() const {
    return std::shared_ptr<ZKPAdvancedReportFilter>(new ZKPAdvancedReportFilter());
}

std::shared_ptr<ZKPAdvancedReportFilter> ZKPAdvancedReportFilter::internalCopyWithZone(
    std::shared_ptr<ZKPAdvancedReportFilter> instance) const {
    instance->setStartDateInclusive(startDateInclusive());
    instance->setEndDateInclusive(endDateInclusive());
    instance->setSearchTerm(searchTerm());
    return instance;
}

std::shared_ptr<ZKPAdvancedReportFilter> ZKPAdvancedReportFilter::copyFilter() const {
    // Both calls are virtual, so copying through a base pointer gives the family's class with its
    // own fields, provided the family overrides both.
    return internalCopyWithZone(newInstance());
}

std::shared_ptr<base::Object> ZKPAdvancedReportFilter::copy() const { return copyFilter(); }

std::shared_ptr<base::Object> ZKPAdvancedReportFilter::mutableCopy() const { return copyFilter(); }
