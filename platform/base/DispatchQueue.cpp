/*
 * Runs tasks for three kinds of queue on top of a shared worker pool and the main run loop.
 * `async` sends main tasks to the run loop and global tasks straight to the pool, while a serial
 * queue keeps its own list and has at most one drainer working through it. Delayed tasks wait in a
 * timer map and join their queue when due. A per-thread stack of running queues tells `sync` and
 * the reentrant calls where they are. Locks are released before tasks run, except in `once`.
 */
#include "base/DispatchQueue.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <thread>
#include <utility>

#include "base/Clock.h"
#include "base/Date.h"
#include "base/DispatchSemaphore.h"
#include "base/Error.h"
#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "base/detail/TimeDriver.h"

namespace base {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The bounded pool that runs the global queues and the serial queues.
class WorkerPool {
public:
    // Bounds the workers that are not blocked: with 64 threads of which one waits in `sync`, a
    // 65th may start.
    static constexpr std::size_t kMaxThreads = 64;

    static WorkerPool& shared() {
        static auto* pool = new WorkerPool;  // lives for the process, like its threads
        return *pool;
    }

    void enqueue(DispatchQueue::Priority priority, std::function<void()> job) {
        std::size_t spawn = 0;
        {
            std::lock_guard lock(mutex_);
            jobs_[static_cast<std::size_t>(priority)].push_back(std::move(job));
            spawn = spawnLocked();
            // With nobody idle no signal is needed, because a busy worker scans the queues again
            // before it waits.
            if (idle_ > 0) cv_.notify_one();
        }
        if (spawn) startWorker(spawn);
    }

    // A worker of the pool that is about to block in `sync` does not count toward the bound while it waits:
    // the task it waits for may need a worker of its own.
    static bool onWorker() { return tOnWorker; }
    void beginBlocking() {
        std::size_t spawn = 0;
        {
            std::lock_guard lock(mutex_);
            ++blocked_;
            // Checked again because the awaited job may have been queued while the pool was at its
            // bound; raising `blocked_` can now make room for a worker.
            spawn = spawnLocked();
        }
        if (spawn) startWorker(spawn);
    }
    void endBlocking() {
        std::lock_guard lock(mutex_);
        --blocked_;
    }

private:
    // Answers the number of a worker to start (0: none).
    std::size_t spawnLocked() {
        ZK_DCHECK_HELD(mutex_);
        std::size_t queued = 0;
        for (const auto& q : jobs_) queued += q.size();
        // Idle workers that were woken but have not taken a job yet still count as idle.
        if (queued > idle_ && threads_ - blocked_ < kMaxThreads) return ++threads_;
        return 0;
    }

    void startWorker(std::size_t n) {
        Thread::detach("dispatch worker " + std::to_string(n), [this] {
            tOnWorker = true;
            work();
        });
    }

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            std::function<void()> job;
            // Scans from index 0, the high priority, so a lower priority gets a worker when the
            // queues above it are empty.
            for (auto& q : jobs_) {
                if (!q.empty()) {
                    job = std::move(q.front());
                    q.pop_front();
                    break;
                }
            }
            if (!job) {
                ++idle_;
                // Needs no predicate: after any wakeup, spurious ones included, the loop looks
                // through the queues again.
                cv_.wait(lock);
                --idle_;
                continue;
            }
            lock.unlock();
            job();
            // Destroys the job's captures while the lock is not held, since a destructor may
            // itself queue work on this pool.
            job = nullptr;
            lock.lock();
        }
    }

    base::Mutex mutex_;
    std::condition_variable_any cv_;
    std::array<std::deque<std::function<void()>>, 4> jobs_;
    std::size_t threads_ = 0;
    std::size_t idle_ = 0;
    std::size_t blocked_ = 0;
    static thread_local bool tOnWorker;
};

// Set once by each pool thread for itself, so `sync` can tell whether its wait would tie up a
// worker.
thread_local bool WorkerPool::tOnWorker = false;

// Deadlines of `after` and of timer sources, in base::Clock time. On the real clock a thread of its own
// fires them; on the virtual clock Clock::advance does.
class DispatchTimers {
public:
    static DispatchTimers& shared() {
        static auto* timers = new DispatchTimers;  // lives for the process, like its thread
        return *timers;
    }

    void add(Date deadline, std::function<void()> fire) {
        std::lock_guard lock(mutex_);
        // The sequence number keeps keys unique and makes entries with equal deadlines fire in the
        // order they were added.
        entries_.emplace(std::make_pair(deadline, seq_++), std::move(fire));
        if (!started_) {
            started_ = true;
            std::thread([this] { work(); }).detach();
        }
        // The new entry may be earlier than the one the thread sleeps for, so it must work out its
        // wait again.
        cv_.notify_all();
    }

    std::optional<Date> next() {
        std::lock_guard lock(mutex_);
        if (entries_.empty()) return std::nullopt;
        return entries_.begin()->first.first;
    }

    // Takes one entry at a time and runs it without the lock, so a callback may add timers; one
    // that is already due by `now` fires in this same call. Removing the entry first keeps it from
    // firing twice.
    bool fireDue(Date now) {
        bool fired = false;
        for (;;) {
            std::function<void()> fire;
            {
                std::lock_guard lock(mutex_);
                if (entries_.empty() || entries_.begin()->first.first > now) break;
                fire = std::move(entries_.begin()->second);
                entries_.erase(entries_.begin());
            }
            fired = true;
            fire();
        }
        return fired;
    }

    void wake() {
        std::lock_guard lock(mutex_);
        cv_.notify_all();
    }

private:
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            // On the virtual clock this thread just sleeps until notified, leaving due entries to
            // whoever calls `fireDue`.
            if (Clock::isVirtual() || entries_.empty()) {
                cv_.wait(lock);
                continue;
            }
            double seconds = entries_.begin()->first.first.timeIntervalSince(Clock::now());
            if (seconds > 0) {
                // Keeps the conversion to clock ticks in range. A deadline 3e6 seconds away is
                // simply waited for in several rounds.
                seconds = std::min(seconds, 1e6);
                cv_.wait_for(lock, std::chrono::duration_cast<SteadyClock::duration>(
                                       std::chrono::duration<double>(seconds)));
                continue;
            }
            lock.unlock();
            fireDue(Clock::now());
            lock.lock();
        }
    }

    base::Mutex mutex_;
    std::condition_variable_any cv_;
    std::map<std::pair<Date, std::uint64_t>, std::function<void()>> entries_;
    std::uint64_t seq_ = 0;
    bool started_ = false;
};

// Queues whose tasks are running on this thread, innermost last. It nests when a task runs another
// queue's task inline.
thread_local std::vector<const DispatchQueue*> tQueueStack;

// Pops in the destructor, so the stack stays balanced even when a task throws.
struct QueueScope {
    explicit QueueScope(const DispatchQueue* q) { tQueueStack.push_back(q); }
    ~QueueScope() { tQueueStack.pop_back(); }
};

}  // namespace

struct DispatchQueue::Impl {
    std::weak_ptr<DispatchQueue> self;
    Priority priority = Priority::Default;
    base::Mutex mutex;
    std::deque<std::function<void()>> tasks;  // serial queues
    // True from the moment a drain is scheduled until it finds nothing to run. Whoever turns it on
    // under the mutex owns the draining, which is what keeps a serial queue to one task at a time.
    bool draining = false;
    int suspendCount = 0;

    // Must be entered with `draining` already true. After 64 tasks it requeues itself with the
    // flag still set, so no second drain can start in between.
    static void drain(const std::shared_ptr<DispatchQueue>& queue) {
        auto& p = *queue->impl_;
        for (int n = 0; n < 64; ++n) {
            std::function<void()> task;
            {
                std::lock_guard lock(p.mutex);
                if (p.tasks.empty() || p.suspendCount > 0) {
                    // Cleared under the same lock that `async` pushes under: a task is either seen
                    // here or finds the flag off and starts a new drain.
                    p.draining = false;
                    return;
                }
                task = std::move(p.tasks.front());
                p.tasks.pop_front();
            }
            QueueScope scope(queue.get());
            task();
        }
        // Let other queues have the pool, then go on.
        WorkerPool::shared().enqueue(p.priority, [queue] { drain(queue); });
    }
};

DispatchQueue::DispatchQueue(Kind kind, std::string label)
    : kind_(kind), label_(std::move(label)), impl_(std::make_shared<Impl>()) {}

DispatchQueue::~DispatchQueue() = default;

namespace {

// Gives `make_shared` a public constructor, since the one in the base class is protected.
struct QueueMaker : DispatchQueue {
    QueueMaker(Kind kind, std::string label) : DispatchQueue(kind, std::move(label)) {}
};

std::shared_ptr<DispatchQueue> makeQueue(DispatchQueue::Kind kind, std::string label) {
    return std::make_shared<QueueMaker>(kind, std::move(label));
}

}  // namespace

std::shared_ptr<DispatchQueue> DispatchQueue::main() {
    // Allocated and not freed, so the queue outlives static destruction while other threads may
    // still use it.
    static auto* queue = new std::shared_ptr<DispatchQueue>([] {
        auto q = makeQueue(Kind::Main, "com.zelkara.main-queue");
        q->impl_->self = q;
        return q;
    }());
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global(Priority priority) {
    static auto* queues = new std::array<std::shared_ptr<DispatchQueue>, 4>([] {
        std::array<std::shared_ptr<DispatchQueue>, 4> a;
        const char* labels[] = {"com.zelkara.global.high", "com.zelkara.global.default",
                                "com.zelkara.global.low", "com.zelkara.global.background"};
        for (std::size_t i = 0; i < 4; ++i) {
            a[i] = makeQueue(Kind::Global, labels[i]);
            // The index doubles as the priority, so the labels must stay in the order of the enum.
            a[i]->impl_->priority = static_cast<Priority>(i);
            a[i]->impl_->self = a[i];
        }
        return a;
    }());
    return (*queues)[static_cast<std::size_t>(priority)];
}

std::shared_ptr<DispatchQueue> DispatchQueue::serial(std::string label) {
    auto q = makeQueue(Kind::Serial, std::move(label));
    q->impl_->self = q;
    return q;
}

std::shared_ptr<DispatchQueue> DispatchQueue::current() {
    if (!tQueueStack.empty()) return const_cast<DispatchQueue*>(tQueueStack.back())->shared_from_this();
    if (Thread::isMainThread()) return main();
    return nullptr;
}

bool DispatchQueue::isCurrent() const {
    if (kind_ == Kind::Main) return Thread::isMainThread();
    // Searches the whole stack, not just its top. If a task of serial queue A calls `sync` on a
    // global queue, the stack is A, global; A still counts as current, and a `sync` onto it throws
    // instead of hanging.
    return std::find(tQueueStack.begin(), tQueueStack.end(), this) != tQueueStack.end();
}

void DispatchQueue::async(std::function<void()> task) {
    auto self = shared_from_this();
    switch (kind_) {
        case Kind::Main:
            RunLoop::main().perform(
                [self, task = std::move(task)] {
                    QueueScope scope(self.get());
                    task();
                },
                kCommonRunLoopModes);
            return;
        case Kind::Global:
            WorkerPool::shared().enqueue(impl_->priority, [self, task = std::move(task)] {
                QueueScope scope(self.get());
                task();
            });
            return;
        case Kind::Serial: {
            bool start = false;
            {
                std::lock_guard lock(impl_->mutex);
                impl_->tasks.push_back(std::move(task));
                // Just the push that finds the queue undrained starts a drain; later ones append.
                // On a suspended queue tasks pile up until `resume`.
                if (!impl_->draining && impl_->suspendCount == 0) start = impl_->draining = true;
            }
            if (start) WorkerPool::shared().enqueue(impl_->priority, [self] { Impl::drain(self); });
            return;
        }
    }
}

bool DispatchQueue::runIfIdle(std::function<void()>& task, int budget) {
    if (kind_ != Kind::Serial) return false;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->draining || impl_->suspendCount > 0) return false;
        // Claims the queue as a pool drain would, so tasks queued from now on wait in the list.
        // Not draining and not suspended also means the list is empty, so running `task` first
        // keeps FIFO order.
        impl_->draining = true;
    }
    auto self = shared_from_this();
    {
        QueueScope scope(this);
        auto run = std::move(task);
        task = nullptr;
        run();
    }
    // Starts at 1 because the caller's task counts toward the budget: with 16, up to 15 queued
    // tasks follow it.
    for (int n = 1;; ++n) {
        std::function<void()> next;
        {
            std::lock_guard lock(impl_->mutex);
            if (impl_->tasks.empty() || impl_->suspendCount > 0) {
                impl_->draining = false;
                return true;
            }
            // Leaves with `draining` still set; the pool job queued below takes over the claim.
            if (n >= budget) break;
            next = std::move(impl_->tasks.front());
            impl_->tasks.pop_front();
        }
        QueueScope scope(this);
        next();
    }
    WorkerPool::shared().enqueue(impl_->priority, [self] { Impl::drain(self); });
    return true;
}

void DispatchQueue::sync(std::function<void()> task) {
    if (kind_ == Kind::Global) {
        QueueScope scope(this);
        task();
        return;
    }
    if (isCurrent()) throw InternalInconsistency("sync onto the current queue would deadlock");
    DispatchSemaphore done;
    // Capturing by reference works because this frame stays alive until the signal. The task is
    // queued before `beginBlocking`, so that its spawn check sees the pending job.
    async([&] {
        task();
        done.signal();
    });
    bool onWorker = WorkerPool::onWorker();
    // Without this, 64 workers all waiting in `sync` would fill the bound and leave no thread for
    // the tasks they wait for.
    if (onWorker) WorkerPool::shared().beginBlocking();
    done.wait();
    if (onWorker) WorkerPool::shared().endBlocking();
}

void DispatchQueue::syncReentrant(std::function<void()> task) {
    if (isCurrent()) {
        task();
        return;
    }
    sync(std::move(task));
}

void DispatchQueue::asyncReentrant(std::function<void()> task) {
    if (isCurrent()) {
        // Inline here means the task finishes before this call returns, ahead of tasks already
        // waiting in the queue.
        task();
        return;
    }
    async(std::move(task));
}

void DispatchQueue::after(double seconds, std::function<void()> task) {
    // Written as a negation so that not-a-number, like zero and negative delays, queues the task
    // at once.
    if (!(seconds > 0)) {
        async(std::move(task));
        return;
    }
    auto self = shared_from_this();
    // The timer holds the queue alive and only queues the task when due, so a suspended or busy
    // queue can delay it further.
    DispatchTimers::shared().add(Clock::now().addingTimeInterval(seconds),
                                 [self, task = std::move(task)]() mutable { self->async(std::move(task)); });
}

void DispatchQueue::suspend() {
    if (kind_ != Kind::Serial) throw InternalInconsistency("Only a serial queue can be suspended");
    std::lock_guard lock(impl_->mutex);
    ++impl_->suspendCount;
}

void DispatchQueue::resume() {
    if (kind_ != Kind::Serial) throw InternalInconsistency("Only a serial queue can be suspended");
    bool start = false;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->suspendCount == 0) throw InternalInconsistency("Over-resume of a DispatchQueue");
        // Starts a drain at the last matching resume, when tasks wait and nobody is draining.
        // After two suspends the first resume leaves the count at 1 and starts nothing; a drain
        // that is still running carries on by itself.
        if (--impl_->suspendCount == 0 && !impl_->draining && !impl_->tasks.empty()) start = impl_->draining = true;
    }
    if (start) WorkerPool::shared().enqueue(impl_->priority, [self = shared_from_this()] { Impl::drain(self); });
}

bool DispatchQueue::isSuspended() const {
    if (kind_ != Kind::Serial) return false;
    std::lock_guard lock(impl_->mutex);
    return impl_->suspendCount > 0;
}

// Not std::call_once: under ThreadSanitizer a throwing body leaves its flag "running" and every later caller
// hangs.
void DispatchQueue::once(OnceFlag& flag, const std::function<void()>& task) {
    // Pairs with the release store below: a caller that sees true also sees everything the task
    // wrote.
    if (flag.done_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(flag.mutex_);
    // Another caller may have finished while this one waited for the lock; the mutex already gives
    // the ordering, so relaxed is enough.
    if (flag.done_.load(std::memory_order_relaxed)) return;
    task();
    // Reached only if the task returned, so after an exception the flag stays false and the next
    // caller tries again.
    flag.done_.store(true, std::memory_order_release);
}

namespace detail {

std::optional<Date> nextDispatchDeadline() { return DispatchTimers::shared().next(); }

bool fireDueDispatchTimers(Date now) { return DispatchTimers::shared().fireDue(now); }

// Makes the timer thread look at the clock again, which it otherwise does just on a new entry or
// when its wait runs out.
void wakeDispatchTimerThread() { DispatchTimers::shared().wake(); }

void addDispatchTimer(Date deadline, std::function<void()> fire) {
    DispatchTimers::shared().add(deadline, std::move(fire));
}

}  // namespace detail
}  // namespace base
