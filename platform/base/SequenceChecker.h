#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// Checks of thread, queue and lock rules. The ZK_DCHECK_* macros are live in debug builds and in
// sanitizer builds (ZK_DCHECKS defined) and compile to nothing in release builds; a failed check prints
// what failed and where, and aborts.
#if !defined(NDEBUG) || defined(ZK_DCHECKS)
#define ZK_DCHECK_IS_ON 1
#else
#define ZK_DCHECK_IS_ON 0
#endif

namespace base {

class DispatchQueue;

// Remembers the sequence it belongs to: the serial or main queue whose task binds it, else the thread.
// It binds on construction or, when made with `Bind::OnFirstUse`, on the first `isCurrent()`. An
// object that is made on one thread and then handed to its owning queue uses OnFirstUse or `detach()`.
class SequenceChecker {
public:
    enum class Bind { Now, OnFirstUse };
    explicit SequenceChecker(Bind bind = Bind::Now);
    SequenceChecker(const SequenceChecker&) = delete;
    SequenceChecker& operator=(const SequenceChecker&) = delete;
    ~SequenceChecker();

    // True when called on the bound sequence (binding it first when unbound).
    bool isCurrent() const;
    // Forgets the binding; the next `isCurrent()` binds again.
    void detach();

private:
    void bindToCurrent() const;
    mutable std::mutex mutex_;
    mutable bool bound_ = false;
    mutable std::weak_ptr<DispatchQueue> queue_;
    mutable std::thread::id thread_;
};

// A mutex that knows which thread holds it, so that "the caller holds the lock" can be checked.
// Works with std::lock_guard, std::unique_lock and std::scoped_lock.
class Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() {
        mutex_.lock();
        owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    bool try_lock() {
        if (!mutex_.try_lock()) return false;
        owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
        return true;
    }
    void unlock() {
        owner_.store(std::thread::id(), std::memory_order_relaxed);
        mutex_.unlock();
    }
    bool isHeldByCurrentThread() const {
        return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

private:
    std::mutex mutex_;
    std::atomic<std::thread::id> owner_{};
};

namespace detail {
[[noreturn]] void checkFailed(const char* what, const char* file, int line);
// True on the main thread, and on any thread while none is the main one (Thread.cpp).
bool onMainThread();
}

}  // namespace base

#if ZK_DCHECK_IS_ON
#define ZK_DCHECK_ON_SEQUENCE(checker) \
    ((checker).isCurrent() ? (void)0 : ::base::detail::checkFailed("called off the sequence of " #checker, __FILE__, __LINE__))
#define ZK_DCHECK_HELD(mutex) \
    ((mutex).isHeldByCurrentThread() ? (void)0 : ::base::detail::checkFailed(#mutex " is not held", __FILE__, __LINE__))
#define ZK_DCHECK_MAIN_THREAD() \
    (::base::detail::onMainThread() ? (void)0 : ::base::detail::checkFailed("called off the main thread", __FILE__, __LINE__))
#else
#define ZK_DCHECK_ON_SEQUENCE(checker) ((void)0)
#define ZK_DCHECK_HELD(mutex) ((void)0)
#define ZK_DCHECK_MAIN_THREAD() ((void)0)
#endif
