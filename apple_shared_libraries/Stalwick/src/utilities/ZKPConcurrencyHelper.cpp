/*
 * Wraps a work block in an operation, queues it and hands its result back through a shared value.
 * The synchronous path reads that value once the queue has drained; the asynchronous path reads it
 * in a handler on a dispatch queue. Both fall back to one lazily made default queue.
 */
#include "utilities/ZKPConcurrencyHelper.h"

#include "base/BlockOperation.h"
#include "base/DispatchQueue.h"
#include "base/OperationQueue.h"

namespace {

// An operation whose body runs `block` unless the operation was cancelled, keeping the result in `result`.
std::shared_ptr<base::BlockOperation> makeOperation(ZKPConcurrencyHelper::WorkBlock block,
                                                    const std::shared_ptr<base::Value>& result) {
    // The body must not hold the operation by shared pointer: the operation owns the body, so the
    // two would keep each other alive. When cancelled before the body runs, `result` keeps its
    // default null value.
    auto operation = base::BlockOperation::make();
    // A plain pointer: the body runs inside the operation's own main().
    operation->addExecutionBlock([block = std::move(block), result, raw = operation.get()] {
        if (!raw->isCancelled()) *result = block(*raw);
    });
    return operation;
}

}  // namespace

const std::shared_ptr<base::OperationQueue>& ZKPConcurrencyHelper::defaultOperationQueue() {
    static const std::shared_ptr<base::OperationQueue> queue = [] {
        auto q = base::OperationQueue::make(kDefaultQueueName);
        q->setMaxConcurrentOperationCount(base::OperationQueue::kDefaultMaxConcurrentOperationCount);
        return q;
    }();
    return queue;
}

base::Value ZKPConcurrencyHelper::executeSync(const WorkBlock& block,
                                              const std::shared_ptr<base::OperationQueue>& queue) {
    // Calling an empty std::function would throw inside the operation, so nothing is queued.
    if (!block) return {};
    auto result = std::make_shared<base::Value>();
    const auto& target = queue ? queue : defaultOperationQueue();
    target->addOperation(makeOperation(block, result));
    target->waitUntilAllOperationsAreFinished();
    return *result;
}

std::shared_ptr<base::BlockOperation> ZKPConcurrencyHelper::executeAsync(
    WorkBlock block, const std::shared_ptr<base::OperationQueue>& queue,
    std::shared_ptr<base::DispatchQueue> completionQueue, CompletionHandler completionHandler) {
    if (!block) return base::BlockOperation::make();
    auto result = std::make_shared<base::Value>();
    auto operation = makeOperation(std::move(block), result);
    // The completion block is set before the operation is queued, since a queued operation may
    // finish at once.
    if (completionHandler) {
        if (!completionQueue) completionQueue = base::DispatchQueue::main();
        // The operation holds itself through its completion block until that has run (then it is released).
        operation->setCompletionBlock([operation, result, completionQueue = std::move(completionQueue),
                                       handler = std::move(completionHandler)]() mutable {
            // Moving the operation out ends the completion block's hold on its own operation; the
            // lambda is mutable for that. The shared result lives on until the handler has read
            // it.
            completionQueue->async([operation = std::move(operation), result, handler = std::move(handler)] {
                handler(operation, *result);
            });
        });
    }
    (queue ? queue : defaultOperationQueue())->addOperation(operation);
    return operation;
}
