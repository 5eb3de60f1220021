#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "base/Value.h"

class ZKPAccountRef;
class ZKPDTXLinkedTransactionRef;
class ZKWV4Error;

// The result of one bank transaction in an accept, exclude or undo reply: the ledger transactions it
// added, matched, deleted or unmatched, the accounts it touched, and the service error of a failure.
class ZKPDTXTransactionActionResponse : public base::Object {
public:
    using Refs = std::vector<std::shared_ptr<ZKPDTXLinkedTransactionRef>>;
    using Accounts = std::vector<std::shared_ptr<ZKPAccountRef>>;

    // Never none; members of the wrong kind leave their fields none.
    static std::shared_ptr<ZKPDTXTransactionActionResponse> entityFromResponse(const base::Dictionary& response);

    const std::optional<std::string>& vavTxnId() const { return vavTxnId_; }
    const std::optional<Refs>& addedZkTxns() const { return addedZkTxns_; }
    const std::optional<Refs>& matchedZkTxns() const { return matchedZkTxns_; }
    const std::optional<Refs>& deletedZkTxns() const { return deletedZkTxns_; }
    const std::optional<Refs>& unmatchedZkTxns() const { return unmatchedZkTxns_; }
    const std::shared_ptr<ZKPAccountRef>& zkAccount() const { return zkAccount_; }
    const std::optional<Accounts>& otherZkAccounts() const { return otherZkAccounts_; }
    const std::shared_ptr<ZKWV4Error>& error() const { return error_; }
    const std::optional<std::string>& errorCode() const { return errorCode_; }
    const std::optional<std::string>& errorMsg() const { return errorMsg_; }

    std::string description() const override;
    std::string debugDescription() const;
    std::string className() const override { return "ZKPDTXTransactionActionResponse"; }

private:
    std::string describe(bool debug) const;

    std::optional<std::string> vavTxnId_;
    std::optional<Refs> addedZkTxns_;
    std::optional<Refs> matchedZkTxns_;
    std::optional<Refs> deletedZkTxns_;
    std::optional<Refs> unmatchedZkTxns_;
    std::shared_ptr<ZKPAccountRef> zkAccount_;
    std::optional<Accounts> otherZkAccounts_;
    std::shared_ptr<ZKWV4Error> error_;
    std::optional<std::string> errorCode_;
    std::optional<std::string> errorMsg_;
};
