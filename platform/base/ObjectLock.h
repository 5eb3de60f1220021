#pragma once

#include <utility>

namespace base {

// "Under a lock on itself": a re-entrant lock keyed by an object's address, taken for the lifetime of the
// guard. Two guards on the same address exclude each other across threads; the same thread may nest them.
class ObjectLock {
public:
    explicit ObjectLock(const void* object);
    ~ObjectLock();
    ObjectLock(const ObjectLock&) = delete;
    ObjectLock& operator=(const ObjectLock&) = delete;

    // Runs `body` under the lock on `object` and answers its result.
    template <class F>
    static decltype(auto) synchronized(const void* object, F&& body) {
        ObjectLock guard(object);
        return std::forward<F>(body)();
    }

    struct Entry;

private:
    const void* object_;
    Entry* entry_;
};

}  // namespace base
