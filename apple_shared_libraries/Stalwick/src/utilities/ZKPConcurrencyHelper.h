#pragma once

#include <functional>
#include <memory>

#include "base/Object.h"
#include "base/Value.h"

namespace base {
class BlockOperation;
class DispatchQueue;
class Operation;
class OperationQueue;
}  // namespace base

// Runs blocks as operations on an operation queue, waiting for them or with a completion on a dispatch
// queue. Owns the process's default (concurrent) operation queue.
class ZKPConcurrencyHelper : public base::Object {
public:
    // Gets its operation (to check for cancellation); answers an object or none (null).
    using WorkBlock = std::function<base::Value(base::Operation& operation)>;
    // Gets the operation and the work block's result (null when the block did not run).
    using CompletionHandler = std::function<void(const std::shared_ptr<base::Operation>& operation, const base::Value& result)>;

    static constexpr const char* kDefaultQueueName = "com.zelkara.stalwick.ZKPConcurrencyHelper.default";

    std::string className() const override { return "ZKPConcurrencyHelper"; }

    // Made on first use, lives for the process.
    static const std::shared_ptr<base::OperationQueue>& defaultOperationQueue();

    // Queues the block on `queue` (null: the default queue) and waits until that queue has no operation
    // left, those queued before and meanwhile included. Answers the block's result; null when the block
    // is absent (nothing is queued) or its operation was cancelled before it ran. Must not be called from
    // an operation of the same queue.
    [[nodiscard]] static base::Value executeSync(const WorkBlock& block,
                                                 const std::shared_ptr<base::OperationQueue>& queue = nullptr);

    // Queues the block on `queue` (null: the default queue) and answers its operation, so that it can be
    // cancelled. When the operation finishes (also after a cancellation) the handler, if any, is called on
    // `completionQueue` (null: the main queue). With an absent block the operation is answered unqueued
    // and nothing runs.
    static std::shared_ptr<base::BlockOperation> executeAsync(WorkBlock block,
                                                              const std::shared_ptr<base::OperationQueue>& queue,
                                                              std::shared_ptr<base::DispatchQueue> completionQueue,
                                                              CompletionHandler completionHandler);
    // The default queue, completion on the main queue.
    static std::shared_ptr<base::BlockOperation> executeAsync(WorkBlock block, CompletionHandler completionHandler) {
        return executeAsync(std::move(block), nullptr, nullptr, std::move(completionHandler));
    }
};
