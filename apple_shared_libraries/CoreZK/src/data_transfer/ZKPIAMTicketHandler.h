#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"

class OAuthZKWUser;

// The path of the login endpoint on the environment's host.
inline constexpr std::string_view ZKP_IAM_LOGIN_PATH = "zkw9/rest/login/v2";

// Obtains a service login ticket and agent id for a login name and password from the XML login endpoint
// of the environment's host (https only).
class ZKPIAMTicketHandler : public base::Object {
public:
    // The user record ("ZkwUser": "Ticket", "AgentId"); none after a failure, a cancellation or a reply
    // that is not the user document.
    using Callback = std::function<void(std::shared_ptr<OAuthZKWUser>)>;

    // Returns at once; the callback runs once, later, on the main queue.
    void getIAMTicketForUser(const std::string& loginName, const std::string& password, Callback callback);

    // "<environment host>/zkw9/rest/login/v2"; none unless the host is an https URL.
    static std::optional<std::string> loginServiceURL();
    // The form-encoded body "LoginName=%@&Password=%@".
    static std::string loginBody(std::string_view loginName, std::string_view password);

    std::string className() const override { return "ZKPIAMTicketHandler"; }
};
