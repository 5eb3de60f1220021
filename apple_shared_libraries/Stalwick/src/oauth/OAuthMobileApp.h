#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "oauth/OAuthEntitlement.h"
#include "oauth/OAuthRole.h"

// One app (service) of a company (realm): "zkw", "zkp", "zkp_demo" or another service, with its instance,
// status, base URI, flags, entitlements and roles. A record is filled in before it is shared and read
// afterwards.
class OAuthMobileApp : public base::Object {
public:
    using Entitlements = std::vector<std::shared_ptr<OAuthEntitlement>>;
    using Roles = std::vector<std::shared_ptr<OAuthRole>>;

    std::string description() const override;

    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    const std::optional<std::string>& accountId() const { return accountId_; }
    void setAccountId(std::optional<std::string> id) { accountId_ = std::move(id); }
    const std::optional<std::string>& appInstanceId() const { return appInstanceId_; }
    void setAppInstanceId(std::optional<std::string> id) { appInstanceId_ = std::move(id); }
    const std::optional<std::string>& status() const { return status_; }
    void setStatus(std::optional<std::string> status) { status_ = std::move(status); }
    const std::optional<std::string>& baseUri() const { return baseUri_; }
    void setBaseUri(std::optional<std::string> uri) { baseUri_ = std::move(uri); }
    bool isSyncEnabled() const { return isSyncEnabled_; }
    void setIsSyncEnabled(bool enabled) { isSyncEnabled_ = enabled; }
    bool isSampleFile() const { return isSampleFile_; }
    void setIsSampleFile(bool sample) { isSampleFile_ = sample; }
    const std::optional<Entitlements>& entitlements() const { return entitlements_; }
    void setEntitlements(std::optional<Entitlements> entitlements) { entitlements_ = std::move(entitlements); }
    const std::optional<Roles>& roles() const { return roles_; }
    void setRoles(std::optional<Roles> roles) { roles_ = std::move(roles); }

    // No status, an empty one, or "SUBSCRIBED".
    bool isSubscribed() const;
    bool isZkp() const;   // "zkp"
    bool isZkw() const;   // "zkw"
    bool isDemo() const;  // "zkp_demo"
    bool isAccountingApp() const { return isZkw() || isZkp() || isDemo(); }
    // Not "zkp", or synchronised and not the sample file.
    bool isValidForUse() const { return !isZkp() || (isSyncEnabled_ && !isSampleFile_); }
    // "zkl" for "zkp" and "zkp_demo", "zkw" for "zkw", none otherwise.
    std::optional<std::string> configPath() const;

    // Same class; name, instance, status and base URI present and equal; account id equal or absent on
    // both sides; equal flags; equal entitlement and role lists.
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> name_;
    std::optional<std::string> accountId_;
    std::optional<std::string> appInstanceId_;
    std::optional<std::string> status_;
    std::optional<std::string> baseUri_;
    bool isSyncEnabled_ = false;
    bool isSampleFile_ = false;
    std::optional<Entitlements> entitlements_;
    std::optional<Roles> roles_;
};
