#include "base/ObjectLock.h"
#include "base/SequenceChecker.h"

#include <mutex>
#include <unordered_map>

namespace base {

struct ObjectLock::Entry {
    std::recursive_mutex mutex;
    std::size_t users = 0;
};

namespace {

struct Table {
    base::Mutex mutex;
    std::unordered_map<const void*, ObjectLock::Entry*> entries;
};

Table& table() {
    static auto* t = new Table;  // lives for the process
    return *t;
}

}  // namespace

ObjectLock::ObjectLock(const void* object) : object_(object) {
    auto& t = table();
    {
        std::lock_guard lock(t.mutex);
        auto& slot = t.entries[object];
        if (!slot) slot = new Entry;
        ++slot->users;
        entry_ = slot;
    }
    entry_->mutex.lock();
}

ObjectLock::~ObjectLock() {
    entry_->mutex.unlock();
    auto& t = table();
    std::lock_guard lock(t.mutex);
    if (--entry_->users == 0) {
        t.entries.erase(object_);
        delete entry_;
    }
}

}  // namespace base
