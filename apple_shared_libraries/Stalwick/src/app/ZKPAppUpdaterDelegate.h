#pragma once

#include <memory>

class OAuthOfferingUpdate;

// Told by ZKPAppUpdater which update to present, or that none needs attention.
class ZKPAppUpdaterDelegate {
public:
    virtual ~ZKPAppUpdaterDelegate() = default;
    virtual void showUpdate(const std::shared_ptr<OAuthOfferingUpdate>& update) = 0;
    virtual void appUpdateHandlingComplete() = 0;
};
