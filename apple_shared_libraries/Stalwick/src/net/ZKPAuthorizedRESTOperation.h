#pragma once

#include <string>

#include "app/ZKPSignOnDelegate.h"
#include "net/ZKPRESTOperation.h"

// A REST operation of the older path that carries the sign-in manager's "Authorization" header and, on a
// 401, waits for the sign-on manager's re-login and then sends again.
class ZKPAuthorizedRESTOperation : public ZKPRESTOperation, public ZKPSignOnDelegate {
public:
    using ZKPRESTOperation::ZKPRESTOperation;

    std::string className() const override { return "ZKPAuthorizedRESTOperation"; }

    [[nodiscard]] bool prepareConnection() override;
    void notifyConnectionError(int code, const std::optional<net::HTTPHeaders>& headers) override;

    void loginSuccessful() override;
    void reloginSuccessful() override;
    void loginFailed() override;
    void loggedOut() override;
};
