#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPTransactionLineItem.h"

// One line of a deposit: an amount received from a customer, vendor or employee (receivedFromType names
// the kind) into the line's account, paid by a payment method; the reference number is the check number.
class ZKPDepositLineItem : public ZKPTransactionLineItem {
public:
    static constexpr std::string_view kDetailType = "DepositLineDetail";

    // An empty line, not editing, with no defaults (the readers fill it).
    ZKPDepositLineItem() : ZKPTransactionLineItem(Internal{}) {}
    ~ZKPDepositLineItem() override = default;

    const std::shared_ptr<ZKPAccount>& account() const { return account_; }
    void setAccount(std::shared_ptr<ZKPAccount> v) { account_ = std::move(v); }
    const std::shared_ptr<ZKPContact>& receivedFromContact() const { return receivedFromContact_; }
    void setReceivedFromContact(std::shared_ptr<ZKPContact> v) { receivedFromContact_ = std::move(v); }
    const OptionalString& receivedFromType() const { return receivedFromType_; }
    void setReceivedFromType(OptionalString v) { receivedFromType_ = std::move(v); }
    const std::shared_ptr<ZKPPaymentMethod>& paymentMethod() const { return paymentMethod_; }
    void setPaymentMethod(std::shared_ptr<ZKPPaymentMethod> v) { paymentMethod_ = std::move(v); }

    // "Id", "Description", "Amount", "DetailType" "DepositLineDetail" and the detail's "Entity" ("value",
    // "type"), "ClassRef.value", "AccountRef.value", "PaymentMethodRef.value" and "CheckNum"; a member
    // without a value is left out.
    void toV3Map(base::Dictionary& body) const override;
    // A deposit line with the same values.
    std::shared_ptr<base::Object> copy() const override;

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPAccount> account_;
    std::shared_ptr<ZKPContact> receivedFromContact_;
    OptionalString receivedFromType_;
    std::shared_ptr<ZKPPaymentMethod> paymentMethod_;
};
