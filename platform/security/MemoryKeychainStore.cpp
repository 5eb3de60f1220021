/*
 * Runs each body on a copy of the list and keeps the copy only when the body answers true. While
 * failures are pending, a call uses one up and returns before the body runs.
 */
#include "security/MemoryKeychainStore.h"

namespace security {

std::int32_t MemoryKeychainStore::transact(const Body& body) {
    std::lock_guard lock(mutex_);
    if (failuresLeft_ > 0) {
        --failuresLeft_;
        return failureStatus_;
    }
    std::vector<KeychainItem> working = items_;
    if (body(working)) items_ = std::move(working);
    return 0;
}

void MemoryKeychainStore::failNextCalls(std::size_t count, std::int32_t status) {
    std::lock_guard lock(mutex_);
    failuresLeft_ = count;
    failureStatus_ = status;
}

std::vector<KeychainItem> MemoryKeychainStore::items() const {
    std::lock_guard lock(mutex_);
    return items_;
}

}  // namespace security
