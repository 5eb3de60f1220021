#pragma once

#include <functional>
#include <memory>

namespace base {

class DispatchQueue;

// A timer that runs its event handler on a queue. Made suspended: set the timer and the handler, then
// `resume`. Events that come while a handler is still queued are merged into it (`pendingEvents` tells how
// many). Times follow base::Clock (virtual clock included).
class DispatchTimerSource : public std::enable_shared_from_this<DispatchTimerSource> {
public:
    static std::shared_ptr<DispatchTimerSource> make(std::shared_ptr<DispatchQueue> queue);
    ~DispatchTimerSource();

    // First event `startSeconds` from now (0 or less, or not a number: at once), then every `intervalSeconds`
    // (0 or less, or not a number: one event only).
    // `leewaySeconds` is kept for callers; events fire at their time.
    void setTimer(double startSeconds, double intervalSeconds, double leewaySeconds = 0);
    void setEventHandler(std::function<void()> handler);
    void setCancelHandler(std::function<void()> handler);
    // Suspensions nest: each `suspend` needs a `resume`. Events of a suspended source wait for the resume.
    void resume();
    void suspend();
    // Stops the source for good; the cancel handler runs on the queue. Idempotent.
    void cancel();
    bool isCancelled() const;
    double interval() const;
    double leeway() const;
    // Events merged into the running handler call (1 or more while it runs).
    unsigned long pendingEvents() const;

private:
    struct Impl;
    DispatchTimerSource() = default;
    std::shared_ptr<Impl> impl_;
};

}  // namespace base
