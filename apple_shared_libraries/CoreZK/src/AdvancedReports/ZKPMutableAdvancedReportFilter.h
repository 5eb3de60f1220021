#pragma once

#include "AdvancedReports/ZKPAdvancedReportFilter.h"

// The filter the reports are given; the family filters derive from it.
class ZKPMutableAdvancedReportFilter : public ZKPAdvancedReportFilter {
public:
    ZKPMutableAdvancedReportFilter() = default;
    std::string className() const override { return "ZKPMutableAdvancedReportFilter"; }

    using ZKPAdvancedReportFilter::setEndDateInclusive;
    using ZKPAdvancedReportFilter::setSearchTerm;
    using ZKPAdvancedReportFilter::setStartDateInclusive;

    // "term : " and the term without dates, else "date: <start>-<end> term : <term>", the days written in
    // the current locale's short date style from their UTC day.
    std::string description() const override;
    // The day before `date` becomes the last day covered.
    void setEndDateExclusive(base::Date date);
    // The day after the last day covered.
    std::optional<base::Date> exclusiveEndDate() const;

protected:
    std::shared_ptr<ZKPAdvancedReportFilter> newInstance() const override;
};
