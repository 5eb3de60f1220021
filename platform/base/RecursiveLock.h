#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace base {

// A lock its owner may take again; works with std::lock_guard and std::unique_lock. Like base::Mutex it
// knows which thread holds it (and how many times), so that ZK_DCHECK_HELD works on it.
class RecursiveLock {
public:
    RecursiveLock() = default;
    explicit RecursiveLock(std::string name) : name_(std::move(name)) {}
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;

    void lock() {
        mutex_.lock();
        took();
    }
    void unlock() {
        if (--depth_ == 0) owner_.store(std::thread::id(), std::memory_order_relaxed);
        mutex_.unlock();
    }
    bool try_lock() {
        if (!mutex_.try_lock()) return false;
        took();
        return true;
    }
    bool tryLock() { return try_lock(); }
    bool isHeldByCurrentThread() const {
        return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }
    // How many times the holder has taken it (0 when free); meaningful to the holder only.
    int depth() const { return isHeldByCurrentThread() ? depth_ : 0; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    void took() {
        if (depth_++ == 0) owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    std::recursive_mutex mutex_;
    std::atomic<std::thread::id> owner_{};
    int depth_ = 0;  // changed only by the holder
    std::string name_;
};

}  // namespace base
