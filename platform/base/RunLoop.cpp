/*
 * Runs queued tasks, due timers and observer callbacks on one thread, in named modes, and sleeps
 * when nothing is ready. Other threads change the queues under the Impl lock, set the wake flag
 * and notify; the loop's thread takes entries out and calls them with the lock released, so a
 * callback may use the loop again or run it nested. A run alternates passes and waits until a
 * limit, a stop, a predicate or a lack of sources ends it. On the virtual clock, time is moved
 * from deadline to deadline instead of slept through. When the thread ends, its tasks and timers
 * are dropped and later tasks refused.
 */
#include "base/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "base/Clock.h"
#include "base/Error.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "base/Timer.h"
#include "base/detail/TimeDriver.h"

namespace base {
namespace {

using SteadyClock = std::chrono::steady_clock;

// An empty mode list means the task may run in any mode. seq is the queueing order, by which a
// pass tells the tasks that were there when it began from later ones.
struct TaskEntry {
    std::function<void()> fn;
    std::vector<std::string> modes;
    std::uint64_t seq;
};

// seq is the order of adding; it decides between timers with the same fire date.
struct TimerEntry {
    std::shared_ptr<Timer> timer;
    std::vector<std::string> modes;
    std::uint64_t seq;
};

// Carries nothing to call: its presence alone keeps a run in one of its modes from finishing for
// lack of sources.
struct SourceEntry {
    std::uint64_t id;
    std::vector<std::string> modes;
};

// Held by shared_ptr, so that a callback in progress stays alive even when it removes its own
// observer.
struct ObserverEntry {
    std::uint64_t id;
    unsigned mask;
    std::function<void(RunLoop::Activity)> callback;
};

// Weak references to the loops, so that a change of the virtual clock can wake them without the
// registry keeping them alive.
struct Registry {
    base::Mutex mutex;
    std::vector<std::weak_ptr<RunLoop>> loops;
};

Registry& registry() {
    static auto* r = new Registry;  // lives for the process
    return *r;
}

// Why a run ended; runMode turns Handled into true and the rest into false.
enum class Exit { Handled, TimedOut, Finished, Stopped, PredicateHeld };

// Bounds the loops that repeat until nothing is due. A timer that is due again as soon as it has
// fired would otherwise hold its thread in one pass for good.
constexpr int kMaxTurnsPerPass = 100000;

}  // namespace

struct RunLoop::Impl {
    std::weak_ptr<Thread> thread;
    const Thread* owner = nullptr;  // identity only
    std::atomic<bool> threadEnded{false};

    // Guards the queues, the common modes, the host and the two flags below. It is released before
    // tasks, timers or observers are called.
    mutable base::Mutex mutex;
    std::condition_variable_any cv;
    std::deque<TaskEntry> tasks;
    std::uint64_t taskSeq = 0;
    std::vector<TimerEntry> timers;
    std::uint64_t timerSeq = 0;
    std::vector<SourceEntry> sources;
    // Shared by sources and observers, so an id is not given out twice within a loop.
    std::uint64_t nextId = 1;
    std::vector<std::shared_ptr<ObserverEntry>> observers;
    std::vector<std::string> commonModes{std::string(kDefaultRunLoopMode),
                                         std::string(kModalPanelRunLoopMode)};
    // Remembers a wake-up that comes while the loop is not waiting. Without it, a notify sent just
    // before the wait begins would be lost; waitForWork clears it.
    bool wake = false;
    bool stopRequested = false;
    // Atomic because stop() reads it without the lock, possibly from another thread.
    std::atomic<int> depth{0};

    std::vector<std::string> modeStack;  // the loop's own thread only
    std::shared_ptr<RunLoop::WaitHost> host;

    // Wakes a wait on the condition or in the host. The lock is held.
    void notifyLocked() {
        ZK_DCHECK_HELD(mutex);
        cv.notify_all();
        if (host) host->wake();
    }

    // The helpers named …Locked run with the lock held.
    bool isCommonLocked(std::string_view mode) const {
        ZK_DCHECK_HELD(mutex);
        return std::find(commonModes.begin(), commonModes.end(), mode) != commonModes.end();
    }
    // The common-modes name stands for whatever is in commonModes at the time of the check. An
    // entry under that name matches the default mode and the modal panel mode from the start, and
    // a mode added later as soon as it is added.
    bool matchesLocked(const std::vector<std::string>& entryModes, std::string_view mode) const {
        ZK_DCHECK_HELD(mutex);
        if (entryModes.empty()) return true;
        for (const auto& m : entryModes) {
            if (m == mode) return true;
            if (m == kCommonRunLoopModes && isCommonLocked(mode)) return true;
        }
        return false;
    }
    bool hasTaskLocked(std::string_view mode) const {
        ZK_DCHECK_HELD(mutex);
        for (const auto& t : tasks)
            if (matchesLocked(t.modes, mode)) return true;
        return false;
    }
    // Skips timers that are dead or belong to other modes, so the loop does not wake for something
    // it would not fire. Nothing when no timer qualifies.
    std::optional<Date> nextFireDateLocked(std::string_view mode) const {
        ZK_DCHECK_HELD(mutex);
        std::optional<Date> best;
        for (const auto& e : timers) {
            if (!e.timer->isValid() || e.timer->ownerGone() || !matchesLocked(e.modes, mode)) continue;
            Date d = e.timer->fireDate();
            if (!best || d < *best) best = d;
        }
        return best;
    }
    // Removes dead timers (moved into `dead`, to be released outside the lock) and answers the earliest due
    // one.
    std::shared_ptr<Timer> dueTimerLocked(std::string_view mode, Date now,
                                          std::vector<std::shared_ptr<Timer>>& dead) {
        ZK_DCHECK_HELD(mutex);
        std::shared_ptr<Timer> best;
        Date bestDate;
        std::uint64_t bestSeq = 0;
        auto it = std::remove_if(timers.begin(), timers.end(), [&](TimerEntry& e) {
            if (e.timer->isValid() && !e.timer->ownerGone()) return false;
            // Dropping the last reference here could destroy the timer, and whatever it holds,
            // while the lock is held; the caller does it after unlocking.
            dead.push_back(std::move(e.timer));
            return true;
        });
        timers.erase(it, timers.end());
        for (const auto& e : timers) {
            if (!matchesLocked(e.modes, mode)) continue;
            Date d = e.timer->fireDate();
            if (d > now) continue;
            // The earliest date wins, then the order of adding: of two timers due at the same
            // moment with seq 3 and 5, the one with 3 fires first.
            if (!best || d < bestDate || (d == bestDate && e.seq < bestSeq)) {
                best = e.timer;
                bestDate = d;
                bestSeq = e.seq;
            }
        }
        return best;
    }
    // Decides whether a run in this mode has anything to wait for. The main loop is never without
    // sources, so its runs end in other ways.
    bool hasSourcesLocked(std::string_view mode, bool isMain, bool countTimers) const {
        ZK_DCHECK_HELD(mutex);
        if (isMain) return true;  // the main queue's port
        if (hasTaskLocked(mode)) return true;
        for (const auto& s : sources)
            if (matchesLocked(s.modes, mode)) return true;
        if (countTimers) {
            for (const auto& e : timers)
                if (e.timer->isValid() && !e.timer->ownerGone() && matchesLocked(e.modes, mode)) return true;
        }
        return false;
    }
};

// Used by Thread.
std::shared_ptr<RunLoop> makeRunLoop(const std::shared_ptr<Thread>& thread) {
    auto p = std::make_unique<RunLoop::Impl>();
    p->thread = thread;
    p->owner = thread.get();
    auto loop = std::make_shared<RunLoop>(std::move(p));
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Entries of destroyed loops are cleared whenever a loop is made, which keeps the list from
    // growing as threads come and go.
    std::erase_if(r.loops, [](const std::weak_ptr<RunLoop>& w) { return w.expired(); });
    r.loops.push_back(loop);
    return loop;
}

void runLoopThreadEnded(RunLoop& loop);

// Loop internals shared by the run operations and by the virtual clock's stepping.
struct RunLoopDriver {
    static RunLoop::Impl& d(RunLoop& loop) { return *loop.impl_; }

    // A run needs one concrete mode. The common-modes name is a set for registering entries, so a
    // run asked for it takes the default mode, as does one with an empty name.
    static std::string normalized(std::string_view mode) {
        if (mode.empty() || mode == kCommonRunLoopModes) return std::string(kDefaultRunLoopMode);
        return std::string(mode);
    }

    static void checkThread(RunLoop& loop) {
        if (Thread::current().get() != d(loop).owner)
            throw InternalInconsistency("A run loop runs only on its own thread");
    }

    // Calls the observers of this activity from a snapshot, without the lock, so that they may add
    // or remove observers. Each is looked up again just before its call: if the first callback
    // removes the second observer, the second is not called although the snapshot holds it.
    static void notify(RunLoop& loop, RunLoop::Activity activity) {
        auto& p = d(loop);
        std::vector<std::shared_ptr<ObserverEntry>> snapshot;
        {
            std::lock_guard lock(p.mutex);
            if (p.observers.empty()) return;
            for (const auto& o : p.observers)
                if (o->mask & activity) snapshot.push_back(o);
        }
        for (const auto& o : snapshot) {
            bool alive;
            {
                std::lock_guard lock(p.mutex);
                alive = std::find(p.observers.begin(), p.observers.end(), o) != p.observers.end();
            }
            if (alive) o->callback(activity);
        }
    }

    // Takes one timer per turn and reads the clock and the list afresh each time, since a callback
    // may add, move or invalidate timers. True only when a timer reported that it really fired.
    static bool fireDueTimers(RunLoop& loop, std::string_view mode) {
        auto& p = d(loop);
        bool fired = false;
        for (int turn = 0; turn < kMaxTurnsPerPass; ++turn) {
            std::vector<std::shared_ptr<Timer>> dead;
            std::shared_ptr<Timer> timer;
            {
                std::lock_guard lock(p.mutex);
                timer = p.dueTimerLocked(mode, Clock::now(), dead);
            }
            // The dead timers are released here, with the lock already given up.
            dead.clear();
            if (!timer) break;
            if (timer->fireFromRunLoop(Clock::now())) fired = true;
        }
        return fired;
    }

    // Runs only tasks numbered below the counter as it stood at the start. With taskSeq at 7,
    // tasks 5 and 6 run; one that task 5 queues gets number 7 and waits for the next pass, so a
    // task that requeues itself cannot starve timers and the stop check.
    static bool runQueuedTasks(RunLoop& loop, std::string_view mode) {
        auto& p = d(loop);
        std::uint64_t limit;
        {
            std::lock_guard lock(p.mutex);
            limit = p.taskSeq;
        }
        bool ran = false;
        for (;;) {
            std::function<void()> fn;
            {
                std::lock_guard lock(p.mutex);
                auto it = std::find_if(p.tasks.begin(), p.tasks.end(), [&](const TaskEntry& t) {
                    return t.seq < limit && p.matchesLocked(t.modes, mode);
                });
                if (it == p.tasks.end()) break;
                // The task leaves the queue before it runs, so a nested run inside it cannot run
                // it a second time.
                fn = std::move(it->fn);
                p.tasks.erase(it);
            }
            ran = true;
            if (fn) fn();
        }
        return ran;
    }

    // One pass: due timers, then the tasks queued before the pass began.
    static bool pass(RunLoop& loop, std::string_view mode) {
        notify(loop, RunLoop::kBeforeTimers);
        bool handled = fireDueTimers(loop, mode);
        notify(loop, RunLoop::kBeforeSources);
        handled = runQueuedTasks(loop, mode) || handled;
        return handled;
    }

    // Reads and clears the request in one locked step, so one stop ends one run: in nested runs,
    // the innermost.
    static bool consumeStop(RunLoop& loop) {
        auto& p = d(loop);
        std::lock_guard lock(p.mutex);
        return std::exchange(p.stopRequested, false);
    }

    // Answers whether the wait host handled an event of its own.
    static bool waitForWork(RunLoop& loop, std::string_view mode, Date limit,
                            std::optional<SteadyClock::time_point> realDeadline) {
        // Returns at the first reason to make another pass: a wake-up, a stop, a task for this
        // mode, or a deadline. The lock is held from these checks until the condition wait gives
        // it up, so a task added in between is not missed.
        auto& p = d(loop);
        std::unique_lock lock(p.mutex);
        for (;;) {
            if (p.wake) {
                p.wake = false;
                return false;
            }
            if (p.stopRequested || p.hasTaskLocked(mode)) return false;
            std::optional<SteadyClock::time_point> deadline = realDeadline;
            // On the real clock the wait ends at the nearest of the run's limit, the next timer
            // and realDeadline. With a timer due in 2 seconds and a limit 5 seconds away, it lasts
            // at most 2.
            if (!Clock::isVirtual()) {
                Date next = limit;
                if (auto fire = p.nextFireDateLocked(mode); fire && *fire < next) next = *fire;
                if (next < Date::distantFuture()) {
                    double seconds = next.timeIntervalSince(Clock::now());
                    if (seconds <= 0) return false;
                    // Keeps the conversion to clock ticks within range. Waking early is harmless,
                    // as the caller makes a pass and waits again.
                    seconds = std::min(seconds, 1e6);
                    auto tp = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                       std::chrono::duration<double>(seconds));
                    if (!deadline || tp < *deadline) deadline = tp;
                }
            } else if (Clock::now() >= limit) {
                return false;
            }
            // The host waits without the lock because notifyLocked calls its wake() with the lock
            // held, and other threads need the lock to queue work. The local reference keeps the
            // host alive if it is replaced meanwhile.
            if (auto host = p.host) {
                lock.unlock();
                return host->wait(deadline);
            }
            if (deadline) {
                if (p.cv.wait_until(lock, *deadline) == std::cv_status::timeout) return false;
            } else {
                // No deadline: only a notify ends this wait. The loop then checks everything
                // again, which also covers spurious wake-ups.
                p.cv.wait(lock);
            }
        }
    }

    // Lets the wait host handle what is ready while the loop is busy.
    static void pollHost(RunLoop& loop) {
        std::shared_ptr<RunLoop::WaitHost> host;
        {
            std::lock_guard lock(d(loop).mutex);
            host = d(loop).host;
        }
        // A deadline of now asks the host to look without sleeping.
        if (host) (void)host->wait(SteadyClock::now());  // what it handles shows at the next pass
    }

    // Marks a run as active for the length of a scope. The destructor undoes it even when a task
    // throws, so the mode stack and the depth do not drift apart.
    struct Level {
        RunLoop& loop;
        bool pushed;
        Level(RunLoop& l, std::string mode, bool push) : loop(l), pushed(push) {
            if (pushed) {
                d(loop).modeStack.push_back(std::move(mode));
                d(loop).depth++;
            }
        }
        ~Level() {
            if (pushed) {
                d(loop).modeStack.pop_back();
                d(loop).depth--;
            }
        }
    };

    // The one loop behind the run operations. Each round makes a pass, checks the reasons to end,
    // and sleeps only if the pass handled nothing. limit is on the Clock, which may be virtual,
    // while realDeadline is in real time. waitWithoutSources keeps the run waiting even when the
    // mode has nothing registered.
    static Exit runInternal(RunLoop& loop, std::string_view rawMode, Date limit, bool returnAfterHandled,
                            const std::function<bool()>* predicate,
                            std::optional<SteadyClock::time_point> realDeadline, bool waitWithoutSources) {
        checkThread(loop);
        std::string mode = normalized(rawMode);
        Level level(loop, mode, true);
        bool isMain = loop.isMain();
        notify(loop, RunLoop::kEntry);
        Exit exit = Exit::Finished;
        for (;;) {
            if (predicate && (*predicate)()) {
                exit = Exit::PredicateHeld;
                break;
            }
            if (realDeadline && SteadyClock::now() >= *realDeadline) {
                exit = Exit::TimedOut;
                break;
            }
            bool handled = pass(loop, mode);
            if (handled && returnAfterHandled) {
                exit = Exit::Handled;
                break;
            }
            // Checked after the pass, so a stop asked by a task ends the run before it can sleep.
            if (consumeStop(loop)) {
                exit = Exit::Stopped;
                break;
            }
            // Also checked after the pass: a limit already in the past still gets one pass over
            // what is ready.
            if (Clock::now() >= limit) {
                exit = Exit::TimedOut;
                break;
            }
            // Work may have queued more work, so the loop goes round without sleeping. The host is
            // polled here, or its events would starve while tasks keep coming.
            if (handled) {
                pollHost(loop);
                continue;
            }
            // Asked again before sleeping, as the time limit or an observer may have changed the
            // answer even though the pass handled nothing.
            if (predicate && (*predicate)()) {
                exit = Exit::PredicateHeld;
                break;
            }
            if (!waitWithoutSources) {
                auto& p = d(loop);
                std::lock_guard lock(p.mutex);
                // On the virtual clock timers do not count: time does not move while this thread
                // sleeps, so a timer alone would keep the run waiting.
                if (!p.hasSourcesLocked(mode, isMain, !Clock::isVirtual())) {
                    exit = Exit::Finished;
                    break;
                }
            }
            notify(loop, RunLoop::kBeforeWaiting);
            std::optional<SteadyClock::time_point> waitDeadline = realDeadline;
            if (predicate) {
                // What the predicate depends on may change without waking the loop, so it is asked
                // at least about every 10 ms. A realDeadline only 4 ms away still wins.
                auto poll = SteadyClock::now() + std::chrono::milliseconds(10);
                if (!waitDeadline || poll < *waitDeadline) waitDeadline = poll;
            }
            bool hostHandled = waitForWork(loop, mode, limit, waitDeadline);
            notify(loop, RunLoop::kAfterWaiting);
            // An event the host handled counts like a task or timer for a caller that wants to
            // return after the first one.
            if (hostHandled && returnAfterHandled) {
                exit = Exit::Handled;
                break;
            }
        }
        notify(loop, RunLoop::kExit);
        return exit;
    }

    // The earlier of the loop's next timer and the next dispatch deadline, so that stepping halts
    // at both kinds in date order.
    static std::optional<Date> nextDeadline(RunLoop& loop, std::string_view mode) {
        std::optional<Date> next;
        {
            auto& p = d(loop);
            std::lock_guard lock(p.mutex);
            next = p.nextFireDateLocked(mode);
        }
        if (auto dispatch = detail::nextDispatchDeadline(); dispatch && (!next || *dispatch < *next))
            next = dispatch;
        return next;
    }

    // The virtual clock's stepping, on `loop` (the calling thread's).
    static void advance(RunLoop& loop, Date target, std::optional<std::string> mode) {
        // Without a mode given, stepping goes on in the mode that is running, or in the default
        // one outside a run. Only a mode given or an empty stack pushes a new level.
        std::string m =
            mode ? normalized(*mode)
                 : (d(loop).modeStack.empty() ? std::string(kDefaultRunLoopMode) : d(loop).modeStack.back());
        Level level(loop, m, d(loop).modeStack.empty() || mode.has_value());
        // Repeats until a whole turn handles nothing, because what fires at this moment may queue
        // tasks or start timers due at the same moment.
        auto settle = [&] {
            for (int turn = 0; turn < kMaxTurnsPerPass; ++turn) {
                bool handled = detail::fireDueDispatchTimers(Clock::now());
                handled = pass(loop, m) || handled;
                if (!handled) break;
            }
        };
        // Moves the clock one deadline at a time. From 0 to a target of 10 with timers at 3 and 7,
        // it reads 3, then 7, then 10, so each callback sees the time it was due and timers it
        // starts on the way are met in order.
        for (int step = 0; step < kMaxTurnsPerPass; ++step) {
            settle();
            auto next = nextDeadline(loop, m);
            // A deadline not later than now would leave the clock where it is, so stepping ends
            // there.
            if (!next || *next > target || *next <= Clock::now()) break;
            detail::setVirtualNow(*next);
            detail::wakeAllClockWaiters();
        }
        // The clock is not turned back when a callback has itself advanced it beyond the target.
        if (Clock::now() < target) {
            detail::setVirtualNow(target);
            detail::wakeAllClockWaiters();
        }
        settle();
        // A stop asked meanwhile was for this stepping (outside a run, or `runUntil` on the virtual clock), which
        // ends at `target` anyway: it must not end the next run.
        if (level.pushed) consumeStop(loop);
    }
};

// Empties the loop when its thread ends. The flag is set under the lock that perform takes, so a
// task is either dropped here or refused there. The swapped-out queues are destroyed after the
// inner block, when the lock is free, because destroying a task can run the destructors of what it
// captured.
void runLoopThreadEnded(RunLoop& loop) {
    auto& p = RunLoopDriver::d(loop);
    std::deque<TaskEntry> tasks;
    std::vector<TimerEntry> timers;
    {
        std::lock_guard lock(p.mutex);
        p.threadEnded = true;
        tasks.swap(p.tasks);
        timers.swap(p.timers);
        p.notifyLocked();
    }
}

namespace detail {

// Does nothing on the real clock. The stepping runs timers and tasks on the calling thread's own
// loop.
void advanceVirtualTime(Date target) {
    if (!Clock::isVirtual()) return;
    RunLoopDriver::advance(RunLoop::current(), target, std::nullopt);
}

// Collects strong references first and wakes the loops after the registry lock is released, so
// that lock is not held while each loop's own is taken.
void wakeAllClockWaiters() {
    std::vector<std::shared_ptr<RunLoop>> loops;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        for (auto& w : r.loops)
            if (auto l = w.lock()) loops.push_back(std::move(l));
    }
    for (auto& l : loops) l->wakeUp();
    wakeDispatchTimerThread();
}

}  // namespace detail

// Source

RunLoop::Source::Source(Source&& other) noexcept : loop_(std::move(other.loop_)), id_(other.id_) {}

// The source held so far is removed from its loop first. The moved-from object is left without a
// loop, so its destructor removes nothing.
RunLoop::Source& RunLoop::Source::operator=(Source&& other) noexcept {
    if (this != &other) {
        reset();
        loop_ = std::move(other.loop_);
        id_ = other.id_;
    }
    return *this;
}

RunLoop::Source::~Source() { reset(); }

// Taking loop_ out first makes a second reset do nothing. The wake-up lets a waiting run notice
// that its last source is gone and finish. The local reference is declared before the lock, so the
// loop outlives the unlocking.
void RunLoop::Source::reset() {
    if (!loop_) return;
    auto loop = std::move(loop_);
    auto& p = *loop->impl_;
    std::lock_guard lock(p.mutex);
    std::erase_if(p.sources, [&](const SourceEntry& s) { return s.id == id_; });
    p.wake = true;
    p.notifyLocked();
}

// RunLoop

RunLoop::RunLoop(std::unique_ptr<Impl> p) : impl_(std::move(p)) {}
RunLoop::~RunLoop() = default;

RunLoop& RunLoop::current() { return Thread::current()->runLoop(); }

RunLoop& RunLoop::main() { return Thread::main()->runLoop(); }

std::shared_ptr<Thread> RunLoop::thread() const { return impl_->thread.lock(); }

// False once the thread object is gone.
bool RunLoop::isMain() const {
    auto t = impl_->thread.lock();
    return t && t->isMain();
}

void RunLoop::perform(std::function<void()> task, std::string_view mode) {
    perform(std::move(task), std::vector<std::string>{std::string(mode)});
}

void RunLoop::perform(std::function<void()> task, const std::vector<std::string>& modes) {
    std::lock_guard lock(impl_->mutex);
    // Checked under the lock that the ending thread takes, so no task slips in after its loop is drained.
    if (impl_->threadEnded) return;
    // The number is taken under the same lock as the push, so queue order and seq order agree.
    impl_->tasks.push_back(TaskEntry{std::move(task), modes, impl_->taskSeq++});
    impl_->wake = true;
    impl_->notifyLocked();
}

// Queues the task on the thread's loop and, if asked, waits for it. Nothing happens for a null or
// finished thread. A waiting call from the target thread itself runs the task directly, since that
// thread would otherwise block on work only it can do.
void RunLoop::performOnThread(const std::shared_ptr<Thread>& thread, std::function<void()> task,
                              bool waitUntilDone, const std::vector<std::string>& modes) {
    if (!thread || thread->isFinished()) return;
    if (waitUntilDone && thread == Thread::current()) {
        task();
        return;
    }
    auto loop = thread->runLoopShared();
    if (!waitUntilDone) {
        loop->perform(std::move(task), modes);
        return;
    }
    struct Done {
        base::Mutex mutex;
        std::condition_variable_any cv;
        bool done = false;
    };
    // Shared with the queued task, because the waiter may give up and return while the task still
    // exists.
    auto done = std::make_shared<Done>();
    loop->perform(
        [task = std::move(task), done] {
            task();
            std::lock_guard lock(done->mutex);
            done->done = true;
            done->cv.notify_all();
        },
        modes);
    std::unique_lock lock(done->mutex);
    while (!done->done) {
        // A thread that ends drops its tasks; stop waiting then.
        if (done->cv.wait_for(lock, std::chrono::milliseconds(50)) == std::cv_status::timeout &&
            thread->isFinished())
            return;
    }
}

void RunLoop::performOnMainThread(std::function<void()> task, bool waitUntilDone) {
    performOnThread(Thread::main(), std::move(task), waitUntilDone);
}

// A timer has at most one entry per loop. Adding it again under another mode extends that entry,
// so it does not fire twice for one date. Null or invalid timers are ignored.
void RunLoop::addTimer(const std::shared_ptr<Timer>& timer, std::string_view mode) {
    if (!timer || !timer->isValid()) return;
    timer->attach(shared_from_this());
    std::lock_guard lock(impl_->mutex);
    auto it = std::find_if(impl_->timers.begin(), impl_->timers.end(),
                           [&](const TimerEntry& e) { return e.timer == timer; });
    if (it == impl_->timers.end()) {
        impl_->timers.push_back(TimerEntry{timer, {std::string(mode)}, impl_->timerSeq++});
    } else if (std::find(it->modes.begin(), it->modes.end(), mode) == it->modes.end()) {
        it->modes.emplace_back(mode);
    }
    impl_->wake = true;
    impl_->notifyLocked();
}

// The returned Source stands for the registration: runs in these modes keep waiting until it is
// reset or destroyed.
RunLoop::Source RunLoop::addSource(std::vector<std::string> modes) {
    std::uint64_t id;
    {
        std::lock_guard lock(impl_->mutex);
        id = impl_->nextId++;
        impl_->sources.push_back(SourceEntry{id, std::move(modes)});
        impl_->wake = true;
        impl_->notifyLocked();
    }
    return Source(shared_from_this(), id);
}

void RunLoop::run() {
    RunLoopDriver::runInternal(*this, kDefaultRunLoopMode, Date::distantFuture(), false, nullptr,
                               std::nullopt, false);
}

// On the virtual clock, sleeping would not bring the limit nearer, so the call itself advances
// time to it and fires what falls due on the way.
void RunLoop::runUntil(Date limit) {
    if (Clock::isVirtual() && limit < Date::distantFuture()) {
        RunLoopDriver::checkThread(*this);
        RunLoopDriver::advance(*this, limit, std::string(kDefaultRunLoopMode));
        return;
    }
    RunLoopDriver::runInternal(*this, kDefaultRunLoopMode, limit, false, nullptr, std::nullopt, false);
}

// The timeout is in real seconds even on the virtual clock. Zero or a negative value makes no pass
// and only asks the predicate. The final call decides the result, so a condition that comes true
// just as time runs out still counts.
bool RunLoop::runUntil(const std::function<bool()>& predicate, double timeoutSeconds) {
    auto deadline =
        SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                 std::chrono::duration<double>(std::clamp(timeoutSeconds, 0.0, 1e7)));
    RunLoopDriver::runInternal(*this, kDefaultRunLoopMode, Date::distantFuture(), false, &predicate, deadline,
                               true);
    return predicate();
}

// True when a task, a timer or a host event was handled; false on a limit, a stop or nothing to
// wait for.
bool RunLoop::runMode(std::string_view mode, Date beforeDate) {
    return RunLoopDriver::runInternal(*this, mode, beforeDate, true, nullptr, std::nullopt, false) ==
           Exit::Handled;
}

// Fires what is due before answering, so the date returned is that of the next timer still to
// come, or the distant future if there is none.
Date RunLoop::limitDateForMode(std::string_view mode) {
    RunLoopDriver::checkThread(*this);
    std::string m = RunLoopDriver::normalized(mode);
    RunLoopDriver::fireDueTimers(*this, m);
    std::lock_guard lock(impl_->mutex);
    return impl_->nextFireDateLocked(m).value_or(Date::distantFuture());
}

// Ignored when no run is active; a request left behind would end the next run at once.
void RunLoop::stop() {
    if (impl_->depth.load() == 0) return;
    std::lock_guard lock(impl_->mutex);
    impl_->stopRequested = true;
    impl_->wake = true;
    impl_->notifyLocked();
}

void RunLoop::wakeUp() {
    std::lock_guard lock(impl_->mutex);
    impl_->wake = true;
    impl_->notifyLocked();
}

// Reads the stack without the lock, so it is for the loop's own thread.
std::optional<std::string> RunLoop::currentMode() const {
    if (impl_->modeStack.empty()) return std::nullopt;
    return impl_->modeStack.back();
}

void RunLoop::addCommonMode(std::string mode) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->isCommonLocked(mode)) impl_->commonModes.push_back(std::move(mode));
}

bool RunLoop::isCommonMode(std::string_view mode) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->isCommonLocked(mode);
}

// The token refers to the loop weakly, so keeping it does not keep the loop alive, and cancelling
// after the loop is gone does nothing.
ObserverToken RunLoop::addObserver(unsigned activities, std::function<void(Activity)> callback) {
    std::uint64_t id;
    {
        std::lock_guard lock(impl_->mutex);
        id = impl_->nextId++;
        impl_->observers.push_back(
            std::make_shared<ObserverEntry>(ObserverEntry{id, activities, std::move(callback)}));
    }
    std::weak_ptr<RunLoop> weak = shared_from_this();
    return ObserverToken([weak, id] {
        auto loop = weak.lock();
        if (!loop) return;
        // Declared before the lock, so the callback and its captures are destroyed after the lock
        // is released.
        std::shared_ptr<ObserverEntry> removed;
        std::lock_guard lock(loop->impl_->mutex);
        auto& obs = loop->impl_->observers;
        auto it = std::find_if(obs.begin(), obs.end(), [&](const auto& o) { return o->id == id; });
        if (it != obs.end()) {
            removed = std::move(*it);
            obs.erase(it);
        }
    });
}

// Looks only at the calling thread's loop. Two owners are the same when neither orders before the
// other, which compares their control blocks and so works even after the owner has been destroyed.
// The timers are invalidated after the lock is released.
void Timer::cancelPreviousPerformRequests(const std::weak_ptr<const void>& owner) {
    auto& loop = RunLoop::current();
    std::vector<std::shared_ptr<Timer>> matching;
    {
        std::lock_guard lock(loop.impl_->mutex);
        for (const auto& e : loop.impl_->timers) {
            const auto& o = e.timer->owner_;
            if (o && !o->owner_before(owner) && !owner.owner_before(*o)) matching.push_back(e.timer);
        }
    }
    for (auto& t : matching) t->invalidate();
}

void RunLoop::setWaitHost(std::shared_ptr<WaitHost> host) {
    RunLoopDriver::checkThread(*this);
    std::lock_guard lock(impl_->mutex);
    impl_->host = std::move(host);
    // No notify is needed, as this is the loop's own thread and so not asleep. The flag makes the
    // next wait return at once, and the one after uses the new host.
    impl_->wake = true;
}

std::shared_ptr<RunLoop::WaitHost> RunLoop::waitHost() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->host;
}

// Counts timers on either clock, unlike the check inside a run.
bool RunLoop::hasSources(std::string_view mode) const {
    bool isMainLoop = isMain();
    std::lock_guard lock(impl_->mutex);
    return impl_->hasSourcesLocked(RunLoopDriver::normalized(mode), isMainLoop, true);
}

}  // namespace base
