/*
 * Keeps an entry for each added operation until it finishes, and takes it from waiting to picked
 * to running. State announcements drive this: a change of readiness or cancellation leads to
 * evaluateReady and a finish to checkFinished, and both go on to schedule, which picks ready
 * entries while the width allows. Picked entries wait in toStart for a worker thread or, on the
 * main queue, for a block on the main dispatch queue; run then starts them. One mutex guards the
 * lists, counters and entry flags. Operations are called without it, because their announcements
 * come back here and take it.
 */
#include "base/OperationQueue.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

#include "base/BlockOperation.h"
#include "base/DispatchQueue.h"
#include "base/Error.h"
#include "base/ObserverToken.h"
#include "base/Operation.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"

namespace base {
namespace {

// Set by run while an operation starts. It is weak, so a thread's record does not keep a released
// queue alive.
thread_local std::weak_ptr<OperationQueue> tCurrentQueue;

// Twice the processor count, held between 16 and 64: 4 processors give 16, 12 give 24 and 40 give
// 64.
std::int64_t defaultWidth() {
    auto hw = static_cast<std::int64_t>(Thread::processorCount());
    return std::clamp<std::int64_t>(2 * hw, 16, 64);
}

// The queue's record of one operation. The flags are guarded by the queue's mutex; `ready` is a
// cached answer of isReady(), so schedule can scan entries without calling into operations.
struct Entry {
    std::shared_ptr<Operation> op;
    ObserverToken token;
    bool ready = false;
    std::uint64_t readyGeneration = 0;
    bool started = false;
    bool done = false;
};

}  // namespace

// Shared, because worker threads and main-thread blocks hold it while they work, even when the
// OperationQueue itself has been released.
struct OperationQueue::Impl : std::enable_shared_from_this<OperationQueue::Impl> {
    bool isMain = false;
    std::weak_ptr<OperationQueue> owner;

    mutable base::Mutex mutex;
    std::condition_variable_any idleCv;
    std::condition_variable_any workCv;
    std::string name;
    std::list<std::shared_ptr<Entry>> entries;  // waiting and running, in the order added
    // Entries already picked: they stay in `entries` too and already count in `running`.
    std::deque<std::shared_ptr<Entry>> toStart;
    std::int64_t width = kDefaultMaxConcurrentOperationCount;
    bool suspended = false;
    std::size_t running = 0;
    // Raised under the mutex before the thread is made, so two callers cannot both take the last
    // place within the width.
    std::size_t workers = 0;
    std::size_t idleWorkers = 0;

    std::size_t effectiveWidthLocked() const {
        ZK_DCHECK_HELD(mutex);
        if (isMain) return 1;
        return static_cast<std::size_t>(width < 1 ? defaultWidth() : width);
    }

    // Asks the operation without the mutex, so two threads may evaluate the same entry at once.
    // The generation lets the latest one win: if A takes 1 and reads false, then B takes 2 and
    // stores true, A's late false is dropped because 1 is not 2. Otherwise a ready operation could
    // stay waiting.
    void evaluateReady(const std::shared_ptr<Entry>& entry) {
        std::uint64_t generation;
        {
            std::lock_guard lock(mutex);
            if (entry->done || entry->started) return;
            generation = ++entry->readyGeneration;
        }
        bool ready = entry->op->isReady();
        {
            std::lock_guard lock(mutex);
            if (entry->readyGeneration == generation) entry->ready = ready;
        }
        schedule();
    }

    // Reached both from the finish announcement and from run, so `done` makes sure the entry is
    // removed and its slot given back once.
    void checkFinished(const std::shared_ptr<Entry>& entry) {
        if (!entry->op->isFinished()) return;
        // Declared outside the locked block, so the token taken from the entry is destroyed after
        // the mutex is released.
        ObserverToken token;
        {
            std::lock_guard lock(mutex);
            if (entry->done) return;
            entry->done = true;
            token = std::move(entry->token);
            entries.remove(entry);
            // An operation can finish without having been picked here; it then held no slot.
            if (entry->started) --running;
            if (entries.empty()) idleCv.notify_all();
        }
        schedule();
    }

    // Picks entries in the order added and gives them their slots at once, before a thread takes
    // them. With width 2, one running and three ready, it picks just the first; the next call
    // after a finish picks the second. Must be called without the mutex.
    void schedule() {
        std::size_t added = 0;
        bool spawn = false;
        {
            std::lock_guard lock(mutex);
            if (suspended) return;
            std::size_t w = effectiveWidthLocked();
            for (auto& e : entries) {
                if (running >= w) break;
                if (e->started || e->done || !e->ready) continue;
                e->started = true;
                ++running;
                toStart.push_back(e);
                ++added;
            }
            if (!added) return;
            if (!isMain) {
                for (std::size_t i = 0; i < std::min(added, idleWorkers); ++i) workCv.notify_one();
                // Makes at most one thread here; work makes further ones as they are needed. For
                // three picked entries and no workers, the first worker takes one, sees two left
                // and starts a second, which sees one left and starts a third.
                if (toStart.size() > idleWorkers && workers < w) {
                    ++workers;
                    spawn = true;
                }
            }
        }
        if (isMain) {
            auto self = shared_from_this();
            // One block for each picked entry, since runNext takes a single entry.
            for (std::size_t i = 0; i < added; ++i) DispatchQueue::main()->async([self] { self->runNext(); });
            return;
        }
        if (spawn) startWorker();
    }

    // The caller has already counted the new thread in `workers`, and must not hold the mutex,
    // which is taken here to read the name.
    void startWorker() {
        auto self = shared_from_this();
        std::string label;
        {
            std::lock_guard lock(mutex);
            label = name.empty() ? "OperationQueue" : name;
        }
        Thread::detach(label, [self] { self->work(); });
    }

    // The loop of a worker thread. The mutex is held except while an operation runs, a thread is
    // made or the worker waits.
    void work() {
        std::unique_lock lock(mutex);
        for (;;) {
            if (!toStart.empty()) {
                auto entry = std::move(toStart.front());
                toStart.pop_front();
                // More to start than idle workers: bring in one more while the width allows.
                bool spawn = false;
                if (toStart.size() > idleWorkers && workers < effectiveWidthLocked()) {
                    ++workers;
                    spawn = true;
                }
                lock.unlock();
                if (spawn) startWorker();
                run(entry);
                // Dropped before the mutex is taken again, so that if this is the last reference,
                // the operation is destroyed outside the lock.
                entry.reset();
                lock.lock();
                continue;
            }
            ++idleWorkers;
            bool timedOut = workCv.wait_for(lock, std::chrono::seconds(2)) == std::cv_status::timeout;
            --idleWorkers;
            // An entry may arrive just as the wait times out, so the worker leaves only when there
            // is nothing to start. The check and the count change under one lock, so schedule does
            // not rely on a worker that is leaving.
            if (timedOut && toStart.empty()) {
                --workers;
                return;
            }
        }
    }

    void runNext() {
        std::shared_ptr<Entry> entry;
        {
            std::lock_guard lock(mutex);
            if (toStart.empty()) return;
            entry = std::move(toStart.front());
            toStart.pop_front();
        }
        run(entry);
    }

    // A concurrent operation may still be executing when start returns: checkFinished then does
    // nothing, the thread is free for other work, and the slot is kept until the finish is
    // announced.
    void run(const std::shared_ptr<Entry>& entry) {
        auto& op = entry->op;
        if (!op->isCancelled() && !op->isReady()) {
            // Became unready after it was picked (a dependency added meanwhile): back to waiting.
            {
                std::lock_guard lock(mutex);
                entry->started = false;
                entry->ready = false;
                --running;
            }
            evaluateReady(entry);
            return;
        }
        auto previous = tCurrentQueue;
        tCurrentQueue = owner;
        // The operation may have been started elsewhere since it was added, and start would throw.
        // A cancelled one is passed to start as well.
        if (!op->isExecuting() && !op->isFinished()) op->start();
        // Restored rather than cleared, for an operation run from within another on the same
        // thread.
        tCurrentQueue = previous;
        checkFinished(entry);
    }
};

OperationQueue::OperationQueue(bool isMain, std::string name) : impl_(std::make_shared<Impl>()) {
    impl_->isMain = isMain;
    impl_->name = std::move(name);
}

OperationQueue::~OperationQueue() = default;

std::shared_ptr<OperationQueue> OperationQueue::make(std::string name) {
    auto q = std::shared_ptr<OperationQueue>(new OperationQueue(false, std::move(name)));
    q->impl_->owner = q;
    return q;
}

std::shared_ptr<OperationQueue> OperationQueue::mainQueue() {
    // Allocated and not deleted, so the main queue outlives the destruction of static objects at
    // exit.
    static auto* queue = new std::shared_ptr<OperationQueue>([] {
        auto q = std::shared_ptr<OperationQueue>(new OperationQueue(true, "Main Queue"));
        q->impl_->owner = q;
        return q;
    }());
    return *queue;
}

std::shared_ptr<OperationQueue> OperationQueue::currentQueue() {
    if (auto q = tCurrentQueue.lock()) return q;
    if (Thread::isMainThread()) return mainQueue();
    return nullptr;
}

void OperationQueue::addOperation(const std::shared_ptr<Operation>& operation) {
    if (!operation) return;
    if (operation->isExecuting() || operation->isFinished())
        throw InternalInconsistency("An executing or finished operation cannot be added to a queue");
    if (!operation->markEnqueued()) throw InternalInconsistency("The operation is already in a queue");
    auto entry = std::make_shared<Entry>();
    entry->op = operation;
    // Weak references: the entry owns the operation, so an observer holding the entry strongly
    // could keep both alive in a cycle.
    std::weak_ptr<Impl> weakQueue = impl_;
    std::weak_ptr<Entry> weakEntry = entry;
    auto token =
        operation->addStateObserver([weakQueue, weakEntry](Operation&, std::string_view key, bool prior) {
            if (prior) return;
            auto q = weakQueue.lock();
            auto e = weakEntry.lock();
            if (!q || !e) return;
            if (key == kOperationIsFinishedKey) {
                q->checkFinished(e);
            } else if (key == kOperationIsReadyKey || key == kOperationIsCancelledKey) {
                q->evaluateReady(e);
            }
        });
    {
        std::lock_guard lock(impl_->mutex);
        entry->token = std::move(token);
        impl_->entries.push_back(entry);
    }
    // An operation that was ready before it was added may have nothing more to announce, so it is
    // asked once here.
    impl_->evaluateReady(entry);
}

void OperationQueue::addOperations(const std::vector<std::shared_ptr<Operation>>& operations,
                                   bool waitUntilFinished) {
    for (const auto& op : operations) addOperation(op);
    // Waits only after the whole list is added, so an operation may depend on a later one in it.
    if (waitUntilFinished)
        for (const auto& op : operations) op->waitUntilFinished();
}

std::shared_ptr<BlockOperation> OperationQueue::addOperationWithBlock(std::function<void()> block) {
    auto op = BlockOperation::make(std::move(block));
    addOperation(op);
    return op;
}

std::int64_t OperationQueue::maxConcurrentOperationCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->isMain ? 1 : impl_->width;
}

void OperationQueue::setMaxConcurrentOperationCount(std::int64_t count) {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->isMain) return;
        // Any count below 1 is stored as the default constant, which the getter then returns
        // instead of the actual width.
        impl_->width = count < 1 ? kDefaultMaxConcurrentOperationCount : count;
    }
    // A larger width can start waiting operations now. A smaller one stops nothing; new picks wait
    // until `running` falls below it.
    impl_->schedule();
}

std::uint64_t OperationQueue::operationCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->entries.size();
}

std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<std::shared_ptr<Operation>> ops;
    for (const auto& e : impl_->entries) ops.push_back(e->op);
    return ops;
}

void OperationQueue::cancelAllOperations() {
    // Goes over a copy, as cancel announces a change that leads to evaluateReady, which takes the
    // mutex.
    for (const auto& op : operations()) op->cancel();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
    std::unique_lock lock(impl_->mutex);
    impl_->idleCv.wait(lock, [&] { return impl_->entries.empty(); });
}

void OperationQueue::setSuspended(bool suspended) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->suspended = suspended;
    }
    // While suspended, evaluations still store readiness but pick nothing, so resuming has to
    // catch up.
    if (!suspended) impl_->schedule();
}

bool OperationQueue::isSuspended() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->suspended;
}

std::string OperationQueue::name() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->name;
}

void OperationQueue::setName(std::string name) {
    std::lock_guard lock(impl_->mutex);
    impl_->name = std::move(name);
}

}  // namespace base
