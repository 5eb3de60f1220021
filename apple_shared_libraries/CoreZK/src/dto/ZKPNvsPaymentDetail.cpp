#include "dto/ZKPNvsPaymentDetail.h"

#include "base/ClassBuilder.h"

using Detail = ZKPNvsPaymentDetail;

const base::Class& ZKPNvsPaymentDetail::runtimeClass =
    base::ClassBuilder<Detail>("ZKPNvsPaymentDetail")
        .property("cashPayment", &Detail::cashPayment, &Detail::setCashPayment)
        .property("checkPayment", &Detail::checkPayment, &Detail::setCheckPayment)
        .property("creditCardPayment", &Detail::creditCardPayment, &Detail::setCreditCardPayment);

void ZKPNvsPaymentDetail::setCashPayment(std::shared_ptr<ZKPNvsCashPayment> v) {
    if (v) checkPayment_.reset(), creditCardPayment_.reset();
    cashPayment_ = std::move(v);
}

void ZKPNvsPaymentDetail::setCheckPayment(std::shared_ptr<ZKPNvsCheckPayment> v) {
    if (v) cashPayment_.reset(), creditCardPayment_.reset();
    checkPayment_ = std::move(v);
}

void ZKPNvsPaymentDetail::setCreditCardPayment(std::shared_ptr<ZKPNvsCreditCardPayment> v) {
    if (v) cashPayment_.reset(), checkPayment_.reset();
    creditCardPayment_ = std::move(v);
}
