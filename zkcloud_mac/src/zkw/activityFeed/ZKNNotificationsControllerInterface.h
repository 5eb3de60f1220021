#pragma once

#include <cstdint>

#include "base/Value.h"

// What the feed services ask of the companion's feed controller: it takes the records of one feed source
// and tells whether the running refresh was forced. Main thread.
class ZKNNotificationsControllerInterface {
public:
    // Feed sources.
    static constexpr std::int64_t kFeedSourceDTX = 2;

    virtual ~ZKNNotificationsControllerInterface() = default;
    virtual void processNotifications(const base::Array& records, std::int64_t feedSource) = 0;
    virtual bool isRefreshRequired() const = 0;
};
