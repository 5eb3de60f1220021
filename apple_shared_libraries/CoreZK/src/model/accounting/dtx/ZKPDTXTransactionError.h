#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"

class ZKPDTXTransaction;
class ZKPError;

// The error of one transaction in the last review action: its id, where it came from and was going, and
// the error. A plain record, never changed once made.
class ZKPDTXTransactionError : public base::Object {
public:
    std::string className() const override { return "ZKPDTXTransactionError"; }

    // None without a transaction.
    static std::shared_ptr<ZKPDTXTransactionError> transactionErrorWithTxn(const std::shared_ptr<ZKPDTXTransaction>& txn,
                                                                           std::shared_ptr<ZKPError> error);

    const std::optional<std::string>& transactionId() const { return transactionId_; }
    std::uint64_t originState() const { return originState_; }
    std::uint64_t destinationState() const { return destinationState_; }
    const std::shared_ptr<ZKPError>& error() const { return error_; }

    std::string description() const override;

private:
    std::optional<std::string> transactionId_;
    std::uint64_t originState_ = 0;
    std::uint64_t destinationState_ = 0;
    std::shared_ptr<ZKPError> error_;
};
