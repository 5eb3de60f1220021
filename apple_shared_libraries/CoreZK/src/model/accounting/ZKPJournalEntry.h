#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPJournalEntryLineItem.h"
#include "model/accounting/ZKPTaxableTransaction.h"

// A general-ledger journal entry: lines that each debit or credit an account and must balance. Its total
// is the sum of its credit lines, whatever total was stored; its number is docNumber.
class ZKPJournalEntry : public ZKPTaxableTransaction {
public:
    // Validation: fewer than two lines, a side without lines, sides that differ.
    static constexpr std::int64_t kErrorTooFewLines = 3100;
    static constexpr std::int64_t kErrorOneSided = 3101;
    static constexpr std::int64_t kErrorUnbalanced = 3102;

    ZKPJournalEntry() = default;

    bool adjustment() const { return adjustment_; }
    void setAdjustment(bool v) { adjustment_ = v; }
    const OptionalString& docNumber() const { return docNumber_; }
    void setDocNumber(OptionalString v) { docNumber_ = std::move(v); }
    OptionalString txnNumber() const override { return docNumber_; }
    void setTxnNumber(OptionalString v) override { docNumber_ = std::move(v); }

    // The sum of the amounts of the lines posted "Credit" (ignoring case) or without a posting type; a line
    // without an amount adds nothing.
    base::Decimal creditAmount() const;
    base::Decimal totalAmount() const override { return creditAmount(); }
    OptionalDecimal storedTotalAmount() const override { return creditAmount(); }

    // 3100 with fewer than two lines; 3101 without a credit line (posted "Credit" ignoring case, or
    // without posting type) or without a debit line ("Debit" ignoring case; other lines are ignored);
    // 3102 when the two sums differ exactly; then the taxable layer's validation.
    [[nodiscard]] ZKPValidationResult validate() const override;
    // The n-th line (from 0, in line order) whose account has that detail type; none when there are fewer.
    std::shared_ptr<ZKPJournalEntryLineItem> lineItemWithAccountSubType(ZKPAccount::Enum accountSubType,
                                                                        std::size_t index) const;

    // The taxable layer's body (lines through their own bodies), then "Adjustment".
    void toV3Map(base::Dictionary& body) const override;

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    bool adjustment_ = false;
    OptionalString docNumber_;
};
