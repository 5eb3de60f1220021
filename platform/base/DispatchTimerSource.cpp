#include "base/DispatchTimerSource.h"

#include <cmath>
#include <mutex>

#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Error.h"
#include "base/detail/TimeDriver.h"

namespace base {

struct DispatchTimerSource::Private : std::enable_shared_from_this<DispatchTimerSource::Private> {
    mutable std::mutex mutex;
    std::shared_ptr<DispatchQueue> queue;
    std::function<void()> handler;
    std::function<void()> cancelHandler;
    double interval = 0;
    double leeway = 0;
    bool armed = false;   // a timer is set and has events to come
    bool missed = false;  // an event came while suspended
    bool cancelled = false;
    int suspendCount = 1;
    std::uint64_t generation = 0;
    Date deadline;
    unsigned long pending = 0;
    unsigned long delivering = 0;
    bool handlerQueued = false;

    // Under the lock.
    void scheduleLocked() {
        std::weak_ptr<Private> weak = shared_from_this();
        std::uint64_t gen = generation;
        detail::addDispatchTimer(deadline, [weak, gen] {
            if (auto p = weak.lock()) p->onDeadline(gen);
        });
    }

    void deliverLocked() {
        ++pending;
        if (handlerQueued) return;
        handlerQueued = true;
        auto self = shared_from_this();
        queue->async([self] {
            std::function<void()> h;
            {
                std::lock_guard lock(self->mutex);
                self->handlerQueued = false;
                if (self->cancelled) return;
                self->delivering = std::exchange(self->pending, 0);
                h = self->handler;
            }
            if (h) h();
        });
    }

    void advanceDeadlineLocked() {
        if (interval <= 0) {
            armed = false;
            return;
        }
        double now = Clock::now().timeIntervalSince1970();
        double next = deadline.timeIntervalSince1970() + interval;
        if (next <= now) next += std::ceil((now - next) / interval + 1e-9) * interval;
        if (next <= now) next = now + interval;
        deadline = Date(next);
    }

    void onDeadline(std::uint64_t gen) {
        std::lock_guard lock(mutex);
        if (cancelled || gen != generation || !armed) return;
        if (suspendCount > 0) {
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
    source->d_ = std::make_shared<Private>();
    source->d_->queue = std::move(queue);
    return source;
}

DispatchTimerSource::~DispatchTimerSource() {
    if (d_) cancel();
}

void DispatchTimerSource::setTimer(double startSeconds, double intervalSeconds, double leewaySeconds) {
    std::lock_guard lock(d_->mutex);
    if (d_->cancelled) return;
    ++d_->generation;
    d_->interval = intervalSeconds;
    d_->leeway = std::max(leewaySeconds, 0.0);
    d_->deadline = Clock::now().addingTimeInterval(std::max(startSeconds, 0.0));
    d_->armed = true;
    d_->missed = false;
    if (d_->suspendCount == 0) d_->scheduleLocked();
}

void DispatchTimerSource::setEventHandler(std::function<void()> handler) {
    std::lock_guard lock(d_->mutex);
    if (!d_->cancelled) d_->handler = std::move(handler);
}

void DispatchTimerSource::setCancelHandler(std::function<void()> handler) {
    std::lock_guard lock(d_->mutex);
    if (!d_->cancelled) d_->cancelHandler = std::move(handler);
}

void DispatchTimerSource::resume() {
    std::lock_guard lock(d_->mutex);
    if (d_->suspendCount == 0) throw InternalInconsistency("Over-resume of a DispatchTimerSource");
    if (--d_->suspendCount > 0 || d_->cancelled || !d_->armed) return;
    ++d_->generation;
    if (d_->missed) {
        d_->missed = false;
        d_->deliverLocked();
        if (d_->deadline <= Clock::now()) d_->advanceDeadlineLocked();
    }
    if (d_->armed) d_->scheduleLocked();
}

void DispatchTimerSource::suspend() {
    std::lock_guard lock(d_->mutex);
    ++d_->suspendCount;
}

void DispatchTimerSource::cancel() {
    std::function<void()> cancelHandler;
    std::function<void()> handler;
    {
        std::lock_guard lock(d_->mutex);
        if (d_->cancelled) return;
        d_->cancelled = true;
        ++d_->generation;
        cancelHandler = std::move(d_->cancelHandler);
        handler = std::move(d_->handler);
    }
    if (cancelHandler) d_->queue->async(std::move(cancelHandler));
}

bool DispatchTimerSource::isCancelled() const {
    std::lock_guard lock(d_->mutex);
    return d_->cancelled;
}

double DispatchTimerSource::interval() const {
    std::lock_guard lock(d_->mutex);
    return d_->interval;
}

double DispatchTimerSource::leeway() const {
    std::lock_guard lock(d_->mutex);
    return d_->leeway;
}

unsigned long DispatchTimerSource::pendingEvents() const {
    std::lock_guard lock(d_->mutex);
    return d_->delivering;
}

}  // namespace base
