#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace base {

class Operation;
class BlockOperation;

// Runs operations once they are ready, at most `maxConcurrentOperationCount` at a time, in the order they
// were added among those ready. Each queue has its own worker threads (made on demand, ended when idle);
// the main queue runs its operations one at a time on the main thread, from the main run loop.
class OperationQueue : public std::enable_shared_from_this<OperationQueue> {
public:
    // The width the system picks (concurrent).
    static constexpr std::int64_t kDefaultMaxConcurrentOperationCount = -1;

    static std::shared_ptr<OperationQueue> make(std::string name = {});
    static std::shared_ptr<OperationQueue> mainQueue();
    // The queue whose operation runs on the calling thread (the main queue on the main thread); none else.
    static std::shared_ptr<OperationQueue> currentQueue();

    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    // Throws InternalInconsistency when the operation is in a queue already, executing or finished.
    void addOperation(const std::shared_ptr<Operation>& operation);
    void addOperations(const std::vector<std::shared_ptr<Operation>>& operations, bool waitUntilFinished);
    std::shared_ptr<BlockOperation> addOperationWithBlock(std::function<void()> block);

    std::int64_t maxConcurrentOperationCount() const;
    // 1 makes a serial queue; kDefaultMaxConcurrentOperationCount (or any value below 1) the default width.
    void setMaxConcurrentOperationCount(std::int64_t count);
    // Waiting and running operations.
    std::uint64_t operationCount() const;
    std::vector<std::shared_ptr<Operation>> operations() const;
    void cancelAllOperations();
    // Blocks until the queue holds no operation, those added meanwhile included. Must not be called from
    // an operation of this queue (it would wait for itself).
    void waitUntilAllOperationsAreFinished();
    // A suspended queue starts no operation (running ones go on).
    void setSuspended(bool suspended);
    bool isSuspended() const;
    std::string name() const;
    void setName(std::string name);

private:
    struct Impl;
    OperationQueue(bool isMain, std::string name);
    std::shared_ptr<Impl> impl_;
};

}  // namespace base
