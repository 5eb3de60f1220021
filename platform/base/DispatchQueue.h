#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/SequenceChecker.h"

namespace base {

// Once-only initialisation flag for DispatchQueue::once.
class OnceFlag {
public:
    OnceFlag() = default;
    OnceFlag(const OnceFlag&) = delete;
    OnceFlag& operator=(const OnceFlag&) = delete;

private:
    friend class DispatchQueue;
    std::atomic<bool> done_{false};
    base::Mutex mutex_;
};

// A queue of tasks. The main queue is drained by the main run loop (in its common modes), one task at a
// time in FIFO order; global queues run tasks concurrently on a bounded pool of worker threads; serial
// queues run one task at a time, in FIFO order, on the pool.
class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
public:
    enum class Priority { High, Default, Low, Background };
    enum class Kind { Main, Global, Serial };

    static std::shared_ptr<DispatchQueue> main();
    static std::shared_ptr<DispatchQueue> global(Priority priority = Priority::Default);
    static std::shared_ptr<DispatchQueue> serial(std::string label);
    // The queue whose task is running on the calling thread (the main queue on the main thread outside
    // any queue's task); none on other threads.
    static std::shared_ptr<DispatchQueue> current();

    virtual ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    const std::string& label() const { return label_; }
    Kind kind() const { return kind_; }
    // The calling code runs on this queue (inside one of its tasks, a `sync` onto it included, or, for the
    // main queue, on the main thread).
    bool isCurrent() const;

    void async(std::function<void()> task);
    // Runs `task` on the queue and waits for it. A `sync` onto the serial or main queue the caller already
    // runs on would wait for itself: it throws InternalInconsistency "sync onto the current queue would
    // deadlock". On a global queue the task runs inline on the calling thread.
    void sync(std::function<void()> task);
    // `sync` when the caller is elsewhere, inline when it already runs on this queue.
    void syncReentrant(std::function<void()> task);
    // `async` when the caller is elsewhere, inline when it already runs on this queue.
    void asyncReentrant(std::function<void()> task);
    // A serial queue with no task running or waiting runs `task` now on the calling thread, as its own
    // task (isCurrent() holds meanwhile), then the tasks queued meanwhile, up to `budget` in all; what is
    // left goes to the pool. Answers false, leaving `task` alone, when the queue is busy or not serial.
    bool runIfIdle(std::function<void()>& task, int budget = 16);
    // Queues `task` after `seconds` of base::Clock time (virtual clock included).
    void after(double seconds, std::function<void()> task);

    // A serial queue's suspensions nest: while one is held no further task starts (a running task, one that
    // waits in a `sync` included, completes first); `resume` undoes one. Neither waits. Over-resume, and
    // either on a queue that is not serial, throws InternalInconsistency.
    void suspend();
    void resume();
    bool isSuspended() const;

    // Runs `task` the first time it is called with `flag`; callers that come meanwhile wait for it. A task
    // that throws does not count: the exception reaches its caller and the next caller runs its own task.
    static void once(OnceFlag& flag, const std::function<void()>& task);

protected:
    DispatchQueue(Kind kind, std::string label);

private:
    struct Impl;
    friend struct Impl;
    const Kind kind_;
    const std::string label_;
    std::shared_ptr<Impl> impl_;
};

}  // namespace base
