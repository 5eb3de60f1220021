#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "model/protocol/ZKPOperation.h"
#include "model/protocol/ZKPOperationResult.h"
#include "model/protocol/ZKPResponseError.h"

// The service's answer to a request: element "operationResponse" with the child "error", the attribute
// "serverRequestId" and the list "operationResults" of the result kinds of the protocol.
class ZKPOperationResponse : public base::Object {
public:
    using ResultList = std::vector<std::shared_ptr<ZKPOperationResult>>;

    std::shared_ptr<ZKPResponseError> error;
    std::optional<std::string> serverRequestId;
    ResultList operationResults;

    // The first result whose operationId text equals the operation's; null when none does.
    std::shared_ptr<ZKPOperationResult> getResultFor(const ZKPOperation& operation) const;
    // Whether a result has data.
    bool hasData() const;

    std::string description() const override;

    static const base::Class& runtimeClass;
};
