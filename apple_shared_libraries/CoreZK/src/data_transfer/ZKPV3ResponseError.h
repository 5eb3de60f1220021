#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_transfer/ZKPV3Error.h"
#include "model/protocol/ZKPResponseError.h"

// The faults of one failed V3 operation, or of one failed request: the error the V3 fetcher hands to its
// client, and the one client error that stands for the list.
class ZKPV3ResponseError : public ZKPResponseError {
public:
    using V3Errors = std::vector<std::shared_ptr<ZKPV3Error>>;

    // In the order of the service's "Error" list; empty for a failure without fault items.
    const V3Errors& v3Errors() const { return v3Errors_; }
    void setV3Errors(V3Errors errors) { v3Errors_ = std::move(errors); }
    // The "bId" of the operation the faults answer; none for a fault of a whole request.
    const std::optional<std::string>& operationId() const { return operationId_; }
    void setOperationId(std::optional<std::string> id) { operationId_ = std::move(id); }

    // The first V3 entity type that a fault's entity, or else its entity class, gives.
    std::optional<std::string> entityType() const override;
    // The first charge-processing code that maps, and the first other fault's code with its server code: both
    // give 1583, one alone gives its own, neither 8. Logged at error level.
    std::shared_ptr<ZKPError> clientError() const override;

    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    V3Errors v3Errors_;
    std::optional<std::string> operationId_;
};
