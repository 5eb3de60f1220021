#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPPurchaseTransaction.h"
#include "model/attachables/ZKPAttachable.h"

// An expense paid at once by cash, cheque or credit card to a vendor, customer (or job) or employee, from
// the bank or credit-card account in accountRef.
class ZKPPurchase : public ZKPPurchaseTransaction {
public:
    // Payment types.
    static constexpr std::int32_t kCash = 0;
    static constexpr std::int32_t kCheck = 1;
    static constexpr std::int32_t kCreditCard = 2;
    static constexpr std::int32_t kUnspecified = 3;

    static constexpr std::int64_t kErrorInvalidPaymentType = 5501;
    static constexpr std::int64_t kErrorNoPayingAccount = 5502;
    static constexpr std::int64_t kErrorInvalidPayingAccount = 5503;
    static constexpr std::int64_t kErrorEmployeePayee = 5517;
    static constexpr std::int64_t kErrorBillableToPayee = 5527;

    ZKPPurchase() = default;

    // The layer's empty purchase, paid in cash.
    static std::shared_ptr<ZKPPurchase> purchaseWithEmptyLine();

    // "Cash", "Check", "CreditCard"; "Unspecified" for any other code, 3 for any other text.
    static std::string purchaseTypeToString(std::int32_t type);
    static std::int32_t stringToPurchaseType(std::string_view text);

    std::int32_t purchaseType() const { return purchaseType_; }
    void setPurchaseType(std::int32_t v) { purchaseType_ = v; }
    const std::shared_ptr<ZKPContact>& purchasedFrom() const { return purchasedFrom_; }
    void setPurchasedFrom(std::shared_ptr<ZKPContact> v) { purchasedFrom_ = std::move(v); }
    const OptionalString& paymentMethodId() const { return paymentMethodId_; }
    void setPaymentMethodId(OptionalString v) { paymentMethodId_ = std::move(v); }
    // The stored receipt; without one, the purchase's first attachment of category "Receipt" from the cache,
    // else its first image attachment, kept once found (a purchase without any looks again next time).
    const std::shared_ptr<ZKPAttachable>& receipt() const;
    void setReceipt(std::shared_ptr<ZKPAttachable> v) { receipt_ = std::move(v); }
    // The purchase's attachments of category "Receipt"; when there are none, all its image attachments.
    std::vector<std::shared_ptr<ZKPAttachable>> receiptsWithAttachment() const;
    bool isPurchaseFromVendor() const;
    // A customer or a job.
    bool isPurchaseFromCustomer() const;

    // While editing a cheque, a different number (any, when none is stored) resets the print status.
    void setPurchaseNumber(OptionalString v) override;

    // ---- Texts
    std::string purchasedFromDisplayName() const;
    std::string purchaseTypeDisplayName() const { return purchaseTypeDisplayName(true); }
    std::string purchaseTypeDisplayName(bool creditAsCredit) const;
    std::string searchableAccount() const;
    std::string searchablePurchaseType() const override { return purchaseTypeDisplayName(); }
    // The n-th line (from 0) whose account has the detail type; none when there are fewer.
    std::shared_ptr<ZKPPurchaseLineItem> lineItemWithAccountSubType(ZKPAccount::Enum subType, std::size_t index) const;

    // ---- Checks
    // The layer's, then 5517 for an employee payee.
    [[nodiscard]] ZKPValidationResult canEditTransaction() const override;
    // The layer's, then 5501, 5502, 5503, 5527.
    [[nodiscard]] ZKPValidationResult validate() const override;

    // ---- Copies
    [[nodiscard]] std::expected<std::shared_ptr<ZKPPurchaseTransaction>, ZKPError> copyPurchaseTransaction(
        bool copyLineItemIds) const override;
    [[nodiscard]] std::expected<std::shared_ptr<ZKPPurchaseTransaction>, ZKPError> copyPurchaseTransactionForEdit()
        const override;
    [[nodiscard]] std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransactionForEdit(
        const base::Class& targetClass) const override;

    std::string getType() const override { return "Purchase"; }
    // The layer's body, then "PaymentType", "PrintStatus", "PaymentMethodRef.value", "TxnSource",
    // "AccountRef.value" and the payee's "EntityRef" (none for an employee).
    void toV3Map(base::Dictionary& body) const override;
    std::string description() const override;
    std::string debugDescription() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    static const base::Class& runtimeClass;

private:
    std::string describe() const;

    std::int32_t purchaseType_ = kCash;
    std::shared_ptr<ZKPContact> purchasedFrom_;
    mutable std::shared_ptr<ZKPAttachable> receipt_;
    OptionalString paymentMethodId_;
};
