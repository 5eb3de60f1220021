#pragma once

#include <cstdint>

#include "base/Value.h"

// What the feed services ask of the companion's feed controller (ZKNNotificationsController): it takes
// the records of one feed source and tells whether the running refresh was forced. Main thread.
class ZKNNotificationsControllerInterface {
public:
    // Feed sources: the v1 feed (any service that is not a v2 one), the v2 feed, the bank-feed count, and
    // none enabled (completes the refresh at once).
    static constexpr std::int64_t kFeedSourceV1 = 0;
    static constexpr std::int64_t kFeedSourceV2 = 1;
    static constexpr std::int64_t kFeedSourceDTX = 2;
    static constexpr std::int64_t kFeedSourceNone = 3;

    virtual ~ZKNNotificationsControllerInterface() = default;
    virtual void processNotifications(const base::Array& records, std::int64_t feedSource) = 0;
    virtual bool isRefreshRequired() const = 0;
};
