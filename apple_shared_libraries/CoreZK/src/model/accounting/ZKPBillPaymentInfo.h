#pragma once

#include "model/accounting/ZKPPaymentInfo.h"

// A line of a bill payment: the paid transaction's V3 type ("Bill" for a bill), its id and the amount paid
// on it. No fields of its own; its XML element is the payment line's.
class ZKPBillPaymentInfo : public ZKPPaymentInfo {
public:
    ZKPBillPaymentInfo() = default;
    using ZKPPaymentInfo::ZKPPaymentInfo;

    std::string description() const override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;
};
