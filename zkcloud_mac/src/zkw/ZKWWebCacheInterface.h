#pragma once

#include <memory>

// What the web containers tell the web response cache: its cache paths are to be forgotten, the
// application is loading a company, cached data is to be ignored. The cache installs its implementation
// at start; without one the calls do nothing.
class ZKWWebCacheInterface {
public:
    virtual ~ZKWWebCacheInterface() = default;

    virtual void resetCachePath() = 0;
    virtual void setAppIsLoading(bool loading) = 0;
    virtual void setIgnoreCachedData(bool ignore) = 0;
    virtual void setAppIsClosingCompany(bool closing) = 0;

    static std::shared_ptr<ZKWWebCacheInterface> shared();
    static void setShared(std::shared_ptr<ZKWWebCacheInterface> cache);
};
