/*
 * Registers the bill payment line with the runtime class system and puts its own name before the
 * payment line's descriptions; the remaining behaviour is inherited from ZKPPaymentInfo.
 */
#include "model/accounting/ZKPBillPaymentInfo.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"

const base::Class& ZKPBillPaymentInfo::runtimeClass =
    base::ClassBuilder<ZKPBillPaymentInfo, ZKPPaymentInfo>::lazy("ZKPBillPaymentInfo", [](auto&) {});

std::string ZKPBillPaymentInfo::description() const {
    return base::format("#ZKPBillPaymentInfo: %@", ZKPPaymentInfo::description());
}

std::string ZKPBillPaymentInfo::debugDescription() const {
    return base::format("#ZKPBillPaymentInfo: %@", ZKPPaymentInfo::debugDescription());
}
