#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/ZKPSignOnDelegate.h"
#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/SequenceChecker.h"
#include "utilities/ZKPConnectivityNotifications.h"

class ZKPUserCompanyContext;

namespace base {
struct Notification;
}

// The user default of the user's work-offline choice.
inline constexpr std::string_view kWorkOfflineState = "WorkOfflineState";
// The status text shown when the network is lost.
inline constexpr std::string_view kNetworkNotReachableKey = "STATUS.NETWORK_NOT_REACHABLE.MSG";
inline constexpr std::string_view kNetworkNotReachableDefault = "Network Not Reachable";

// The base of one open company: its user-company context and whether it works online. It follows the
// reachability notifications, going offline when the network is lost and online when it is back while the
// user is signed in, unless the user chose to work offline. Subclasses fill the hooks. Main thread; made
// with make() so that the context knows its controller.
class CompanyController : public base::Object,
                          public ZKPSignOnDelegate,
                          public std::enable_shared_from_this<CompanyController> {
public:
    template <class T = CompanyController, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        auto controller = std::make_shared<T>(std::forward<Args>(args)...);
        controller->attachContext();
        return controller;
    }

    std::string className() const override { return "CompanyController"; }

    CompanyController();
    ~CompanyController() override;

    // Stops following reachability; a subclass calls it when its company closes.
    void removeMyObservers();
    // Offline now; shows the message when there is one, then posts ZKPN_APP_IS_OFFLINE.
    virtual void goOffline(const std::optional<std::string>& statusMessage);
    // Online, posting ZKPN_APP_IS_ONLINE, when the network can be reached now; otherwise nothing.
    virtual void goOnline();
    // The user default "WorkOfflineState".
    static bool hasUserSetOffline();
    std::optional<std::string> companyName() const;
    virtual void reachabilityChanged(const base::Notification& notification);

    void reloginSuccessful() override { loginSuccessful(); }
    void loginSuccessful() override {}
    void loggedOut() override {}
    virtual void openCompany() {}
    virtual void closeCompany() {}
    virtual void signOut() {}
    virtual void displayStatusMessage(const std::string& message) { (void)message; }

    const std::shared_ptr<ZKPUserCompanyContext>& userCompanyContext() const { return userCompanyContext_; }
    void setUserCompanyContext(std::shared_ptr<ZKPUserCompanyContext> context);
    // A slot for subclasses.
    const std::shared_ptr<base::Object>& zkwCommandQueueManager() const { return zkwCommandQueueManager_; }
    void setZKWCommandQueueManager(std::shared_ptr<base::Object> manager) {
        zkwCommandQueueManager_ = std::move(manager);
    }
    bool isOnline() const { return isOnline_; }
    bool isLoggedIn() const { return isLoggedIn_; }

protected:
    base::SequenceChecker sequence_;
    std::atomic<bool> isOnline_{false};
    // Written by subclasses.
    std::atomic<bool> isLoggedIn_{false};

private:
    void attachContext();

    std::shared_ptr<ZKPUserCompanyContext> userCompanyContext_;
    std::shared_ptr<base::Object> zkwCommandQueueManager_;
    base::ObserverToken reachabilityObservation_;
};
