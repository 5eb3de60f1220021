#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/accounting/ZKPTaxSchemeProtocol.h"
#include "model/accounting/ZKPTransactionLineItem.h"

namespace accountingtest {

// A scheme that does no arithmetic and records every call it receives. Named "RecordingTaxScheme" in a
// configuration; its shared instance is made again for every test.
class RecordingTaxScheme : public ZKPTaxSchemeProtocol {
public:
    struct LineCall {
        const ZKPTransactionLineItem* line;
        ZKPLineChangeType changeType;
        std::shared_ptr<ZKPTransaction> transaction;
        std::int64_t index;
    };

    void calculateForTransaction(ZKPTaxableTransaction& transaction) const override {
        transactionCalls.push_back(&transaction);
        if (onCalculate) onCalculate(transaction);
    }
    OptionalDecimal amountForLineItem(const ZKPTransactionLineItem&, const ZKPTransaction::LineList&) const override {
        ++amountCalls;
        return std::nullopt;
    }
    void calculateForLineItem(ZKPTransactionLineItem& line, ZKPLineChangeType changeType,
                              const std::shared_ptr<ZKPTransaction>& onTransaction,
                              std::int64_t atIndex) const override {
        lineCalls.push_back({&line, changeType, onTransaction, atIndex});
    }
    OptionalDecimal grossRateFromGrossAmount(const OptionalDecimal& grossAmount, const OptionalDecimal& quantity,
                                             const OptionalDecimal& unitPrice, bool isTaxApplicable) const override {
        ++grossRateCalls;
        return grossRate ? grossRate(grossAmount, quantity, unitPrice, isTaxApplicable) : std::nullopt;
    }
    OptionalDecimal balanceFromTotalAmount(const OptionalDecimal&, const OptionalDecimal&,
                                           const OptionalDecimal&) const override {
        ++balanceCalls;
        return std::nullopt;
    }

    // The change types sent so far, in order.
    std::vector<ZKPLineChangeType> changeTypes() const;

    mutable std::vector<ZKPTaxableTransaction*> transactionCalls;
    mutable std::vector<LineCall> lineCalls;
    mutable int amountCalls = 0;
    mutable int grossRateCalls = 0;
    mutable int balanceCalls = 0;
    // Run after a transaction call is recorded: a test's stand-in for the arithmetic (none: nothing).
    std::function<void(ZKPTaxableTransaction&)> onCalculate;
    // The gross rate answered (none: no rate).
    std::function<OptionalDecimal(const OptionalDecimal& grossAmount, const OptionalDecimal& quantity,
                                  const OptionalDecimal& unitPrice, bool isTaxApplicable)>
        grossRate;

    static std::shared_ptr<RecordingTaxScheme> sharedInstance();
    // Registers the shared instance with the platform configuration (safe to call again).
    static void registerScheme();

    static const base::Class& runtimeClass;
};

}  // namespace accountingtest
