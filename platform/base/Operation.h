#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/ObserverToken.h"

namespace base {

inline constexpr std::string_view kOperationIsReadyKey = "isReady";
inline constexpr std::string_view kOperationIsExecutingKey = "isExecuting";
inline constexpr std::string_view kOperationIsFinishedKey = "isFinished";
inline constexpr std::string_view kOperationIsCancelledKey = "isCancelled";

// A unit of work with the states ready, executing, finished and cancelled, dependencies and a completion.
//
// A plain operation overrides `main`; `start` runs it (unless cancelled) and the operation is finished when
// `main` returns. A concurrent operation overrides `start`, `isConcurrent`, `isExecuting` and `isFinished`,
// stays executing until it finishes itself, and announces every change of its own states with
// `willChangeValueForKey`/`didChangeValueForKey` and the keys "isReady", "isExecuting", "isFinished",
// "isCancelled": queues and observers learn of state changes only through these announcements.
class Operation : public std::enable_shared_from_this<Operation> {
public:
    // Told `key` and whether the call comes before the change (`prior`) or after it.
    using StateObserver = std::function<void(Operation& operation, std::string_view key, bool prior)>;

    Operation();
    virtual ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    // Runs the operation on the calling thread. Throws InternalInconsistency when it is already executing
    // or finished, or (non-concurrent) when it is not ready.
    virtual void start();
    virtual void main() {}
    // Marks the operation cancelled (once); a cancelled operation becomes ready whatever its dependencies.
    virtual void cancel();

    virtual bool isReady() const;
    virtual bool isExecuting() const;
    virtual bool isFinished() const;
    virtual bool isCancelled() const;
    virtual bool isConcurrent() const { return false; }
    bool isAsynchronous() const { return isConcurrent(); }

    // `dependency` must finish before this operation is ready. Throws InternalInconsistency when this
    // operation is executing or finished.
    void addDependency(const std::shared_ptr<Operation>& dependency);
    void removeDependency(const std::shared_ptr<Operation>& dependency);
    std::vector<std::shared_ptr<Operation>> dependencies() const;

    // Runs once, on the thread that finished the operation, right after it became finished (also after a
    // cancellation); then it is released.
    void setCompletionBlock(std::function<void()> block);
    bool hasCompletionBlock() const;

    // Blocks until the operation is finished.
    void waitUntilFinished();

    std::string name() const;
    void setName(std::string name);

    // Observes the state announcements (on the announcing thread, over a snapshot of the observers).
    [[nodiscard]] ObserverToken addStateObserver(StateObserver observer);

    // Announcements: every change of a state that a subclass keeps itself goes between these two calls.
    void willChangeValueForKey(std::string_view key);
    void didChangeValueForKey(std::string_view key);

private:
    struct Impl;
    friend class OperationQueue;
    // Marks the operation as queued; false when it already was.
    bool markEnqueued();
    void dependencyFinished();
    void notifyObservers(std::string_view key, bool prior);
    std::unique_ptr<Impl> impl_;
};

}  // namespace base
