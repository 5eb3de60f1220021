#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/ObserverToken.h"

namespace base {

class Thread;
class Timer;

inline constexpr std::string_view kDefaultRunLoopMode = "DefaultRunLoopMode";
// The pseudo-mode of everything registered "in the common modes": active in every mode of the common set
// (the default and the modal panel modes, plus those added with `addCommonMode`).
inline constexpr std::string_view kCommonRunLoopModes = "CommonRunLoopModes";
inline constexpr std::string_view kModalPanelRunLoopMode = "ModalPanelRunLoopMode";

// One per thread, created on first use. A run loop holds timers, performed tasks and keep-alive sources,
// each in one or more modes, and runs them on its own thread while one of the `run…` operations is on the
// stack of that thread (nested runs included). `perform`, `wakeUp`, `stop`, `addSource` and timers'
// `invalidate` may be called from any thread; the `run…` operations only on the loop's own thread.
class RunLoop : public std::enable_shared_from_this<RunLoop> {
public:
    // Activities for `addObserver`.
    enum Activity : unsigned {
        kEntry = 1u << 0,
        kBeforeTimers = 1u << 1,
        kBeforeSources = 1u << 2,
        kBeforeWaiting = 1u << 5,
        kAfterWaiting = 1u << 6,
        kExit = 1u << 7,
        kAllActivities = 0xffu,
    };

    // A keep-alive source: while it lives, the loop counts as having a source in its modes, so `run`,
    // `runUntil(date)` and `runMode` wait for work instead of returning at once. Move-only.
    class Source {
    public:
        Source() = default;
        Source(Source&&) noexcept;
        Source& operator=(Source&&) noexcept;
        Source(const Source&) = delete;
        Source& operator=(const Source&) = delete;
        ~Source();
        void reset();
        explicit operator bool() const { return static_cast<bool>(loop_); }

    private:
        friend class RunLoop;
        Source(std::shared_ptr<RunLoop> loop, std::uint64_t id) : loop_(std::move(loop)), id_(id) {}
        std::shared_ptr<RunLoop> loop_;
        std::uint64_t id_ = 0;
    };

    // An outside event loop this loop waits in (the desktop's main context, on the main thread). While one
    // is set, the loop waits by calling `wait`, which runs the outside loop's own sources (input, painting)
    // until `wake` is called (from any thread) or the deadline passes (none: until woken), and answers
    // whether it handled an event of its own; that counts as work done, so `runMode` returns. A busy loop
    // lets it handle what is ready between passes (`wait` with the deadline now).
    class WaitHost {
    public:
        virtual ~WaitHost() = default;
        virtual bool wait(std::optional<std::chrono::steady_clock::time_point> deadline) = 0;
        virtual void wake() = 0;
    };

    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    static RunLoop& current();
    // The main thread's run loop; the first caller becomes the main thread when none was claimed.
    static RunLoop& main();

    std::shared_ptr<Thread> thread() const;
    bool isMain() const;

    // Queues `task` for the loop's next turn in `mode` (default: the common modes) and wakes the loop.
    // Tasks run in the order they were queued. Thread-safe.
    void perform(std::function<void()> task, std::string_view mode = kCommonRunLoopModes);
    void perform(std::function<void()> task, const std::vector<std::string>& modes);
    // Runs `task` on `thread`'s run loop. With `waitUntilDone` and the calling thread as target the task
    // runs inline at once; otherwise it is queued (in `modes`) and, with `waitUntilDone`, the caller blocks
    // until it has run. A task for a finished thread is dropped.
    static void performOnThread(const std::shared_ptr<Thread>& thread, std::function<void()> task,
                                bool waitUntilDone,
                                const std::vector<std::string>& modes = {std::string(kCommonRunLoopModes)});
    static void performOnMainThread(std::function<void()> task, bool waitUntilDone);

    // Adds `timer` in `mode` (call again to add it in more modes). A timer belongs to one run loop; adding an
    // invalid timer does nothing.
    void addTimer(const std::shared_ptr<Timer>& timer, std::string_view mode = kDefaultRunLoopMode);

    // Keeps the loop alive (see Source); `modes` empty means every mode.
    [[nodiscard]] Source addSource(std::vector<std::string> modes = {});

    // Runs in the default mode until the loop has no source left or `stop` is called.
    void run();
    // Runs in the default mode until `limit` (or no sources, or `stop`). On the virtual clock this moves the
    // clock to `limit` the way `Clock::advance` does, firing timers on the way, and never sleeps.
    void runUntil(Date limit);
    // Runs in the default mode until `predicate` holds (checked before each turn and at least every 10 ms)
    // or `timeoutSeconds` of real time have passed; answers the last value of `predicate`. Waits for work
    // even when the loop has no source (work may come from other threads). Never moves the virtual clock.
    bool runUntil(const std::function<bool()>& predicate, double timeoutSeconds);
    // One turn in `mode`: runs due timers and queued tasks, waiting until `beforeDate` for something to do.
    // Answers whether anything ran. Returns false at once when the mode has no source (under the virtual
    // clock pending timers do not count: they fire only when the clock is advanced).
    bool runMode(std::string_view mode, Date beforeDate);
    // Fires the timers of `mode` that are due and answers the next fire date in that mode (distantFuture
    // when none).
    Date limitDateForMode(std::string_view mode);

    // Ends the innermost running `run…` of this loop (thread-safe).
    void stop();
    void wakeUp();
    // The mode of the innermost running `run…`; none while not running. Own thread only.
    std::optional<std::string> currentMode() const;
    // Adds `mode` to this loop's common modes.
    void addCommonMode(std::string mode);
    bool isCommonMode(std::string_view mode) const;

    // Calls `callback` on the loop's thread at each of `activities` (a mask of Activity).
    [[nodiscard]] ObserverToken addObserver(unsigned activities, std::function<void(Activity)> callback);

    // Own thread only; none goes back to waiting on the loop's own condition.
    void setWaitHost(std::shared_ptr<WaitHost> host);
    std::shared_ptr<WaitHost> waitHost() const;

    // True when the mode has a timer, a queued task or a keep-alive source.
    bool hasSources(std::string_view mode) const;

    struct Impl;
    // Made by Thread.
    explicit RunLoop(std::unique_ptr<Impl> p);

private:
    friend class Timer;
    friend struct RunLoopDriver;
    std::unique_ptr<Impl> impl_;
};

}  // namespace base
