#pragma once

#include <memory>

// What the company controller needs of the data manager; the data manager derives from it and installs
// its shared instance.
class ZKPDataManagerInterface {
public:
    virtual ~ZKPDataManagerInterface() = default;

    // Cleans up the providers and the database manager (deleting the database first in the demo) and
    // posts the database-closed notification.
    virtual void closeLocalCache() = 0;
    // Cancels every queued data transfer.
    virtual void cancelQueuedTransfers() {}
    // The period of the cache refresh timer; 0 or less means the default of 300 seconds.
    virtual void setRefreshDuration(double /*seconds*/) {}

    static std::shared_ptr<ZKPDataManagerInterface> shared();
    static void setShared(std::shared_ptr<ZKPDataManagerInterface> manager);
};
