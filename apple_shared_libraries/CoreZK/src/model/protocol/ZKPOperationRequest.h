#pragma once

#include <memory>
#include <vector>

#include "base/Object.h"
#include "model/protocol/ZKPOperation.h"

// A batch of operations: element "operationRequest" with the list "operations". Written, each operation
// goes under its own element; read, the list accepts "zkReadOperation" and "zkWriteOperation".
class ZKPOperationRequest : public base::Object {
public:
    using OperationList = std::vector<std::shared_ptr<ZKPOperation>>;

    ZKPOperationRequest() { operations_.reserve(10); }

    const OperationList& operations() const { return operations_; }
    void setOperations(OperationList operations) { operations_ = std::move(operations); }
    // Null operations are ignored by all three.
    void addOperation(std::shared_ptr<ZKPOperation> operation);
    void addOperations(const OperationList& operations);
    // Removes every operation equal to the given one.
    void removeOperation(const std::shared_ptr<ZKPOperation>& operation);

    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OperationList operations_;
};
