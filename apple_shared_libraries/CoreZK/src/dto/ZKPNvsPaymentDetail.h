#pragma once

#include <memory>

#include "base/Class.h"
#include "base/Object.h"
#include "dto/ZKPNvsCashPayment.h"
#include "dto/ZKPNvsCheckPayment.h"
#include "dto/ZKPNvsCreditCardPayment.h"

// How a v2 sales receipt was paid, element "Detail": one of a cash, a check or a credit-card payment
// (setting one clears the other two).
class ZKPNvsPaymentDetail : public base::Object {
public:
    ZKPNvsPaymentDetail() = default;

    const std::shared_ptr<ZKPNvsCashPayment>& cashPayment() const { return cashPayment_; }
    void setCashPayment(std::shared_ptr<ZKPNvsCashPayment> v);
    const std::shared_ptr<ZKPNvsCheckPayment>& checkPayment() const { return checkPayment_; }
    void setCheckPayment(std::shared_ptr<ZKPNvsCheckPayment> v);
    const std::shared_ptr<ZKPNvsCreditCardPayment>& creditCardPayment() const { return creditCardPayment_; }
    void setCreditCardPayment(std::shared_ptr<ZKPNvsCreditCardPayment> v);

    // Each present part copied.
    std::shared_ptr<ZKPNvsPaymentDetail> copy() const;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPNvsCashPayment> cashPayment_;
    std::shared_ptr<ZKPNvsCheckPayment> checkPayment_;
    std::shared_ptr<ZKPNvsCreditCardPayment> creditCardPayment_;
};
