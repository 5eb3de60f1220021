#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "base/Operation.h"
#include "base/SequenceChecker.h"

namespace base {

// An operation that runs its blocks in order (skipped altogether when cancelled before it ran).
class BlockOperation : public Operation {
public:
    static std::shared_ptr<BlockOperation> make(std::function<void()> block = {});

    BlockOperation() = default;
    // Throws InternalInconsistency when the operation is executing or finished.
    void addExecutionBlock(std::function<void()> block);
    std::size_t executionBlockCount() const;
    void main() override;

private:
    mutable base::Mutex mutex_;
    std::vector<std::function<void()>> blocks_;
};

}  // namespace base
