/*
 * Turns a failed move of a bank transaction into a standalone record that can be copied and
 * printed. The factory reads the id and both move states from the transaction at the time of the
 * call, so later changes to the transaction do not show in the error.
 */
#include "model/accounting/dtx/ZKPDTXTransactionError.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"

using MoveError = ZKPDTXTransactionError;

const base::Class& ZKPDTXTransactionError::runtimeClass =
    base::ClassBuilder<MoveError>::lazy("ZKPDTXTransactionError", [](auto& c) {
        c.property("vavTxnId", &MoveError::vavTxnId_)
            .property("originState", &MoveError::originState_)
            .property("destinationState", &MoveError::destinationState_)
            .protocol("Copying");
    });

// The transaction's origin and destination states must already describe the failed move when this
// is called.
std::shared_ptr<ZKPDTXTransactionError> ZKPDTXTransactionError::transactionErrorWithTxn(
    const ZKPDTXTransaction& txn, std::shared_ptr<ZKPError> error) {
    auto made = std::make_shared<MoveError>();
    made->vavTxnId_ = txn.entityId();
    made->error_ = std::move(error);
    made->originState_ = txn.originState();
    made->destinationState_ = txn.destinationState();
    return made;
}

// The copy shares the same error object instead of cloning it.
std::shared_ptr<base::Object> ZKPDTXTransactionError::copy() const {
    auto made = std::make_shared<MoveError>();
    made->error_ = error_;
    made->vavTxnId_ = vavTxnId_;
    made->originState_ = originState_;
    made->destinationState_ = destinationState_;
    return made;
}

// The text leaves out both move states, and a null error prints as "(null)".
std::string ZKPDTXTransactionError::description() const {
    return base::format("#ZKPDTXTransactionError: [error=%@; vavTxnId=%@]",
                        error_ ? error_->description() : std::string("(null)"), vavTxnId_);
}

// The error has one text form; the debug form shows the same.
std::string ZKPDTXTransactionError::debugDescription() const { return description(); }
