#pragma once

#include "model/accounting/ZKPPaymentSplit.h"

// A payment split that applies to an invoice; its element takes the default name ("invoicePayment").
class ZKPInvoicePayment : public ZKPPaymentSplit {
public:
    ZKPInvoicePayment() = default;

    static const base::Class& runtimeClass;
};
