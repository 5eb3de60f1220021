/*
 * Holds notifications back until the thread's run loop is ready for them, then posts them through
 * the center. An enqueued notification is posted at once, scheduled as a run-loop task that
 * carries its id, or left for the observer that fires before the loop waits. Both delayed paths
 * end in postWaiting(), which takes the entry out under the mutex and posts it unlocked; an id
 * dequeued in the meantime is simply not found.
 */
#include "base/NotificationQueue.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/SequenceChecker.h"

namespace base {
namespace {

// Each selected criterion must agree, and two notifications without a sender count as having the
// same one. With both bits set, equal names from different senders stay apart.
bool coalesces(const Notification& a, const Notification& b, unsigned mask) {
    if (mask == NotificationQueue::kCoalesceNone) return false;
    if ((mask & NotificationQueue::kCoalesceOnName) && a.name != b.name) return false;
    if ((mask & NotificationQueue::kCoalesceOnSender) && a.object.get() != b.object.get()) return false;
    return true;
}

}  // namespace

struct NotificationQueue::Impl : std::enable_shared_from_this<NotificationQueue::Impl> {
    struct Waiting {
        std::uint64_t id;
        Notification notification;
        PostingStyle style;
        std::vector<std::string> modes;
    };

    // Not owned: the center has to outlive the queue.
    NotificationCenter* center = nullptr;
    std::shared_ptr<RunLoop> loop;
    mutable base::Mutex mutex;
    std::deque<Waiting> waiting;
    std::uint64_t nextId = 1;
    ObserverToken idleObserver;

    bool modeMatches(const std::vector<std::string>& modes) const {
        // When the loop reports no current mode, the default one is assumed.
        std::string mode = loop->currentMode().value_or(std::string(kDefaultRunLoopMode));
        if (modes.empty()) return mode == kDefaultRunLoopMode;
        for (const auto& m : modes) {
            if (m == mode) return true;
            if (m == kCommonRunLoopModes && loop->isCommonMode(mode)) return true;
        }
        return false;
    }

    void postWaiting(std::uint64_t id) {
        std::optional<Notification> n;
        {
            std::lock_guard lock(mutex);
            auto it =
                std::find_if(waiting.begin(), waiting.end(), [&](const Waiting& w) { return w.id == id; });
            if (it == waiting.end()) return;
            n = std::move(it->notification);
            waiting.erase(it);
        }
        // Posted after unlocking, since an observer may enqueue or dequeue on this same queue.
        center->post(*n);
    }

    void postIdle() {
        // Ids are collected first because posting can change the deque. What an observer enqueues
        // as idle during this round waits for the next one.
        std::vector<std::uint64_t> ids;
        {
            std::lock_guard lock(mutex);
            for (const auto& w : waiting)
                if (w.style == PostingStyle::WhenIdle && modeMatches(w.modes)) ids.push_back(w.id);
        }
        for (auto id : ids) postWaiting(id);
    }
};

NotificationQueue& NotificationQueue::defaultQueue() {
    thread_local NotificationQueue queue(NotificationCenter::defaultCenter());
    return queue;
}

NotificationQueue::NotificationQueue(NotificationCenter& center) : impl_(std::make_shared<Impl>()) {
    impl_->center = &center;
    // Ties the queue to the run loop of the thread that constructs it.
    impl_->loop = RunLoop::current().shared_from_this();
    // Weak, because the state holds the observer's token: a strong capture would let the callback
    // keep its own owner alive.
    std::weak_ptr<Impl> weak = impl_;
    impl_->idleObserver = impl_->loop->addObserver(RunLoop::kBeforeWaiting, [weak](RunLoop::Activity) {
        if (auto p = weak.lock()) p->postIdle();
    });
}

NotificationQueue::~NotificationQueue() = default;

void NotificationQueue::enqueue(Notification notification, PostingStyle style, unsigned coalesce,
                                std::vector<std::string> modes) {
    if (style == PostingStyle::Now) {
        // Matching entries still waiting would otherwise arrive after the newer notification.
        dequeueNotificationsMatching(notification, coalesce);
        impl_->center->post(notification);
        return;
    }
    std::uint64_t id;
    {
        std::lock_guard lock(impl_->mutex);
        // The waiting entry keeps its own user info, style and modes; nothing of the new one is
        // merged in.
        for (const auto& w : impl_->waiting)
            if (coalesces(w.notification, notification, coalesce)) return;  // absorbed by the waiting one
        id = impl_->nextId++;
        // `modes` is copied, as the scheduling below still reads it.
        impl_->waiting.push_back(Impl::Waiting{id, std::move(notification), style, modes});
    }
    if (style == PostingStyle::ASAP) {
        std::weak_ptr<Impl> weak = impl_;
        auto task = [weak, id] {
            if (auto p = weak.lock()) p->postWaiting(id);
        };
        if (modes.empty()) {
            impl_->loop->perform(std::move(task), kDefaultRunLoopMode);
        } else {
            impl_->loop->perform(std::move(task), modes);
        }
    } else {
        // Gets a sleeping loop to come round to its before-waiting stage, where postIdle() runs.
        impl_->loop->wakeUp();
    }
}

void NotificationQueue::dequeueNotificationsMatching(const Notification& notification, unsigned coalesce) {
    // Declared before the lock, so that the dropped notifications are released after unlocking.
    std::deque<Impl::Waiting> dropped;
    std::lock_guard lock(impl_->mutex);
    // Stable, so that the entries that stay keep their order; the matching ones gather at the
    // back.
    auto it = std::stable_partition(impl_->waiting.begin(), impl_->waiting.end(), [&](const Impl::Waiting& w) {
        return !coalesces(w.notification, notification, coalesce);
    });
    std::move(it, impl_->waiting.end(), std::back_inserter(dropped));
    impl_->waiting.erase(it, impl_->waiting.end());
}

std::size_t NotificationQueue::waitingCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->waiting.size();
}

}  // namespace base
