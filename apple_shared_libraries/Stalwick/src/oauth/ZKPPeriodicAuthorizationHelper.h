#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"
#include "base/Value.h"
#include "net/ZKPRESTServiceDelegate.h"

class OAuthAuthorization;
class ZKPBackgroundTaskTicket;
class ZKPForegroundAppTimer;

// Hears the authorization of each periodic re-authorization.
class ZKPPeriodicAuthorizationDelegate {
public:
    virtual ~ZKPPeriodicAuthorizationDelegate() = default;
    virtual void oAuthEntitlementAuthorizationReceived(const std::shared_ptr<OAuthAuthorization>& authorization) {
        (void)authorization;
    }
};

// Re-authorizes the signed-in user with the legacy authorization call once per interval of foreground,
// online time and hands the reply's authorization to its delegate (not owned). Attempts never overlap; the
// timer restarts after each one, whatever its outcome. Main thread.
class ZKPPeriodicAuthorizationHelper : public base::Object,
                                       public ZKPRESTServiceDelegate,
                                       public std::enable_shared_from_this<ZKPPeriodicAuthorizationHelper> {
public:
    static constexpr double kDefaultInterval = 900;

    // Starts the timer.
    static std::shared_ptr<ZKPPeriodicAuthorizationHelper> make(
        double interval = kDefaultInterval, const std::shared_ptr<ZKPPeriodicAuthorizationDelegate>& delegate = nullptr);
    ~ZKPPeriodicAuthorizationHelper() override;

    std::string className() const override { return "ZKPPeriodicAuthorizationHelper"; }

    // The timer fired.
    void reauthorize();
    // No attempt running, signed in, not the demo company, and the internet reachable.
    bool isReauthorizationPossible() const;
    void setupReauthorizationState();
    // Ends an attempt and restarts the timer for a full interval.
    void clearReauthorizationState();
    // The REST request of the authorization call: "url", "authorized" and "delegate".
    base::Dictionary makeReauthorizationParams();

    void operationSucceeded(std::optional<base::Data> body) override;
    void operationFailed(int code, const std::optional<net::HTTPHeaders>& headers) override;
    void operationCancelled() override;

    bool inReauthorizationFlow() const { return inReauthorizationFlow_; }
    ZKPForegroundAppTimer& reauthorizationTimer() const { return *reauthorizationTimer_; }

    ZKPPeriodicAuthorizationHelper() = default;

private:
    void handleSuccess(const std::optional<base::Data>& body);

    std::weak_ptr<ZKPPeriodicAuthorizationDelegate> delegate_;
    std::shared_ptr<ZKPBackgroundTaskTicket> reauthBackgroundTaskTicket_;
    std::unique_ptr<ZKPForegroundAppTimer> reauthorizationTimer_;
    bool inReauthorizationFlow_ = false;
};
