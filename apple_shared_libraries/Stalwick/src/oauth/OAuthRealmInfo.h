#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"
#include "oauth/OAuthMobileApp.h"

// One company (realm) of the signed-in user: its id, name and apps. A record is filled in before it is
// shared and read afterwards.
class OAuthRealmInfo : public base::Object {
public:
    using Apps = std::vector<std::shared_ptr<OAuthMobileApp>>;

    std::string className() const override { return "OAuthRealmInfo"; }
    std::string description() const override;

    const std::optional<std::string>& id() const { return id_; }
    void setId(std::optional<std::string> id) { id_ = std::move(id); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    const Apps& apps() const { return apps_; }
    void replaceApps(Apps apps) { apps_ = std::move(apps); }

    // The first app named "zkw", else the last one named "zkp"; none when neither exists.
    std::shared_ptr<OAuthMobileApp> service() const;
    // The first app named "zkw", "zkp" or "zkp_demo".
    std::shared_ptr<OAuthMobileApp> getAccountingApp() const;
    // The first app with exactly that name.
    std::shared_ptr<OAuthMobileApp> getAppWithName(std::string_view name) const;

private:
    std::optional<std::string> id_;
    std::optional<std::string> name_;
    Apps apps_;
};
