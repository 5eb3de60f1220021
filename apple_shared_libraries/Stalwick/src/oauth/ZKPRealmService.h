#pragma once

#include <memory>

#include "base/Object.h"
#include "oauth/OAuthMobileApp.h"
#include "oauth/OAuthRealmInfo.h"

// A company with one of its apps.
class ZKPRealmService : public base::Object {
public:
    ZKPRealmService() = default;
    ZKPRealmService(std::shared_ptr<OAuthRealmInfo> realm, std::shared_ptr<OAuthMobileApp> service)
        : realm_(std::move(realm)), service_(std::move(service)) {}

    std::string className() const override { return "ZKPRealmService"; }
    std::string description() const override;

    const std::shared_ptr<OAuthRealmInfo>& realm() const { return realm_; }
    void setRealm(std::shared_ptr<OAuthRealmInfo> realm) { realm_ = std::move(realm); }
    const std::shared_ptr<OAuthMobileApp>& service() const { return service_; }
    void setService(std::shared_ptr<OAuthMobileApp> service) { service_ = std::move(service); }

    // A copy of the company whose apps are this service alone; none without a company.
    std::shared_ptr<OAuthRealmInfo> singleServiceRealm() const;

private:
    std::shared_ptr<OAuthRealmInfo> realm_;
    std::shared_ptr<OAuthMobileApp> service_;
};
