/*
 * Holds the figures of one tax rate on a transaction and turns them into three other forms: a V3
 * tax line, an archive and a log text. Both ways of filling a summary from values run through
 * resetWithTaxItem, so a reused object ends up like a new one. The copy and the three forms carry
 * different subsets of the fields, so a new field has to be weighed for each of them separately.
 */
#include "model/accounting/ZKPTaxItemSummary.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPEnablingInformant.h"
#include "model/accounting/ZKPV3TransactionConstants.h"

const base::Class& ZKPTaxItemSummary::runtimeClass = base::ClassBuilder<ZKPTaxItemSummary>::lazy(
    "ZKPTaxItemSummary", [](base::ClassBuilder<ZKPTaxItemSummary>& c) {
        c.property("isCustomAmount", &ZKPTaxItemSummary::isCustomAmount_)
            .property("taxItem", &ZKPTaxItemSummary::taxItem_)
            .property("taxableNetSubtotal", &ZKPTaxItemSummary::taxableNetSubtotal_)
            .property("displayedTaxableNetSubtotal", &ZKPTaxItemSummary::displayedTaxableNetSubtotal_)
            .property("taxPercent", &ZKPTaxItemSummary::taxPercent_)
            .property("taxAmount", &ZKPTaxItemSummary::taxAmount_)
            .property("taxDelta", &ZKPTaxItemSummary::taxDelta_)
            .property("absoluteTaxableNetSubtotal", &ZKPTaxItemSummary::absoluteTaxableNetSubtotal_)
            .protocol("Copying")
            .protocol("Coding");
    });

std::shared_ptr<ZKPTaxItemSummary> ZKPTaxItemSummary::summaryWithTaxItem(std::shared_ptr<ZKPSalesTax> taxItem,
                                                                         OptionalDecimal taxableNetSubtotal,
                                                                         OptionalDecimal taxAmount,
                                                                         OptionalDecimal taxRate) {
    // Starts from a default object and leaves the values to resetWithTaxItem, so the two cannot
    // drift apart.
    auto made = std::make_shared<ZKPTaxItemSummary>();
    made->resetWithTaxItem(std::move(taxItem), std::move(taxableNetSubtotal), std::move(taxAmount),
                           std::move(taxRate));
    return made;
}

void ZKPTaxItemSummary::resetWithTaxItem(std::shared_ptr<ZKPSalesTax> taxItem,
                                         OptionalDecimal taxableNetSubtotal, OptionalDecimal taxAmount,
                                         OptionalDecimal taxRate) {
    // All eight fields are assigned, also those without a parameter; one left out here would keep
    // its value from the previous calculation when a summary is reused.
    isCustomAmount_ = false;
    taxItem_ = std::move(taxItem);
    taxableNetSubtotal_ = std::move(taxableNetSubtotal);
    // A present zero, unlike the two fields emptied below: toV3Map writes a net taxable amount of
    // 0 until a caller sets another, instead of leaving the member out.
    displayedTaxableNetSubtotal_ = base::Decimal();
    taxPercent_ = std::move(taxRate);
    taxAmount_ = std::move(taxAmount);
    taxDelta_.reset();
    absoluteTaxableNetSubtotal_.reset();
}

void ZKPTaxItemSummary::toV3Map(base::Dictionary& body) const {
    setJSONValue(body, base::Value(ZKP_V3_TAX_LINE_DETAIL), ZKP_V3_DETAIL_TYPE);
    // Without a rate the reference and the percent are absent, but the line still gets its type,
    // the percent-based flag and the amounts that are present.
    setJSONValue(body, taxItem_ ? zkpBodyValue(taxItem_->internalId()) : std::nullopt,
                 ZKP_V3_TAX_LINE_DETAIL_TAX_RATE_REF);
    setJSONValue(body, base::Value(true), ZKP_V3_TAX_LINE_DETAIL_PERCENT_BASED);
    setJSONValue(body, taxItem_ ? zkpBodyValue(taxItem_->taxRate()) : std::nullopt, ZKP_V3_TAX_LINE_DETAIL_TAX_PERCENT);
    setJSONValue(body, zkpBodyValue(taxAmount_), ZKP_V3_AMOUNT);
    setJSONValue(body, zkpBodyValue(displayedTaxableNetSubtotal_), ZKP_V3_TAX_LINE_DETAIL_NET_TAXABLE_AMOUNT);
    // Asked on every call, so a changed setting shows in the next body.
    if (ZKPEnablingInformant::configured()->isTaxDeltaEnabled())
        setJSONValue(body, zkpBodyValue(taxDelta_), ZKP_V3_TAX_LINE_DETAIL_TAX_DELTA);
}

base::Dictionary ZKPTaxItemSummary::toV3Dictionary() const {
    base::Dictionary body;
    toV3Map(body);
    return body;
}

std::shared_ptr<base::Object> ZKPTaxItemSummary::copy() const {
    auto made = std::make_shared<ZKPTaxItemSummary>();
    // The rate is copied as well, so editing it on the copy leaves this summary alone. The static
    // cast relies on the rate's copy() returning a ZKPSalesTax.
    made->taxItem_ = taxItem_ ? std::static_pointer_cast<ZKPSalesTax>(taxItem_->copy()) : nullptr;
    made->taxableNetSubtotal_ = taxableNetSubtotal_;
    made->displayedTaxableNetSubtotal_ = displayedTaxableNetSubtotal_;
    // Restoring stored taxes on a transaction reads the amount, the displayed subtotal and the
    // percent back from such a copy, so these three must stay in it.
    made->taxAmount_ = taxAmount_;
    made->isCustomAmount_ = isCustomAmount_;
    made->taxPercent_ = taxPercent_;
    return made;
}

void ZKPTaxItemSummary::encodeWithCoder(base::Coder& coder) const {
    // The keys must match those in initWithCoder exactly; a missing rate is written as an empty
    // value.
    coder.encodeObject(taxItem_ ? base::Value(taxItem_) : base::Value(), "taxItem");
    coder.encodeObject(zkpOptionalValue(taxableNetSubtotal_), "taxableNetSubtotal");
    coder.encodeObject(zkpOptionalValue(displayedTaxableNetSubtotal_), "displayedTaxableNetSubtotal");
    coder.encodeObject(zkpOptionalValue(taxAmount_), "taxAmount");
    coder.encodeObject(zkpOptionalValue(absoluteTaxableNetSubtotal_), "absoluteTaxableNetSubtotal");
    coder.encodeBool(isCustomAmount_, "isCustomAmount");
}

bool ZKPTaxItemSummary::initWithCoder(base::Coder& coder) {
    // Sets the six archived fields only. The percent and the delta keep what the object held
    // before, which is nothing for a new one.
    taxItem_ = coder.decodeObjectOfClass<ZKPSalesTax>("taxItem");
    taxableNetSubtotal_ = zkpDecodeDecimal(coder, "taxableNetSubtotal");
    displayedTaxableNetSubtotal_ = zkpDecodeDecimal(coder, "displayedTaxableNetSubtotal");
    taxAmount_ = zkpDecodeDecimal(coder, "taxAmount");
    absoluteTaxableNetSubtotal_ = zkpDecodeDecimal(coder, "absoluteTaxableNetSubtotal");
    isCustomAmount_ = coder.decodeBoolForKey("isCustomAmount");
    // Errors are looked at once, after all reads, so on false some fields may already be filled.
    return !coder.error();
}

std::string ZKPTaxItemSummary::describe(bool debug) const {
    // The debug flag only selects which text of the rate is used; the summary's own fields print
    // the same either way.
    const std::string rate =
        taxItem_ ? (debug ? taxItem_->debugDescription() : taxItem_->description()) : std::string("(null)");
    return base::format("#ZKPTaxItemSummary: [taxItem=%@; taxableNetSubtotal=%@; displayedTaxableNetSubtotal=%@; "
                        "taxPercent=%@; taxAmount=%@; isCustomAmount=%@; taxDelta=%@]",
                        rate, zkpOptionalValue(taxableNetSubtotal_), zkpOptionalValue(displayedTaxableNetSubtotal_),
                        zkpOptionalValue(taxPercent_), zkpOptionalValue(taxAmount_), zkpYesNo(isCustomAmount_),
                        zkpOptionalValue(taxDelta_));
}

std::string ZKPTaxItemSummary::description() const { return describe(false); }

std::string ZKPTaxItemSummary::debugDescription() const { return describe(true); }
