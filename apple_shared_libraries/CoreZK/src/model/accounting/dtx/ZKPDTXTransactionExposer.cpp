/*
 * Registers the runtime class of the record with a replaceable ledger account, adding that
 * property to the parent record's class.
 */
#include "model/accounting/dtx/ZKPDTXTransactionExposer.h"

#include "base/ClassBuilder.h"
#include "model/accounting/ZKPAccount.h"

using TxnExposer = ZKPDTXTransactionExposer;

const base::Class& ZKPDTXTransactionExposer::runtimeClass =
    base::ClassBuilder<TxnExposer, ZKPDTXTransaction>::lazy("ZKPDTXTransactionExposer", [](auto& c) {
        c.property("fakeZkwAccount", &TxnExposer::fakeZkwAccount_);
    });
