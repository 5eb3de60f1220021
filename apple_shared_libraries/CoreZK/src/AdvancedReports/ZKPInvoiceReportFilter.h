#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "AdvancedReports/ZKPSalesTransactionReportFilter.h"
#include "base/Date.h"

// The invoices report's filter: the base filter, a due-date range and "open invoices only". The due
// dates are days (12:00 UTC of the day), compared, moved and written by their UTC day like the base
// filter's dates. Thread-safe.
class ZKPInvoiceReportFilter : public ZKPSalesTransactionReportFilter {
public:
    ZKPInvoiceReportFilter() = default;
    std::string className() const override { return "ZKPInvoiceReportFilter"; }

    bool includeOnlyOpenInvoices() const;
    void setIncludeOnlyOpenInvoices(bool only);
    std::optional<base::Date> dueStartDateInclusive() const;
    void setDueStartDateInclusive(std::optional<base::Date> date);
    std::optional<base::Date> dueEndDateInclusive() const;
    void setDueEndDateInclusive(std::optional<base::Date> date);

    // The due range of a due-date type around today (12:00 UTC of the local day, taken now), moved in
    // whole UTC days: 0 none; 1 today-31 .. today-1; 2 today-62 .. today-32; 3 the distant past ..
    // today-63; 4 today .. today+7; 5 today+8 .. today+30; 6 and above today+31 .. the distant future.
    void setDueDateWithType(std::uint64_t type);
    // The due-date type of a section type of the overdue-and-open list: 1→1, 2→2, 3→3, 6→4, 7→5, 8→6,
    // anything else 0.
    static std::uint64_t dueDateTypeFromReportSectionType(std::uint64_t sectionType);

    // The same flag, the base comparison, and each due date missing on both sides or on the same day.
    bool isEqual(const base::Object& other) const override;
    // The base description, " due <start>-<end>" when a due date is set, " (OPEN ONLY)" with the flag.
    std::string description() const override;

protected:
    std::shared_ptr<ZKPAdvancedReportFilter> newInstance() const override;
    std::shared_ptr<ZKPAdvancedReportFilter> internalCopyWithZone(
        std::shared_ptr<ZKPAdvancedReportFilter> instance) const override;

private:
    mutable base::Mutex invoiceMutex_;
    bool includeOnlyOpenInvoices_ = false;
    std::optional<base::Date> dueStartDateInclusive_;
    std::optional<base::Date> dueEndDateInclusive_;
};
