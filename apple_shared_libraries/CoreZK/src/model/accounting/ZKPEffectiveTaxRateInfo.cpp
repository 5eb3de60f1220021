/*
 * Registers the dated tax rate value with the runtime and gives it copying, keyed coding and a log
 * text. Each of the three fields is optional, and an unset one is written as an empty value and
 * read back as unset. The coder keys are the same names as the runtime properties.
 */
#include "model/accounting/ZKPEffectiveTaxRateInfo.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"

const base::Class& ZKPEffectiveTaxRateInfo::runtimeClass = base::ClassBuilder<ZKPEffectiveTaxRateInfo>::lazy(
    "ZKPEffectiveTaxRateInfo", [](base::ClassBuilder<ZKPEffectiveTaxRateInfo>& c) {
        c.property("rateValue", &ZKPEffectiveTaxRateInfo::rateValue_)
            .property("effectiveDate", &ZKPEffectiveTaxRateInfo::effectiveDate_)
            .property("endDate", &ZKPEffectiveTaxRateInfo::endDate_)
            .protocol("Copying")
            .protocol("Coding");
    });

namespace {

base::Value dateValue(const std::optional<base::Date>& d) { return d ? base::Value(*d) : base::Value(); }

}  // namespace

// The fields are held by value, so later changes to the copy leave the original alone.
std::shared_ptr<base::Object> ZKPEffectiveTaxRateInfo::copy() const {
    return std::make_shared<ZKPEffectiveTaxRateInfo>(rateValue_, effectiveDate_, endDate_);
}

void ZKPEffectiveTaxRateInfo::encodeWithCoder(base::Coder& coder) const {
    coder.encodeObject(rateValue_ ? base::Value(*rateValue_) : base::Value(), "rateValue");
    coder.encodeObject(dateValue(effectiveDate_), "effectiveDate");
    coder.encodeObject(dateValue(endDate_), "endDate");
}

bool ZKPEffectiveTaxRateInfo::initWithCoder(base::Coder& coder) {
    // A value that is missing or not a decimal leaves the rate unset rather than 0.
    const base::Value rate = coder.decodeObjectOfClass(base::Class::kDecimalNumber, "rateValue");
    rateValue_ = rate.asDecimal() ? std::optional<base::Decimal>(*rate.asDecimal()) : std::nullopt;
    effectiveDate_ = coder.decodeObjectOfClass(base::Class::kDate, "effectiveDate").asDate();
    endDate_ = coder.decodeObjectOfClass(base::Class::kDate, "endDate").asDate();
    // The fields are already overwritten when this returns false, so the caller must then discard
    // the object.
    return !coder.error();
}

std::string ZKPEffectiveTaxRateInfo::description() const {
    return base::format("#%@: [rateValue=%@; effectiveDate=%@; endDate=%@]", className(),
                        rateValue_ ? base::Value(*rateValue_) : base::Value(), dateValue(effectiveDate_),
                        dateValue(endDate_));
}
