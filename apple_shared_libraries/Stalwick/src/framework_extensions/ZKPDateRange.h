#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Object.h"

// A range of moments from the start of one day to the end of another, with preset ranges that end at the
// end of today. Not synchronised.
class ZKPDateRange : public base::Object {
public:
    ZKPDateRange() = default;

    // From startOfDay of the first date to endOfDay of the second.
    static std::shared_ptr<ZKPDateRange> dateRangeWithStartDate(base::Date startDate, base::Date endDate,
                                                                bool enabledRange = false);
    // From the start of yesterday, of seven days back, or of the same day one month, three months or one
    // year back, to the end of today.
    static std::shared_ptr<ZKPDateRange> oneDayDateRange();
    static std::shared_ptr<ZKPDateRange> oneWeekDateRange();
    static std::shared_ptr<ZKPDateRange> oneMonthDateRange();
    static std::shared_ptr<ZKPDateRange> threeMonthDateRange();
    static std::shared_ptr<ZKPDateRange> oneYearDateRange();
    // 1 one day, 2 one week, 3 one month, 4 three months, 5 one year; null for any other filter.
    static std::shared_ptr<ZKPDateRange> dateRangeForFilter(std::int64_t filter);

    // Both ends included; false without a date.
    bool dateWithinRange(std::optional<base::Date> date) const;

    bool dateRangeEnabled() const { return dateRangeEnabled_; }
    void setDateRangeEnabled(bool enabled) { dateRangeEnabled_ = enabled; }
    base::Date startDate() const { return startDate_; }
    void setStartDate(base::Date date) { startDate_ = date; }
    base::Date endDate() const { return endDate_; }
    void setEndDate(base::Date date) { endDate_ = date; }

    std::string className() const override { return "ZKPDateRange"; }
    // Equal to a range (of this class or a subclass) with the same start and end dates.
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;

private:
    bool dateRangeEnabled_ = false;
    base::Date startDate_;
    base::Date endDate_;
};
