#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Decimal.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPPurchaseLineItem.h"
#include "model/accounting/ZKPTaxableTransaction.h"
#include "model/attachables/ZKPAttachable.h"

// The purchase number length the purchase screens name; the enforced one is the transaction maximum.
class ZKPPurchaseValidator {
public:
    static constexpr std::int64_t maxPurchaseNumberLength() { return 21; }
};

// The layer of purchases and bills: the reference number, the paying (or payables) account, the credit
// flag and the splits of an expense: the total is entered first and the lines distribute it. While
// editing the transaction watches its current lines (amount, gross amount, tax code) and recalculates on
// every change; it recalculates only in a global configuration. Line operations keep custom tax amounts.
class ZKPPurchaseTransaction : public ZKPTaxableTransaction,
                               public std::enable_shared_from_this<ZKPPurchaseTransaction> {
public:
    static constexpr std::int64_t kErrorNoLines = 1002;
    static constexpr std::int64_t kErrorUnbalancedSplits = 5504;
    static constexpr std::int64_t kErrorNegativeTotal = 5514;
    static constexpr std::int64_t kErrorItemBasedLines = 5516;
    static constexpr std::int64_t kErrorNumberTooLong = 5524;
    static constexpr std::int64_t kErrorNoCopy = 5522;

    ZKPPurchaseTransaction() = default;
    ~ZKPPurchaseTransaction() override;

    // The configuration path's country is set and is not "us" (V3 data services).
    static bool isGlobalConfiguration();

    // A new T, editing, dated today's day (12:00 UTC); inclusive amounts in a global configuration; one
    // new line of class L.
    template <class T, class L = ZKPPurchaseLineItem>
    static std::shared_ptr<T> purchaseWithEmptyLine();

    // ---- Fields
    const OptionalString& purchaseNumber() const { return purchaseNumber_; }
    virtual void setPurchaseNumber(OptionalString v) { purchaseNumber_ = std::move(v); }
    const std::shared_ptr<ZKPAccount>& accountRef() const { return accountRef_; }
    void setAccountRef(std::shared_ptr<ZKPAccount> v) { accountRef_ = std::move(v); }
    bool isCredit() const { return isCredit_; }
    void setIsCredit(bool v) { isCredit_ = v; }
    OptionalString txnNumber() const override { return purchaseNumber_; }

    // ---- Splits
    // The lines' amounts plus the summaries' tax, unrounded.
    base::Decimal amountSplit() const;
    // The rounded total less the rounded split amount: what the lines do not cover yet.
    base::Decimal unsplitAmount() const;
    void recalculateTotalAmount() { setTotalAmount(amountSplit()); }
    // addSplit(true) exactly when there is one line.
    std::shared_ptr<ZKPPurchaseLineItem> addSplit();
    // A new line; with the flag line 0's entered amount first becomes 0 (raw).
    std::shared_ptr<ZKPPurchaseLineItem> addSplit(bool zeroFirstLine);
    // Line 0's entered amount through its ordinary setter.
    void setFirstSplitAmount(OptionalDecimal amount);
    // None stores 0; with one line outside a recalculation that line follows.
    void setTotalAmount(OptionalDecimal v) override;

    // ---- Lines (custom tax amounts always kept)
    void addLineItemAtIndex(std::shared_ptr<ZKPTransactionLineItemBase> line, std::size_t index,
                            bool preserveCustomTaxAmounts = true) override;
    void updateLineItemAtIndex(std::size_t index, std::shared_ptr<ZKPTransactionLineItemBase> line,
                               bool preserveCustomTaxAmounts = true) override;
    // Of two lines the remaining one first takes the whole total as its raw entered amount.
    void removeLineItemAtIndex(std::size_t index, bool preserveCustomTaxAmounts = true) override;
    // Moves the observation from the old lines to the new ones.
    void setLineItems(LineList v) override;
    using ZKPTaxableTransaction::setTxnDate;
    void setTxnDate(std::optional<base::Date> date) override { setTxnDate(date, true); }
    void setEditing(bool editing) override;
    void setAmountTaxInclusionType(std::int64_t type) override;

    // ---- Recalculation: only in a global configuration.
    bool needsRecalc() const;
    bool recalculate() override;
    bool containsItemBasedLineitems() const;
    bool containsDescriptionOnlyLineitems() const;
    // Whether a line currently carries this transaction's observer.
    bool isObservingLines() const { return observing_; }

    // ---- Checks
    [[nodiscard]] ZKPValidationResult canEditTransaction() const override;
    // The taxable checks (1002 for no lines, 5524 for a long number), then the splits: 5504.
    [[nodiscard]] ZKPValidationResult validate() const override;
    // 5514 for a negative total.
    [[nodiscard]] ZKPValidationResult validateAmount() const override;

    // ---- Copies
    [[nodiscard]] virtual std::expected<std::shared_ptr<ZKPPurchaseTransaction>, ZKPError> copyPurchaseTransaction(
        bool copyLineItemIds) const;
    [[nodiscard]] virtual std::expected<std::shared_ptr<ZKPPurchaseTransaction>, ZKPError>
    copyPurchaseTransactionForEdit() const;
    using ZKPTaxableTransaction::copyTransaction;
    [[nodiscard]] std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransaction(
        const base::Class& targetClass, bool copyLineItemIds, bool allowPseudoTax) const override;
    // The class argument is not used: the copy is of this transaction's class.
    [[nodiscard]] std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransactionForEdit(
        const base::Class& targetClass) const override;
    std::shared_ptr<base::Object> copy() const override;

    // ---- Texts
    // The total, negated for a credit.
    std::string searchableTotalAmount() const;
    std::string searchableCategory() const override;
    std::string description() const override;
    std::string debugDescription() const override;

    // ---- V3 body and demo data
    // The taxable body without "AutoDocNumber", with "DocNumber", "PrivateNote", "Credit" and the purchase
    // lines as "Line".
    void toV3Map(base::Dictionary& body) const override;
    // A body without a number stays without one.
    void fudgeServerJSONData(base::Dictionary& body) const override;

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    static const base::Class& runtimeClass;

protected:
    // The line i of this transaction as a purchase line, or none.
    ZKPPurchaseLineItem* purchaseLine(std::size_t index) const;
    // A recalculation in a global configuration, or observers that editing on and off would take away.
    bool fillNeedsEditingPass(const FillSettings& settings) const override;

private:
    void addKVOForLineItems(const LineList& lines);
    void removeKVOForLineItems(const LineList& lines);
    std::string describe() const;

    OptionalString purchaseNumber_;
    std::shared_ptr<ZKPAccount> accountRef_;
    bool isCredit_ = false;
    bool observing_ = false;
};

template <class T, class L>
std::shared_ptr<T> ZKPPurchaseTransaction::purchaseWithEmptyLine() {
    auto made = std::make_shared<T>();
    made->setEditing(true);
    made->setRawTxnDate(sameDayNoonUTC(base::Clock::now()));
    if (isGlobalConfiguration()) made->setAmountTaxInclusionType(ZKPTransactionLineItemBase::kAmountTaxInclusive);
    made->addLineItem(ZKPPurchaseLineItem::lineItemForPurchase<L>(made));
    return made;
}
