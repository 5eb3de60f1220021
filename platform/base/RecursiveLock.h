#pragma once

#include <mutex>
#include <string>

namespace base {

// A lock its owner may take again; works with std::lock_guard and std::unique_lock.
class RecursiveLock {
public:
    RecursiveLock() = default;
    explicit RecursiveLock(std::string name) : name_(std::move(name)) {}
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;

    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool try_lock() { return mutex_.try_lock(); }
    bool tryLock() { return try_lock(); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    std::recursive_mutex mutex_;
    std::string name_;
};

}  // namespace base
