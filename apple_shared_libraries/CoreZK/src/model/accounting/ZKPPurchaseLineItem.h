#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/accounting/ZKPTransactionLineItem.h"

// One line ("split") of a purchase or a bill: description only, an amount charged to an expense account,
// or a quantity of an item at a unit price; any line may be billable to a customer. While editing, a
// description-only line becomes account-based on its first amount, gross amount, tax code or account.
//
// A transaction that watches its lines registers a change callback; it runs after each finished public
// edit of the amount, the gross amount or the tax code (also for an unchanged value), never after a raw
// store.
class ZKPPurchaseLineItem : public ZKPTransactionLineItem {
public:
    // Line kinds.
    static constexpr std::int32_t kTypeNone = 0;
    static constexpr std::int32_t kTypeDescriptionOnly = 1;
    static constexpr std::int32_t kTypeAccountBased = 2;
    static constexpr std::int32_t kTypeItemBased = 3;
    // Billable statuses.
    static constexpr std::int32_t kNotBillable = 0;
    static constexpr std::int32_t kBillable = 1;
    static constexpr std::int32_t kHasBeenBilled = 2;

    // Validation.
    static constexpr std::int64_t kErrorDescriptionTooLong = 5505;
    static constexpr std::int64_t kErrorNoAmount = 5506;
    static constexpr std::int64_t kErrorInvalidType = 5507;
    static constexpr std::int64_t kErrorBillableWithoutCustomer = 5509;
    static constexpr std::int64_t kErrorAccountLineWithItem = 5510;
    static constexpr std::int64_t kErrorNoItem = 5511;
    static constexpr std::int64_t kErrorItemLineNotOnExpense = 5512;
    static constexpr std::int64_t kErrorReceivableWithoutCustomer = 5528;
    static constexpr std::int64_t kErrorNoAccount = 1185;

    // An account-based line with amount 0, not editing.
    ZKPPurchaseLineItem();
    ~ZKPPurchaseLineItem() override = default;

    // A line of class T: editing, for the transaction, in its amounts-tax mode, with entered amount 0.
    template <class T = ZKPPurchaseLineItem>
    static std::shared_ptr<T> lineItemForPurchase(const std::shared_ptr<ZKPTransaction>& purchase);

    // ---- Texts of the kinds and statuses ("DescriptionOnly", ..., "NotBillable", ...)
    static std::string purchaseLineItemTypeToString(std::int32_t type);
    static std::int32_t stringToPurchaseLineItemType(std::string_view text);
    static std::string stringFromBillableStatusType(std::int32_t status);
    static std::int32_t billableStatusTypeFromString(std::string_view text);

    // ---- Fields
    std::int32_t purchaseLineItemType() const { return purchaseLineItemType_; }
    void setPurchaseLineItemType(std::int32_t v) { purchaseLineItemType_ = v; }
    std::int32_t billableStatus() const { return billableStatus_; }
    void setBillableStatus(std::int32_t v) { billableStatus_ = v; }
    const std::shared_ptr<ZKPCustomer>& billedCustomer() const { return billedCustomer_; }
    void setBilledCustomer(std::shared_ptr<ZKPCustomer> v) { billedCustomer_ = std::move(v); }
    const std::shared_ptr<ZKPAccount>& purchaseAccount() const { return purchaseAccount_; }
    void setPurchaseAccount(std::shared_ptr<ZKPAccount> v);
    // The line's item under its purchase name.
    std::shared_ptr<ZKPItem> itemPurchased() const { return item(); }
    void setItemPurchased(std::shared_ptr<ZKPItem> v) { setItem(std::move(v)); }

    // ---- Edits: the conversion rule, the sales line's setter, then the change callback.
    void setAmount(OptionalDecimal v) override;
    void setGrossAmount(OptionalDecimal v) override;
    void setSalesTaxCode(std::shared_ptr<ZKPSalesTaxCode> v) override;

    // While editing a description-only line: it becomes account-based; as a transaction's only line its
    // raw gross amount takes the transaction total, otherwise a missing entered amount becomes 0.
    void changeLineItemTypeFromDescriptionToAccountBasedIfRequired();

    // The watching transaction's callback, replacing any other; cleared only by the owner that set it.
    void setChangeObserver(const void* owner, std::function<void()> observer) {
        observerOwner_ = owner;
        changeObserver_ = std::move(observer);
    }
    void clearChangeObserver(const void* owner) {
        if (observerOwner_ != owner) return;
        observerOwner_ = nullptr;
        changeObserver_ = nullptr;
    }
    bool isObservedBy(const void* owner) const { return changeObserver_ && observerOwner_ == owner; }
    // Any owner or callback set.
    bool hasChangeObserver() const { return observerOwner_ || changeObserver_; }

    // ---- Derived
    bool isComment() const override { return purchaseLineItemType_ == kTypeDescriptionOnly; }
    // A purchase line's kind decides, whatever the data services.
    bool isCommentKeepingV3Switch(std::optional<bool>&) const override { return isComment(); }
    // The purchase usages of the tax code.
    ZKPSalesTaxCode::UsageList taxUsages() const override;
    std::optional<std::string> categoryClassRef() const override;

    // 5505, 5506, 1185, 5510, 5528, 5511, 5512, 5507, 5509; the first failure decides.
    [[nodiscard]] ZKPValidationResult validate() const override;

    // The V3 line, built from scratch.
    void toV3Map(base::Dictionary& body) const override;

    // A line of the same class receiving the values through the ordinary setters (the editing flag before
    // the amounts, so an editing description-only source yields an account-based copy).
    std::shared_ptr<base::Object> copy() const override;

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

protected:
    void notifyChange() const;
    // The values of the copy, after the class made the line.
    void copyValuesTo(ZKPPurchaseLineItem& made) const;

private:
    std::int32_t purchaseLineItemType_ = kTypeAccountBased;
    std::int32_t billableStatus_ = kNotBillable;
    std::shared_ptr<ZKPCustomer> billedCustomer_;
    std::shared_ptr<ZKPAccount> purchaseAccount_;
    const void* observerOwner_ = nullptr;
    std::function<void()> changeObserver_;
};

template <class T>
std::shared_ptr<T> ZKPPurchaseLineItem::lineItemForPurchase(const std::shared_ptr<ZKPTransaction>& purchase) {
    auto line = std::make_shared<T>();
    line->setEditing(true);
    line->setTransaction(purchase);
    line->setRawAmountTaxInclusionType(purchase ? purchase->amountTaxInclusionType()
                                                : ZKPTransactionLineItemBase::kAmountTaxExclusive);
    line->setUserAmount(base::Decimal());
    return line;
}
