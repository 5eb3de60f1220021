#include "oauth/ZKPRealmService.h"

#include "base/Format.h"

std::string ZKPRealmService::description() const {
    return base::format("<ZKPRealmService realm=%@; service=%@>", realm_ ? realm_->description() : "(null)",
                        service_ ? service_->description() : "(null)");
}

std::shared_ptr<OAuthRealmInfo> ZKPRealmService::singleServiceRealm() const {
    if (!realm_) return nullptr;
    auto copied = realm_->copyRealm();
    OAuthRealmInfo::Apps apps;
    if (service_) apps.push_back(service_);
    copied->replaceApps(std::move(apps));
    return copied;
}
