#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "net/URL.h"
#include "net/URLRequest.h"
#include "SecureData.h"
#include "TavrikAuthorizationError.h"

// The browser sign-in request of the authorization-code flow and the check of the redirect that answers
// it. The state value of a request answers one reply only: once a reply has carried it, it is spent.
class RequestSignInViaWebTransaction {
public:
    static constexpr double kTimeoutInterval = 60.0;
    static constexpr std::string_view kMissingResponseValueKey = "Missing response value";

    explicit RequestSignInViaWebTransaction(std::shared_ptr<SecureData> secureData)
        : secureData_(std::move(secureData)) {}

    // The GET request for the browser: the base URL's own query (when not empty) and "&", then
    // response_type, client_id, redirect_uri, scope (when given), a fresh state and the extra parameters.
    net::URLRequest generateRequest(const net::URL& baseUrl, const net::URL& redirectUrl);
    // Checks a redirect reply; on success sets the code, the redirect URL (the reply without its query)
    // and the user name.
    std::optional<TavrikAuthorizationError> handleResponse(const net::URL& responseUrl,
                                                           std::optional<std::string>& authorizationCode,
                                                           std::optional<net::URL>& redirectUrl,
                                                           std::optional<std::string>& username);

    const std::optional<std::vector<std::string>>& scopes() const { return scopes_; }
    void setScopes(std::optional<std::vector<std::string>> v) { scopes_ = std::move(v); }
    const std::optional<base::Dictionary>& extraParameters() const { return extraParameters_; }
    void setExtraParameters(std::optional<base::Dictionary> v) { extraParameters_ = std::move(v); }
    const std::shared_ptr<SecureData>& secureData() const { return secureData_; }
    const std::optional<std::string>& lastGeneratedState() const { return lastGeneratedState_; }

private:
    std::optional<std::vector<std::string>> scopes_;
    std::optional<base::Dictionary> extraParameters_;
    std::shared_ptr<SecureData> secureData_;
    std::optional<std::string> lastGeneratedState_;
};
