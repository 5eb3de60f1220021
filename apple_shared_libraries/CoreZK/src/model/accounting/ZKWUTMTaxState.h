#pragma once

#include <cstdint>
#include <optional>

#include "base/Decimal.h"

class ZKPTaxableTransaction;

// The transaction's state that the per-line tax stage of the global scheme decides by, read once at the
// start of the stage, and the decisions themselves. Editing amounts that include tax means the lines were
// converted from their gross amounts: their summaries hold the bases and taxes found inside the gross.
struct ZKWUTMTaxState {
    bool loading = false;
    bool vexo = false;
    // The transaction's amounts include tax.
    bool includesTax = false;
    bool copying = false;
    std::optional<base::Decimal> discount;

    static ZKWUTMTaxState of(const ZKPTaxableTransaction& transaction);

    // An absent discount reads as 0.
    bool discountReadsZero() const { return !discount || discount->isZero(); }
    // A discount of exactly 0; an absent one counts as given.
    bool discountIsZero() const { return discount && discount->isZero(); }
    // Not loading and amounts that include tax: the lines carry what the gross-to-net conversion found.
    bool convertedFromGross() const { return !loading && includesTax; }

    // A line summary keeps the base the conversion found instead of the discounted net.
    bool lineSummaryKeepsConvertedBase() const {
        return convertedFromGross() && !vexo && discountReadsZero();
    }
    // A line's tax of a rate is the rounded tax the conversion found, instead of the tax of its base.
    bool lineTaxIsConverted(bool lineUsesCustomAmounts) const {
        return convertedFromGross() && !vexo && !lineUsesCustomAmounts;
    }
    // A rate summary adds the rounded tax the conversion found, instead of the tax of the discounted net.
    bool summaryTaxIsConverted() const { return convertedFromGross() && discountIsZero(); }
    // With the services platform a converted line's tax is made exactly its gross minus its net.
    bool lineTaxMakesGrossMinusNet(bool lineHasSummaries) const {
        return convertedFromGross() && vexo && lineHasSummaries && !copying;
    }
    // The rate summary takes that line's adjustment too where its base is the line's undiscounted amount.
    bool summaryTakesLineAdjustment(bool isShippingCharge) const {
        return discountReadsZero() || isShippingCharge;
    }
    // The gross amount stays as entered (or as stored), else it becomes net plus tax.
    bool keepsRawGrossAmount(bool lineHasRawGrossAmount) const {
        return includesTax && (!loading || lineHasRawGrossAmount);
    }
    // A typed-over rate total keeps the gross amounts the person entered and moves the nets.
    bool overrideKeepsGrossAmount() const { return convertedFromGross(); }
    // The line's gross rate follows its gross amount unless the line is the shipping charge or its own
    // amounts include tax (then the gross rate is what was entered).
    static bool derivesGrossRate(bool isShippingCharge, std::int64_t lineAmountTaxInclusionType);
};
