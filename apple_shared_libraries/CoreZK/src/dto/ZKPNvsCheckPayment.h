#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Object.h"

// A check payment of a v2 sales receipt; element "Check".
class ZKPNvsCheckPayment : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    ZKPNvsCheckPayment() = default;

    const OptionalString& checkNumber() const { return checkNumber_; }
    void setCheckNumber(OptionalString v) { checkNumber_ = std::move(v); }
    const OptionalString& status() const { return status_; }
    void setStatus(OptionalString v) { status_ = std::move(v); }
    const OptionalString& nameOnAccount() const { return nameOnAccount_; }
    void setNameOnAccount(OptionalString v) { nameOnAccount_ = std::move(v); }
    const OptionalString& accountNumber() const { return accountNumber_; }
    void setAccountNumber(OptionalString v) { accountNumber_ = std::move(v); }
    const OptionalString& routingNumber() const { return routingNumber_; }
    void setRoutingNumber(OptionalString v) { routingNumber_ = std::move(v); }
    const OptionalString& bankName() const { return bankName_; }
    void setBankName(OptionalString v) { bankName_ = std::move(v); }

    std::shared_ptr<ZKPNvsCheckPayment> copy() const { return std::make_shared<ZKPNvsCheckPayment>(*this); }
    // The account and routing numbers are left out.
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString checkNumber_;
    OptionalString status_;
    OptionalString nameOnAccount_;
    OptionalString accountNumber_;
    OptionalString routingNumber_;
    OptionalString bankName_;
};
