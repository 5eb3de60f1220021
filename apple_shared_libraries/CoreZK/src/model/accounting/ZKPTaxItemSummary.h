#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Copying.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "base/Value.h"
#include "model/accounting/ZKPSalesTax.h"

// The result of a transaction's tax calculation for one tax rate: the net amount it applies to, the
// percent in force, the tax amount, whether the user typed that amount and by how much it differs from the
// computed one. Transactions key them by the rate's id; lines hold one per usage of their tax code.
class ZKPTaxItemSummary : public base::Object, public base::Coding, public base::Copying {
public:
    using OptionalDecimal = std::optional<base::Decimal>;

    ZKPTaxItemSummary() = default;

    // A summary of the rate with the net subtotal, tax amount and percent; the displayed subtotal is 0 and
    // the amount is not custom; no tax delta and no absolute subtotal.
    static std::shared_ptr<ZKPTaxItemSummary> summaryWithTaxItem(std::shared_ptr<ZKPSalesTax> taxItem,
                                                                 OptionalDecimal taxableNetSubtotal,
                                                                 OptionalDecimal taxAmount, OptionalDecimal taxRate);
    // Makes this summary what summaryWithTaxItem makes of the same values.
    void resetWithTaxItem(std::shared_ptr<ZKPSalesTax> taxItem, OptionalDecimal taxableNetSubtotal,
                          OptionalDecimal taxAmount, OptionalDecimal taxRate);

    bool isCustomAmount() const { return isCustomAmount_; }
    void setIsCustomAmount(bool v) { isCustomAmount_ = v; }
    const std::shared_ptr<ZKPSalesTax>& taxItem() const { return taxItem_; }
    void setTaxItem(std::shared_ptr<ZKPSalesTax> v) { taxItem_ = std::move(v); }
    const OptionalDecimal& taxableNetSubtotal() const { return taxableNetSubtotal_; }
    void setTaxableNetSubtotal(OptionalDecimal v) { taxableNetSubtotal_ = std::move(v); }
    const OptionalDecimal& displayedTaxableNetSubtotal() const { return displayedTaxableNetSubtotal_; }
    void setDisplayedTaxableNetSubtotal(OptionalDecimal v) { displayedTaxableNetSubtotal_ = std::move(v); }
    const OptionalDecimal& taxPercent() const { return taxPercent_; }
    void setTaxPercent(OptionalDecimal v) { taxPercent_ = std::move(v); }
    const OptionalDecimal& taxAmount() const { return taxAmount_; }
    void setTaxAmount(OptionalDecimal v) { taxAmount_ = std::move(v); }
    const OptionalDecimal& taxDelta() const { return taxDelta_; }
    void setTaxDelta(OptionalDecimal v) { taxDelta_ = std::move(v); }
    const OptionalDecimal& absoluteTaxableNetSubtotal() const { return absoluteTaxableNetSubtotal_; }
    void setAbsoluteTaxableNetSubtotal(OptionalDecimal v) { absoluteTaxableNetSubtotal_ = std::move(v); }

    // One V3 tax line, written step by step: "DetailType", the rate's id, "PercentBased", the rate's own
    // percent (not taxPercent), "Amount", the displayed subtotal as "NetAmountTaxable" and, only while the
    // configured informant allows tax deltas, "TaxDelta". A step without value leaves its member out but
    // still makes the objects around it.
    void toV3Map(base::Dictionary& body) const;
    base::Dictionary toV3Dictionary() const;

    // A copy of the rate and the same subtotals, percent, amount and custom flag; the tax delta and the
    // absolute subtotal are not carried.
    std::shared_ptr<base::Object> copy() const override;
    // The rate, the three subtotals and the amount, and the custom flag; not the percent nor the delta.
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;
    std::string debugDescription() const;

    static const base::Class& runtimeClass;

private:
    std::string describe(bool debug) const;

    bool isCustomAmount_ = false;
    std::shared_ptr<ZKPSalesTax> taxItem_;
    OptionalDecimal taxableNetSubtotal_;
    OptionalDecimal displayedTaxableNetSubtotal_;
    OptionalDecimal taxPercent_;
    OptionalDecimal taxAmount_;
    OptionalDecimal taxDelta_;
    OptionalDecimal absoluteTaxableNetSubtotal_;
};
