/*
 * Fires a handler on a queue at set times by keeping one deadline and asking the time driver to
 * call back when it comes. That callback lands in onDeadline, which counts the event, queues
 * runHandler when none is under way, moves the deadline on and sets the next callback. All state
 * sits in Impl under its mutex; the handlers themselves run with the mutex free, so they may call
 * back into the source. Callbacks are set only once there is a timer and the suspend count is down
 * to 0.
 */
#include "base/DispatchTimerSource.h"

#include <cmath>
#include <mutex>

#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Error.h"
#include "base/SequenceChecker.h"
#include "base/detail/TimeDriver.h"

namespace base {

// Kept apart from the source so that a queued handler call can hold it alive after the source
// itself is gone.
struct DispatchTimerSource::Impl : std::enable_shared_from_this<DispatchTimerSource::Impl> {
    mutable Mutex mutex;
    std::shared_ptr<DispatchQueue> queue;
    std::function<void()> handler;
    std::function<void()> cancelHandler;
    double interval = 0;
    double leeway = 0;
    bool armed = false;   // a timer is set and has events to come
    bool missed = false;  // an event came while suspended
    bool cancelled = false;
    int suspendCount = 1;
    // Grows whenever setTimer, resume or cancel makes earlier callbacks stale; onDeadline ignores
    // a callback that carries an older number.
    std::uint64_t generation = 0;
    Date deadline;
    // Events counted since the last handler call began; runHandler moves them to `delivering`,
    // which pendingEvents reports.
    unsigned long pending = 0;
    unsigned long delivering = 0;
    bool handlerBusy = false;  // a handler call is queued or running

    void scheduleLocked() {
        ZK_DCHECK_HELD(mutex);
        // Weak, so that a far deadline does not keep a dropped source alive.
        std::weak_ptr<Impl> weak = shared_from_this();
        std::uint64_t gen = generation;
        detail::addDispatchTimer(deadline, [weak, gen] {
            if (auto p = weak.lock()) p->onDeadline(gen);
        });
    }

    // One handler call at a time, also on a concurrent queue: events that come while a call is queued or
    // running are merged into the next one.
    void deliverLocked() {
        ++pending;
        if (handlerBusy) return;
        handlerBusy = true;
        queueHandlerLocked();
    }

    void queueHandlerLocked() {
        auto self = shared_from_this();
        queue->async([self] { self->runHandler(); });
    }

    // On the queue.
    void runHandler() {
        std::function<void()> h;
        {
            std::lock_guard lock(mutex);
            if (!cancelled) {
                // Three events during one call make pending 3, and the next call takes them all as
                // one.
                delivering = std::exchange(pending, 0);
                h = handler;
            }
        }
        if (h) h();
        h = nullptr;
        std::function<void()> cancelNow;
        {
            std::lock_guard lock(mutex);
            if (cancelled) {
                handlerBusy = false;
                cancelNow = std::move(cancelHandler);
            } else if (pending > 0) {
                // handlerBusy stays true, so an event coming in between only counts up.
                queueHandlerLocked();
            } else {
                handlerBusy = false;
            }
        }
        // A cancel that came while the handler was queued or running left its handler for here.
        if (cancelNow) cancelNow();
    }

    void advanceDeadlineLocked() {
        if (!(interval > 0)) {  // not a number too: a deadline that is not a number would fire for ever
            armed = false;
            return;
        }
        double now = Clock::now().timeIntervalSince1970();
        double next = deadline.timeIntervalSince1970() + interval;
        // Skips deadlines already past: with interval 10, deadline 100 and now 135, next is 110,
        // then 110 + 3 * 10 = 140. The small addend carries an exact hit on, so at now 130 the
        // result is 140 too, not 130.
        if (next <= now) next += std::ceil((now - next) / interval + 1e-9) * interval;
        if (next <= now) next = now + interval;
        deadline = Date(next);
    }

    void onDeadline(std::uint64_t gen) {
        std::lock_guard lock(mutex);
        if (cancelled || gen != generation || !armed) return;
        if (suspendCount > 0) {
            // No new callback is set here; resume delivers this one event, however many intervals
            // went by.
            missed = true;
            return;
        }
        deliverLocked();
        advanceDeadlineLocked();
        if (armed) scheduleLocked();
    }
};

std::shared_ptr<DispatchTimerSource> DispatchTimerSource::make(std::shared_ptr<DispatchQueue> queue) {
    if (!queue) throw InternalInconsistency("A timer source needs a queue");
    auto source = std::shared_ptr<DispatchTimerSource>(new DispatchTimerSource);
    source->impl_ = std::make_shared<Impl>();
    source->impl_->queue = std::move(queue);
    return source;
}

DispatchTimerSource::~DispatchTimerSource() {
    // Letting go of the last reference therefore runs the cancel handler too.
    if (impl_) cancel();
}

void DispatchTimerSource::setTimer(double startSeconds, double intervalSeconds, double leewaySeconds) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->cancelled) return;
    ++impl_->generation;
    impl_->interval = intervalSeconds;
    impl_->leeway = std::max(leewaySeconds, 0.0);
    impl_->deadline = Clock::now().addingTimeInterval(startSeconds > 0 ? startSeconds : 0.0);
    impl_->armed = true;
    // An event of the replaced timer must not show up at the next resume.
    impl_->missed = false;
    if (impl_->suspendCount == 0) impl_->scheduleLocked();
}

void DispatchTimerSource::setEventHandler(std::function<void()> handler) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->cancelled) impl_->handler = std::move(handler);
}

void DispatchTimerSource::setCancelHandler(std::function<void()> handler) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->cancelled) impl_->cancelHandler = std::move(handler);
}

void DispatchTimerSource::resume() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->suspendCount == 0) throw InternalInconsistency("Over-resume of a DispatchTimerSource");
    if (--impl_->suspendCount > 0 || impl_->cancelled || !impl_->armed) return;
    // A callback set before the suspension may still be due; the new number keeps it from firing
    // beside the one set below.
    ++impl_->generation;
    if (impl_->missed) {
        impl_->missed = false;
        impl_->deliverLocked();
        if (impl_->deadline <= Clock::now()) impl_->advanceDeadlineLocked();
    }
    if (impl_->armed) impl_->scheduleLocked();
}

void DispatchTimerSource::suspend() {
    std::lock_guard lock(impl_->mutex);
    ++impl_->suspendCount;
}

void DispatchTimerSource::cancel() {
    // Declared outside the lock's block so that the captures are destroyed with the mutex free.
    std::function<void()> cancelHandler;
    std::function<void()> handler;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->cancelled) return;
        impl_->cancelled = true;
        ++impl_->generation;
        // The cancel handler runs after the last handler call: now, or when the queued or running one ends.
        if (!impl_->handlerBusy) cancelHandler = std::move(impl_->cancelHandler);
        handler = std::move(impl_->handler);
    }
    if (cancelHandler) impl_->queue->async(std::move(cancelHandler));
}

bool DispatchTimerSource::isCancelled() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->cancelled;
}

double DispatchTimerSource::interval() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->interval;
}

double DispatchTimerSource::leeway() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->leeway;
}

unsigned long DispatchTimerSource::pendingEvents() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->delivering;
}

}  // namespace base
