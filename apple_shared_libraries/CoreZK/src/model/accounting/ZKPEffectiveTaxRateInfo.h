/*
 * Holds a rate and its two dates as plain optional values with no checks between them: the setters
 * accept an end date before the effective date, or no date at all. Instances are mutable, and
 * copy() gives one that can be changed on its own.
 */
#pragma once

#include <memory>
#include <optional>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Copying.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Object.h"

// One dated value of a tax rate: the percent in force from its effective day. The end day is carried only.
class ZKPEffectiveTaxRateInfo : public base::Object, public base::Coding, public base::Copying {
public:
    ZKPEffectiveTaxRateInfo() = default;
    // The end date may be left out, which stores it as unset.
    ZKPEffectiveTaxRateInfo(std::optional<base::Decimal> rateValue, std::optional<base::Date> effectiveDate,
                            std::optional<base::Date> endDate = std::nullopt)
        : rateValue_(std::move(rateValue)), effectiveDate_(effectiveDate), endDate_(endDate) {}

    const std::optional<base::Decimal>& rateValue() const { return rateValue_; }
    void setRateValue(std::optional<base::Decimal> v) { rateValue_ = std::move(v); }
    const std::optional<base::Date>& effectiveDate() const { return effectiveDate_; }
    void setEffectiveDate(std::optional<base::Date> v) { effectiveDate_ = v; }
    const std::optional<base::Date>& endDate() const { return endDate_; }
    void setEndDate(std::optional<base::Date> v) { endDate_ = v; }

    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    // Unset differs from a rate of 0, which is a real value and is encoded as such.
    std::optional<base::Decimal> rateValue_;
    std::optional<base::Date> effectiveDate_;
    std::optional<base::Date> endDate_;
};
