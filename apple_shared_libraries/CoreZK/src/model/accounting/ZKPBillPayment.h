#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Decimal.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPBillPaymentInfo.h"
#include "model/accounting/ZKPPaymentTransaction.h"

class ZKPAttachable;

// A payment to a vendor against the vendor's bills, by check or by credit card ("BillPayment"): the contact
// is the vendor, the lines are bill payment lines. It adds the pay type, the payables account the bills are
// paid out of, the account the money comes from, and the receipt images. It validates with the transaction
// base's rules; it refuses to be viewed when it pays anything but bills.
class ZKPBillPayment : public ZKPPaymentTransaction {
public:
    static constexpr std::int64_t kPaymentTypeCheck = 0;
    static constexpr std::int64_t kPaymentTypeCreditCard = 1;
    static constexpr std::int64_t kPaymentTypeUnknown = -1;
    static constexpr std::int64_t kErrorPaysOtherThanBills = 1183;

    ZKPBillPayment() = default;

    std::int64_t paymentType() const { return paymentType_; }
    void setPaymentType(std::int64_t v) { paymentType_ = v; }
    const std::shared_ptr<ZKPAccount>& apAccount() const { return apAccount_; }
    void setApAccount(std::shared_ptr<ZKPAccount> v) { apAccount_ = std::move(v); }
    const std::shared_ptr<ZKPAccount>& paymentAccount() const { return paymentAccount_; }
    void setPaymentAccount(std::shared_ptr<ZKPAccount> v) { paymentAccount_ = std::move(v); }

    // 0 "Check", 1 "CreditCard", any other "Unknown".
    static std::string paymentTypeToString(std::int64_t type);
    // "Check" 0, "CreditCard" 1 (exact case), any other text -1.
    static std::int64_t stringToPaymentType(std::string_view text);
    // The key path of the account paid from: "CheckPayment.BankAccountRef.value" for 0,
    // "CreditCardPayment.CCAccountRef.value" for 1, none for any other.
    static std::optional<std::string_view> paymentTypeToV3Field(std::int64_t type);

    std::string getType() const override { return "BillPayment"; }
    std::string_view paymentNumberV3FieldName() const override;
    std::string_view contactV3FieldName() const override;

    // 1183 when the cached lines of this payment pay something other than bills.
    [[nodiscard]] ZKPValidationResult canViewTransaction() const override;
    // The total less the lines' amounts, unrounded: what no line takes.
    base::Decimal amountToCredit() const;
    // The attachments of category "Receipt"; when there are none, all the image attachments.
    std::vector<std::shared_ptr<ZKPAttachable>> attachedImages() const { return receiptsOrImages(); }

    // The layer's body without "AutoDocNumber", then "PrivateNote", "PayType", the department, the payables
    // account, the account paid from under the pay type's key path, and "Line" with one linked entry per line
    // (the type from the line, the id from its transaction).
    void toV3Map(base::Dictionary& body) const override;

    std::string description() const override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    std::int64_t paymentType_ = kPaymentTypeCheck;
    std::shared_ptr<ZKPAccount> apAccount_;
    std::shared_ptr<ZKPAccount> paymentAccount_;
};
