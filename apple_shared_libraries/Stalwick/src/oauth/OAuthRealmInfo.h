#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Coding.h"
#include "base/Copying.h"
#include "base/Object.h"
#include "oauth/OAuthMobileApp.h"

// One company (realm) of the signed-in user: its id, name, base URI, subscription status and apps
// (element "UserCompanyMap"; the apps are never read from a document nor archived). A record is filled in
// before it is shared and read afterwards.
class OAuthRealmInfo : public base::Object, public base::Coding, public base::Copying {
public:
    using Apps = std::vector<std::shared_ptr<OAuthMobileApp>>;

    std::string description() const override;

    const std::optional<std::string>& id() const { return id_; }
    void setId(std::optional<std::string> id) { id_ = std::move(id); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    const std::optional<std::string>& baseURI() const { return baseURI_; }
    void setBaseURI(std::optional<std::string> uri) { baseURI_ = std::move(uri); }
    const std::optional<std::string>& subscriptionStatus() const { return subscriptionStatus_; }
    void setSubscriptionStatus(std::optional<std::string> status) { subscriptionStatus_ = std::move(status); }
    // Empty until replaceApps.
    const Apps& apps() const { return apps_; }
    bool hasApps() const { return hasApps_; }
    void replaceApps(Apps apps) {
        apps_ = std::move(apps);
        hasApps_ = true;
    }

    std::shared_ptr<OAuthMobileApp> getFirstApp() const;
    // Apps named "zkw", "zkp" or "zkp_demo", in order.
    Apps getAllAccountingApps() const;
    // The first of those.
    std::shared_ptr<OAuthMobileApp> getAccountingApp() const;
    Apps getAllAccountingAppsMatchingName(std::string_view name) const;
    std::shared_ptr<OAuthMobileApp> getAccountingAppMatchingName(std::string_view name) const;
    std::shared_ptr<OAuthMobileApp> getAccountingAppNotMatchingName(std::string_view name) const;
    // The first app of any kind with exactly that name.
    std::shared_ptr<OAuthMobileApp> getAppWithName(std::string_view name) const;
    // Accounting apps that are valid for use.
    Apps usableAccountingApps() const;
    // The first app named "zkw", else the last one named "zkp"; none when neither exists.
    std::shared_ptr<OAuthMobileApp> service() const;
    // "zkl" for a "zkp" service, "zkw" for a "zkw" one, none otherwise.
    std::optional<std::string> serviceName() const;
    // Whether the application context's current company (whichever record is asked) is on "zkw".
    bool isPlatformZKW() const;

    // Same class; id and name present and equal; app lists set and equal.
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;

    // Id, name and apps; not the base URI nor the subscription status.
    std::shared_ptr<base::Object> copy() const override;
    std::shared_ptr<OAuthRealmInfo> copyRealm() const;

    // Keys "id", "name", "baseURI", "subscriptionStatus".
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> id_;
    std::optional<std::string> name_;
    std::optional<std::string> baseURI_;
    std::optional<std::string> subscriptionStatus_;
    Apps apps_;
    bool hasApps_ = false;
};
