#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Object.h"
#include "base/Value.h"

// One value column of a stored financial report, with the period it covers (held days).
class ZKPFinancialReportColumn : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    ZKPFinancialReportColumn() = default;

    const OptionalString& title() const { return title_; }
    void setTitle(OptionalString title) { title_ = std::move(title); }
    const OptionalString& type() const { return type_; }
    void setType(OptionalString type) { type_ = std::move(type); }
    const std::optional<base::Date>& startDate() const { return startDate_; }
    void setStartDate(std::optional<base::Date> day) { startDate_ = day; }
    const std::optional<base::Date>& endDate() const { return endDate_; }
    void setEndDate(std::optional<base::Date> day) { endDate_ = day; }

    // A column of the report JSON: "ColTitle", "ColType" and the "StartDate" and "EndDate" of "MetaData".
    static std::shared_ptr<ZKPFinancialReportColumn> columnWithJSON(const base::Dictionary& column);

    static const base::Class& runtimeClass;

private:
    OptionalString title_;
    OptionalString type_;
    std::optional<base::Date> startDate_;
    std::optional<base::Date> endDate_;
};
