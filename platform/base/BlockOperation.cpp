/*
 * Collects blocks under a mutex and runs them one after another, in the order added, when main()
 * is called.
 */
#include "base/BlockOperation.h"

#include "base/Error.h"

namespace base {

std::shared_ptr<BlockOperation> BlockOperation::make(std::function<void()> block) {
    auto op = std::make_shared<BlockOperation>();
    if (block) op->addExecutionBlock(std::move(block));
    return op;
}

void BlockOperation::addExecutionBlock(std::function<void()> block) {
    if (isExecuting() || isFinished())
        throw InternalInconsistency("A block cannot be added to an executing or finished operation");
    std::lock_guard lock(mutex_);
    blocks_.push_back(std::move(block));
}

std::size_t BlockOperation::executionBlockCount() const {
    std::lock_guard lock(mutex_);
    return blocks_.size();
}

void BlockOperation::main() {
    std::vector<std::function<void()>> blocks;
    {
        std::lock_guard lock(mutex_);
        // Taking the list out lets the blocks run without the lock held, so a block may itself ask
        // for executionBlockCount(), which is 0 from here on.
        blocks.swap(blocks_);
    }
    for (auto& block : blocks) {
        if (block) block();
    }
}

}  // namespace base
