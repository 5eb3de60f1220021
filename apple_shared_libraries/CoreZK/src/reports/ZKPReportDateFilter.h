#pragma once

#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Object.h"

// The transaction-date window of a classic report: each bound optional (none: no bound on that side),
// both inclusive.
class ZKPReportDateFilter : public base::Object {
public:
    ZKPReportDateFilter() = default;
    ZKPReportDateFilter(std::optional<base::Date> fromDate, std::optional<base::Date> toDate)
        : fromDate_(fromDate), toDate_(toDate) {}

    std::string className() const override { return "ZKPReportDateFilter"; }
    static const base::Class& runtimeClass;

    const std::optional<base::Date>& fromDate() const { return fromDate_; }
    void setFromDate(std::optional<base::Date> date) { fromDate_ = date; }
    const std::optional<base::Date>& toDate() const { return toDate_; }
    void setToDate(std::optional<base::Date> date) { toDate_ = date; }

private:
    std::optional<base::Date> fromDate_;
    std::optional<base::Date> toDate_;
};
