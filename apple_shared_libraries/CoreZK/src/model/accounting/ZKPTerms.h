#pragma once

#include <cstdint>
#include <optional>

#include "base/Date.h"
#include "base/Decimal.h"
#include "model/accounting/ZKPListEntity.h"

// Payment terms: standard terms are due a number of days after the transaction day (`dueDays`);
// date-driven terms (`dayOfMonthDue` set and not 0) on a day of the month, a month later when fewer than
// `dueNextMonthDays` days remain. The discount fields are carried only.
class ZKPTerms : public ZKPListEntity {
public:
    ZKPTerms() = default;

    const std::optional<std::int64_t>& dueDays() const { return dueDays_; }
    void setDueDays(std::optional<std::int64_t> v) { dueDays_ = v; }
    const std::optional<std::int64_t>& discountDays() const { return discountDays_; }
    void setDiscountDays(std::optional<std::int64_t> v) { discountDays_ = v; }
    const std::optional<std::int64_t>& dayOfMonthDue() const { return dayOfMonthDue_; }
    void setDayOfMonthDue(std::optional<std::int64_t> v) { dayOfMonthDue_ = v; }
    const std::optional<std::int64_t>& discountDayOfMonth() const { return discountDayOfMonth_; }
    void setDiscountDayOfMonth(std::optional<std::int64_t> v) { discountDayOfMonth_ = v; }
    const std::optional<std::int64_t>& dueNextMonthDays() const { return dueNextMonthDays_; }
    void setDueNextMonthDays(std::optional<std::int64_t> v) { dueNextMonthDays_ = v; }
    const std::optional<base::Decimal>& discountPercent() const { return discountPercent_; }
    void setDiscountPercent(std::optional<base::Decimal> v) { discountPercent_ = std::move(v); }
    // Another name of discountPercent.
    const std::optional<base::Decimal>& dateDiscountPercent() const { return discountPercent_; }
    void setDateDiscountPercent(std::optional<base::Decimal> v) { discountPercent_ = std::move(v); }

    bool isStandard() const { return !dayOfMonthDue_ || *dayOfMonthDue_ == 0; }

    // The due day of a transaction day (a day held at 12:00 UTC), at 12:00 UTC. The steps run in the UTC
    // calendar on the day's UTC date, so that every zone gets the same day: date-driven terms take the due
    // day in the day's month (at most its last day), a month later when it lies before the day, and one more
    // month when fewer than dueNextMonthDays whole days (counted from the day's noon to the candidate's
    // midnight, truncated toward zero) remain; month steps end on the last day of a shorter month.
    // Standard terms add dueDays days. (In a local calendar the day's noon UTC falls on the next local day
    // from UTC+12 on; the UTC calendar keeps the held day.)
    base::Date dueDateFromDate(base::Date day) const;

    // The built-in names shown from the default table (exact match); any other name unchanged.
    OptionalString localizedNameForEntityName(const OptionalString& name) const override;

    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    std::optional<std::int64_t> dueDays_, discountDays_, dayOfMonthDue_, discountDayOfMonth_, dueNextMonthDays_;
    std::optional<base::Decimal> discountPercent_;
};
