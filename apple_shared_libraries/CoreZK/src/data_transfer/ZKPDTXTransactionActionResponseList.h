#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "base/Value.h"

class ZKPDTXTransaction;
class ZKPDTXTransactionActionResponse;

// A whole accept, exclude or undo reply: the results that succeeded and failed, and the refreshed list
// of transactions still waiting for review when the service sends one.
class ZKPDTXTransactionActionResponseList : public base::Object {
public:
    using Responses = std::vector<std::shared_ptr<ZKPDTXTransactionActionResponse>>;
    using Transactions = std::vector<std::shared_ptr<ZKPDTXTransaction>>;

    // None when the reply has neither a "success" nor a "failure" array.
    static std::shared_ptr<ZKPDTXTransactionActionResponseList> entityFromResponse(const base::Dictionary& response);

    const std::optional<Transactions>& updatedUnacceptedTransactions() const { return updatedUnacceptedTransactions_; }
    const std::optional<Responses>& successes() const { return successes_; }
    const std::optional<Responses>& failures() const { return failures_; }

    std::string description() const override;
    std::string debugDescription() const;
    std::string className() const override { return "ZKPDTXTransactionActionResponseList"; }

private:
    std::string describe(bool debug) const;

    std::optional<Transactions> updatedUnacceptedTransactions_;
    std::optional<Responses> successes_;
    std::optional<Responses> failures_;
};
