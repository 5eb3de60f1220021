/*
 * Holds the due-date range and the open-only flag that the invoice filter adds to its base, and
 * carries them through comparison, description and copying. Every access to the three fields takes
 * invoiceMutex_; the other methods read them through the getters, one lock per read. A section
 * type of the overdue-and-open list becomes a range in two steps, dueDateTypeFromReportSectionType
 * and then setDueDateWithType.
 */
#include "AdvancedReports/ZKPInvoiceReportFilter.h"

#include <mutex>

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "utilities/ZKPFormatterFactory.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPInvoiceReportFilter, ZKPSalesTransactionReportFilter>("ZKPInvoiceReportFilter");

bool sameDay(const std::optional<base::Date>& a, const std::optional<base::Date>& b) {
    // Two missing dates are equal; one missing date differs from any day.
    if (!a || !b) return !a && !b;
    return sameDayNoonUTCWithUTC(*a) == sameDayNoonUTCWithUTC(*b);
}

std::string dayText(const std::optional<base::Date>& day) {
    // Reached when only one bound is set, since description writes both as soon as either exists.
    if (!day) return "(null)";
    return ZKPFormatterFactory::sharedDateFormatterShortUTC()->stringFromDate(*day);
}
}  // namespace

bool ZKPInvoiceReportFilter::includeOnlyOpenInvoices() const {
    std::lock_guard lock(invoiceMutex_);
    return includeOnlyOpenInvoices_;
}

void ZKPInvoiceReportFilter::setIncludeOnlyOpenInvoices(bool only) {
    std::lock_guard lock(invoiceMutex_);
    includeOnlyOpenInvoices_ = only;
}

std::optional<base::Date> ZKPInvoiceReportFilter::dueStartDateInclusive() const {
    std::lock_guard lock(invoiceMutex_);
    return dueStartDateInclusive_;
}

void ZKPInvoiceReportFilter::setDueStartDateInclusive(std::optional<base::Date> date) {
    std::lock_guard lock(invoiceMutex_);
    dueStartDateInclusive_ = date;
}

std::optional<base::Date> ZKPInvoiceReportFilter::dueEndDateInclusive() const {
    std::lock_guard lock(invoiceMutex_);
    return dueEndDateInclusive_;
}

void ZKPInvoiceReportFilter::setDueEndDateInclusive(std::optional<base::Date> date) {
    std::lock_guard lock(invoiceMutex_);
    dueEndDateInclusive_ = date;
}

void ZKPInvoiceReportFilter::setDueDateWithType(std::uint64_t type) {
    // Whole UTC days from today's held day, so that each bound stays a day across a clock change.
    const base::Date today = sameDayNoonUTC(base::Clock::now());
    const auto days = [&](std::int64_t n) { return dateByAddingDaysUTC(today, n); };
    std::optional<base::Date> start, end;
    // The ranges meet without gap or overlap. If today is June 15, type 1 is May 15 to June 14,
    // type 2 April 14 to May 14, type 3 ends on April 13, type 4 is June 15 to 22, type 5 June 23
    // to July 15, and type 6 starts on July 16.
    switch (type) {
        // Both bounds stay empty, so this type clears an earlier range.
        case 0: break;
        case 1: start = days(-31); end = days(-1); break;
        case 2: start = days(-62); end = days(-32); break;
        case 3: start = base::Date::distantPast(); end = days(-63); break;
        case 4: start = today; end = days(7); break;
        case 5: start = days(8); end = days(30); break;
        default: start = days(31); end = base::Date::distantFuture(); break;
    }
    // The dates are worked out before locking, and both bounds are stored under one lock.
    std::lock_guard lock(invoiceMutex_);
    dueStartDateInclusive_ = start;
    dueEndDateInclusive_ = end;
}

std::uint64_t ZKPInvoiceReportFilter::dueDateTypeFromReportSectionType(std::uint64_t sectionType) {
    // The cases follow the type numbers that ZKPInvoiceReportListResultDataSource gives its
    // sections under the overdue-and-open key, so both must change together. Section 6, due within
    // 7 days, gives type 4, which is today to today+7.
    switch (sectionType) {
        case 1: return 1;
        case 2: return 2;
        case 3: return 3;
        case 6: return 4;
        case 7: return 5;
        case 8: return 6;
        default: return 0;
    }
}

bool ZKPInvoiceReportFilter::isEqual(const base::Object& object) const {
    if (this == &object) return true;
    const auto* other = dynamic_cast<const ZKPInvoiceReportFilter*>(&object);
    if (!other) return false;
    // Each getter releases its lock before the next one is taken, so two filters compared with
    // each other on two threads cannot deadlock on invoiceMutex_.
    if (includeOnlyOpenInvoices() != other->includeOnlyOpenInvoices()) return false;
    if (!ZKPSalesTransactionReportFilter::isEqual(object)) return false;
    return sameDay(dueStartDateInclusive(), other->dueStartDateInclusive()) &&
           sameDay(dueEndDateInclusive(), other->dueEndDateInclusive());
}

std::string ZKPInvoiceReportFilter::description() const {
    std::string text = ZKPSalesTransactionReportFilter::description();
    const auto start = dueStartDateInclusive();
    const auto end = dueEndDateInclusive();
    if (start || end) text += " due " + dayText(start) + "-" + dayText(end);
    if (includeOnlyOpenInvoices()) text += " (OPEN ONLY)";
    return text;
}

std::shared_ptr<ZKPAdvancedReportFilter> ZKPInvoiceReportFilter::newInstance() const {
    return std::make_shared<ZKPInvoiceReportFilter>();
}

std::shared_ptr<ZKPAdvancedReportFilter> ZKPInvoiceReportFilter::internalCopyWithZone(
    std::shared_ptr<ZKPAdvancedReportFilter> instance) const {
    auto copy = ZKPSalesTransactionReportFilter::internalCopyWithZone(std::move(instance));
    // The base copies its own fields first; the due dates and the flag are added only when the
    // instance is an invoice filter.
    if (auto filter = std::dynamic_pointer_cast<ZKPInvoiceReportFilter>(copy)) {
        filter->setDueStartDateInclusive(dueStartDateInclusive());
        filter->setDueEndDateInclusive(dueEndDateInclusive());
        filter->setIncludeOnlyOpenInvoices(includeOnlyOpenInvoices());
    }
    return copy;
}
