/*
 * Adds a receipt number to the sales transaction and a deposit account check ahead of the
 * inherited validation. The number also serves as the transaction number, so setting either one
 * changes the same field.
 */
#include "model/accounting/ZKPRefundReceipt.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "model/accounting/ZKPCodingValues.h"

const base::Class& ZKPRefundReceipt::runtimeClass =
    base::ClassBuilder<ZKPRefundReceipt, ZKPSalesTransaction>::lazy(
        "ZKPRefundReceipt", [](base::ClassBuilder<ZKPRefundReceipt, ZKPSalesTransaction>& c) {
            c.property("receiptNumber", &ZKPRefundReceipt::receiptNumber_);
        });

ZKPValidationResult ZKPRefundReceipt::validate() const {
    // Returning here means a refund that also fails a sales check reports 3301 alone; the other
    // error shows once an account is set.
    if (!depositToAccount()) return zkpValidationFailure(kErrorNoDepositAccount);
    return ZKPSalesTransaction::validate();
}

std::string ZKPRefundReceipt::description() const {
    return base::format("#ZKPRefundReceipt: [receiptNumber=%@; balance=%@]:%@", zkpOptionalValue(receiptNumber_),
                        zkpOptionalValue(balance()), ZKPSalesTransaction::description());
}

std::string ZKPRefundReceipt::debugDescription() const {
    return base::format("#ZKPRefundReceipt: [receiptNumber=%@; balance=%@]:%@", zkpOptionalValue(receiptNumber_),
                        zkpOptionalValue(balance()), ZKPSalesTransaction::debugDescription());
}
