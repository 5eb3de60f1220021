#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"
#include "oauth/OAuthManagerUrlFetcherDelegate.h"

// The endpoints of the maker's services for the current service environment, read from the remote
// configuration's "URLDataFetchManager" section laid over "default". Stateless; callable from any thread.
class URLDataFetchManager : public base::Object, public OAuthManagerUrlFetcherDelegate {
public:
    // The services whose base URLs are kept in per-environment pattern dictionaries.
    enum class Service { APIGateway, AuthX, SignIn, OAuth, Realms };

    static constexpr std::string_view kDefaultEdgeTypeKey = "tavrik_gw_route";
    static constexpr std::string_view kDefaultEdgeType = "edge";
    static constexpr std::string_view kDefaultRealmsListPath = "/rest/companies/v2/";
    static constexpr std::string_view kDefaultHydratePath = "/v1/company/%@/auth/hydrate?gotopage=/homepage";
    static constexpr std::string_view kDefaultZOVClientHydratePath =
        "/v1/company/%@/auth/hydrate?userRealmId=%@&gotopage=/homepage";

    static std::shared_ptr<URLDataFetchManager> sharedInstance();

    std::string className() const override { return "URLDataFetchManager"; }

    // OAuthManagerUrlFetcherDelegate
    std::optional<std::string> getAuthServerBaseUrl() override;
    std::optional<std::string> getSignInBaseUrl() override;
    std::optional<std::string> getRealmsListBaseUrl() override;
    std::optional<std::string> getRealmsListPath() override;
    bool useOauthHeader() override;
    std::optional<std::string> getEdgeTypeKey() override;
    std::optional<std::string> getEdgeType() override;
    std::optional<std::string> getAuthXBaseUrl() override;
    // "" when the environment's key is not configured.
    std::optional<std::string> getZKWBaseUrl() override;
    std::optional<std::string> getAPIGatewayURL() override;

    // Hydration URL formats: the gateway URL joined with the configured path or the default one. The first
    // takes the realm id; the second the client's realm id, then the accountant's. None without a gateway
    // URL for the environment.
    std::optional<std::string> getHydrateBaseUrl();
    std::optional<std::string> getZOVClientHydrateBaseUrl();

    // The answers for a given section and environment index; the operations above pass the configuration
    // and ZKPAppConfig's environment.
    static std::optional<std::string> patternURL(const base::Dictionary& section, Service service,
                                                 std::int64_t environment);
    static std::string zkwBaseUrl(const base::Dictionary& section, std::int64_t environment);
    static std::string realmsListPath(const base::Dictionary& section, std::int64_t environment);

    // The environment-to-key tables.
    static std::string_view patternsKeyForService(Service service);
    static std::string_view patternKeyForEnvironment(Service service, std::int64_t environment);
    static std::string_view zkwBaseUrlKeyForEnvironment(std::int64_t environment);

private:
    base::Dictionary section() const;
    static std::int64_t environment();
    std::optional<std::string> hydrateFormat(std::string_view pathKey, std::string_view defaultPath);
};
