#include "oauth/OAuthRealmInfo.h"

#include "base/Format.h"

namespace {

bool named(const std::shared_ptr<OAuthMobileApp>& app, std::string_view name) {
    return app && app->name() && *app->name() == name;
}

}  // namespace

std::string OAuthRealmInfo::description() const {
    std::string apps;
    for (const auto& app : apps_) {
        if (!apps.empty()) apps += ", ";
        apps += app ? app->description() : "(null)";
    }
    return base::format("<OAuthRealmInfo id=%@; name=%@; apps=(%@)>", id_, name_, apps);
}

std::shared_ptr<OAuthMobileApp> OAuthRealmInfo::service() const {
    std::shared_ptr<OAuthMobileApp> zkp;
    for (const auto& app : apps_) {
        if (named(app, "zkw")) return app;
        if (named(app, "zkp")) zkp = app;
    }
    return zkp;
}

std::shared_ptr<OAuthMobileApp> OAuthRealmInfo::getAccountingApp() const {
    for (const auto& app : apps_)
        if (named(app, "zkw") || named(app, "zkp") || named(app, "zkp_demo")) return app;
    return nullptr;
}

std::shared_ptr<OAuthMobileApp> OAuthRealmInfo::getAppWithName(std::string_view name) const {
    for (const auto& app : apps_)
        if (named(app, name)) return app;
    return nullptr;
}
