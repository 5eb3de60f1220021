#include "model/accounting/dtx/ZKPDTXTransactionError.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPDTXTransactionError>("ZKPDTXTransactionError");
    return true;
}();
}  // namespace

std::shared_ptr<ZKPDTXTransactionError> ZKPDTXTransactionError::transactionErrorWithTxn(
    const std::shared_ptr<ZKPDTXTransaction>& txn, std::shared_ptr<ZKPError> error) {
    if (!txn) return nullptr;
    auto made = std::make_shared<ZKPDTXTransactionError>();
    made->transactionId_ = txn->entityId();
    made->originState_ = txn->originState();
    made->destinationState_ = txn->destinationState();
    made->error_ = std::move(error);
    return made;
}

std::string ZKPDTXTransactionError::description() const {
    return base::format("<ZKPDTXTransactionError %@ %lu -> %lu code %ld>", transactionId_, originState_,
                        destinationState_, static_cast<std::int64_t>(error_ ? error_->code() : 0));
}
