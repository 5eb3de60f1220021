#pragma once

#include <memory>

#include "model/accounting/ZKPTaxSchemeProtocol.h"

// The scheme with empty defaults: the two calculations do nothing and the three functions answer none.
// The global scheme builds on it.
class ZKPUTMScheme : public ZKPTaxSchemeProtocol {
public:
    void calculateForTransaction(ZKPTaxableTransaction&) const override {}
    OptionalDecimal amountForLineItem(const ZKPTransactionLineItem&, const ZKPTransaction::LineList&) const override {
        return std::nullopt;
    }
    void calculateForLineItem(ZKPTransactionLineItem&, ZKPLineChangeType, const std::shared_ptr<ZKPTransaction>&,
                              std::int64_t) const override {}
    OptionalDecimal grossRateFromGrossAmount(const OptionalDecimal&, const OptionalDecimal&, const OptionalDecimal&,
                                             bool) const override {
        return std::nullopt;
    }
    OptionalDecimal balanceFromTotalAmount(const OptionalDecimal&, const OptionalDecimal&,
                                           const OptionalDecimal&) const override {
        return std::nullopt;
    }

    static std::shared_ptr<ZKPUTMScheme> sharedInstance();

    static const base::Class& runtimeClass;
};
