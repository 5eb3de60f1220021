#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Copying.h"
#include "base/Object.h"
#include "error_handling/ZKPError.h"

class ZKPDTXTransaction;

// That moving one bank-feed transaction (accept, exclude or undo) failed: which transaction, from which list
// to which (0 unaccepted, 1 accepted, 2 excluded) and why.
class ZKPDTXTransactionError : public base::Object, public base::Copying {
public:
    // The transaction's id and move states with the error.
    static std::shared_ptr<ZKPDTXTransactionError> transactionErrorWithTxn(const ZKPDTXTransaction& txn,
                                                                            std::shared_ptr<ZKPError> error);

    const std::shared_ptr<ZKPError>& error() const { return error_; }
    void setError(std::shared_ptr<ZKPError> v) { error_ = std::move(v); }
    const std::optional<std::string>& vavTxnId() const { return vavTxnId_; }
    void setVavTxnId(std::optional<std::string> v) { vavTxnId_ = std::move(v); }
    std::uint64_t originState() const { return originState_; }
    void setOriginState(std::uint64_t v) { originState_ = v; }
    std::uint64_t destinationState() const { return destinationState_; }
    void setDestinationState(std::uint64_t v) { destinationState_ = v; }

    // The error, the transaction id and the move states.
    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;
    std::string debugDescription() const;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPError> error_;
    std::optional<std::string> vavTxnId_;
    std::uint64_t originState_ = 0;
    std::uint64_t destinationState_ = 0;
};
