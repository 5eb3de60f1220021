#pragma once

#include <memory>

// What the cache database manager needs of the first-time-use manager. FTUManager derives from it and
// installs its shared instance; a test may install another.
class FTUManagerInterface {
public:
    virtual ~FTUManagerInterface() = default;

    // No first-time-use application version is stored yet.
    virtual bool isFirstTimeUse() const = 0;
    // The first-time-use database is the one in use.
    virtual bool isUsingFTUDatabase() const = 0;

    // The installed manager; without one, FTUManager's shared instance, which comes to life here.
    static std::shared_ptr<FTUManagerInterface> shared();
    // The installed manager only.
    static std::shared_ptr<FTUManagerInterface> installed();
    static void setShared(std::shared_ptr<FTUManagerInterface> manager);
};
