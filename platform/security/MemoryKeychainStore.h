#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "base/SequenceChecker.h"
#include "security/KeychainStore.h"

namespace security {

// Items held in memory, for tests; can be told to fail.
class MemoryKeychainStore : public KeychainStore {
public:
    [[nodiscard]] std::int32_t transact(const Body& body) override;

    // The next count calls answer status without touching the items.
    void failNextCalls(std::size_t count, std::int32_t status);
    std::vector<KeychainItem> items() const;

private:
    mutable base::Mutex mutex_;
    std::vector<KeychainItem> items_;
    std::size_t failuresLeft_ = 0;
    std::int32_t failureStatus_ = 0;
};

}  // namespace security
