/*
 * Keeps the amount applied to an invoice and what the invoice still owes in step, recomputing both
 * from their sum whenever setAmount runs. The balance is cached in balance_ on first read, so a
 * later change on the linked transaction goes unnoticed here. This class's own part of the archive
 * is the adjusted flag alone.
 */
#include "model/accounting/ZKPReceivePaymentInfo.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "model/accounting/ZKPInvoice.h"

const base::Class& ZKPReceivePaymentInfo::runtimeClass =
    base::ClassBuilder<ZKPReceivePaymentInfo, ZKPPaymentInfo>::lazy(
        "ZKPReceivePaymentInfo", [](base::ClassBuilder<ZKPReceivePaymentInfo, ZKPPaymentInfo>& c) {
            c.property("invoiceBalanceAdjusted", &ZKPReceivePaymentInfo::invoiceBalanceAdjusted_)
                .property("balance", &ZKPReceivePaymentInfo::balance, &ZKPReceivePaymentInfo::setBalance);
        });

ZKPReceivePaymentInfo::ZKPReceivePaymentInfo(const std::shared_ptr<ZKPInvoice>& invoice) : ZKPPaymentInfo(invoice) {
    setTxnId(invoice ? invoice->externalId() : std::nullopt);
    // Goes round setAmount, which would read and cache the invoice's balance already at
    // construction.
    setRawAmount(base::Decimal());
}

const ZKPPaymentInfo::OptionalDecimal& ZKPReceivePaymentInfo::balance() const {
    // A transaction that has no balance yet leaves the cache empty, so the next read asks again.
    if (!balance_ && transaction()) balance_ = transaction()->balance();
    return balance_;
}

void ZKPReceivePaymentInfo::setAmount(OptionalDecimal v) {
    if (const auto& held = balance()) {
        // With balance 70 and amount 30 the open amount is 100: setting 120 stores 100 and leaves
        // 0, setting 40 leaves 60, clearing the amount leaves 100. It is computed before balance_
        // is written because held refers to that same field.
        const base::Decimal open = *held + amount().value_or(base::Decimal());
        if (v && *v > open) v = open;
        balance_ = v ? open - *v : open;
    }
    setRawAmount(std::move(v));
}

std::shared_ptr<base::Object> ZKPReceivePaymentInfo::copy() const {
    auto made = std::static_pointer_cast<ZKPReceivePaymentInfo>(ZKPPaymentInfo::copy());
    made->setInvoiceBalanceAdjusted(invoiceBalanceAdjusted_);
    return made;
}

std::string ZKPReceivePaymentInfo::description() const {
    return "<#ZKPReceivePaymentInfo: " + ZKPPaymentInfo::description();
}

std::string ZKPReceivePaymentInfo::debugDescription() const { return description(); }

void ZKPReceivePaymentInfo::encodeWithCoder(base::Coder& coder) const {
    ZKPPaymentInfo::encodeWithCoder(coder);
    coder.encodeBool(invoiceBalanceAdjusted_, "invoiceBalanceAdjusted");
}

bool ZKPReceivePaymentInfo::initWithCoder(base::Coder& coder) {
    if (!ZKPPaymentInfo::initWithCoder(coder)) return false;
    invoiceBalanceAdjusted_ = coder.decodeBoolForKey("invoiceBalanceAdjusted");
    return !coder.error();
}
