#pragma once

#include <memory>

// What the cache database manager needs of the first-time-use manager; the first-time-use manager derives
// from it and installs its shared instance. Without one, neither answer holds.
class FTUManagerInterface {
public:
    virtual ~FTUManagerInterface() = default;

    // No first-time-use application version is stored yet.
    virtual bool isFirstTimeUse() const = 0;
    // The first-time-use database is the one in use.
    virtual bool isUsingFTUDatabase() const = 0;

    static std::shared_ptr<FTUManagerInterface> shared();
    static void setShared(std::shared_ptr<FTUManagerInterface> manager);
};
