#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "model/accounting/ZKPEffectiveTaxRateInfo.h"
#include "model/accounting/ZKPListEntity.h"
#include "model/accounting/ZKPTaxAgency.h"
#include "model/accounting/ZKPTaxReturnLine.h"

// A tax rate: a fixed percent, or dated values (newest first) one of which applies on a day; the agency
// that collects it and, in the global tax model, its reporting account type, return lines and when it
// applies.
class ZKPSalesTax : public ZKPListEntity {
public:
    ZKPSalesTax() = default;

    const OptionalString& taxRateCode() const { return taxRateCode_; }
    void setTaxRateCode(OptionalString v) { taxRateCode_ = std::move(v); }
    const std::optional<base::Decimal>& taxRate() const { return taxRate_; }
    void setTaxRate(std::optional<base::Decimal> v) { taxRate_ = std::move(v); }
    const std::vector<std::shared_ptr<ZKPEffectiveTaxRateInfo>>& effectiveRatesList() const { return effectiveRatesList_; }
    void setEffectiveRatesList(std::vector<std::shared_ptr<ZKPEffectiveTaxRateInfo>> v) { effectiveRatesList_ = std::move(v); }
    const OptionalString& descriptionText() const { return descriptionText_; }
    void setDescriptionText(OptionalString v) { descriptionText_ = std::move(v); }
    const OptionalString& taxAgencyId() const { return taxAgencyId_; }
    void setTaxAgencyId(OptionalString v) { taxAgencyId_ = std::move(v); }
    const std::shared_ptr<ZKPTaxAgency>& taxAgency() const { return taxAgency_; }
    void setTaxAgency(std::shared_ptr<ZKPTaxAgency> v) { taxAgency_ = std::move(v); }
    std::int64_t specialTaxType() const { return specialTaxType_; }
    void setSpecialTaxType(std::int64_t v) { specialTaxType_ = v; }
    std::int64_t taxRateDisplayType() const { return taxRateDisplayType_; }
    void setTaxRateDisplayType(std::int64_t v) { taxRateDisplayType_ = v; }
    // The override when set, else "%@ (%@%%)" with the name and the fixed rate's plain text (the name
    // alone without a fixed rate).
    std::string displayText() const;
    void setDisplayText(OptionalString v) { displayText_ = std::move(v); }
    std::int64_t accountType() const { return accountType_; }
    void setAccountType(std::int64_t v) { accountType_ = v; }
    const std::shared_ptr<ZKPTaxReturnLine>& taxReturnLine() const { return taxReturnLine_; }
    void setTaxReturnLine(std::shared_ptr<ZKPTaxReturnLine> v) { taxReturnLine_ = std::move(v); }
    const std::shared_ptr<ZKPTaxReturnLine>& netReturnLine() const { return netReturnLine_; }
    void setNetReturnLine(std::shared_ptr<ZKPTaxReturnLine> v) { netReturnLine_ = std::move(v); }
    std::int64_t applicability() const { return applicability_; }
    void setApplicability(std::int64_t v) { applicability_ = v; }
    bool isUserDefined() const { return isUserDefined_; }
    void setIsUserDefined(bool v) { isUserDefined_ = v; }

    // The fixed rate when there is one; otherwise the value of the first dated value (in list order) whose
    // effective day is on or before the day's, 0 when it has no value or none qualifies. Days are compared
    // by their UTC dates, as days are held (a moment after every dated value without a day).
    base::Decimal taxRateForDate(const std::optional<base::Date>& day) const;
    // Clears the tax return line; the net return line stays.
    void resetForAccountTypeChange() { taxReturnLine_.reset(); }

    // The base fields, the rate, description, dated values (a new list of the same values), the two
    // types, the agency id, a copy of the agency and the user-defined flag.
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString taxRateCode_;
    std::optional<base::Decimal> taxRate_;
    std::vector<std::shared_ptr<ZKPEffectiveTaxRateInfo>> effectiveRatesList_;
    OptionalString descriptionText_;
    OptionalString taxAgencyId_;
    std::shared_ptr<ZKPTaxAgency> taxAgency_;
    std::int64_t specialTaxType_ = 0;
    std::int64_t taxRateDisplayType_ = 0;
    OptionalString displayText_;
    std::int64_t accountType_ = 0;
    std::shared_ptr<ZKPTaxReturnLine> taxReturnLine_;
    std::shared_ptr<ZKPTaxReturnLine> netReturnLine_;
    std::int64_t applicability_ = 0;
    bool isUserDefined_ = false;
};
