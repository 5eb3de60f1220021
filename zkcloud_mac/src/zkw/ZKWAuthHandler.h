#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"
#include "login/ZKNSignOnNotifications.h"
#include "uiNavigation/ZKWAuthHandlerInterface.h"

namespace base {
class Timer;
}
namespace net {
class URLResponse;
class URLSession;
class URLSessionTask;
}  // namespace net
namespace web {
class ScriptEvaluator;
}
class ZKNCompanyController;
class ZKPPerformanceTimer;
class ZKPUserCompanyContext;

// Posted with no object just before a hydration request is sent.
inline constexpr std::string_view kZKW_HYDRATION_WILL_START = "kZKW_HYDRATION_WILL_START";
// Posted with the front company session's context and {kFULL_REFRESH_REQUIRED: YES} when the service moved
// the company to another host.
inline constexpr std::string_view WebViewsMustReloadNotification = "WEBVIEWS_MUST_REFRESH_NOTIFICATION";
inline constexpr std::string_view kFULL_REFRESH_REQUIRED = "FULL_REFRESH_REQUIRED";

// Hydration errors: framework-domain errors with the subtype under kZKW_HYDRATION_ERROR_SUBTYPE.
inline constexpr std::string_view kZKW_HYDRATION_ERROR_SUBTYPE = "ZKN_SUBTYPE";
inline constexpr std::string_view kZKW_TIMED_OUT = "ZKN_TIMED_OUT";
inline constexpr std::string_view kZKW_GOT_HTTP_ERROR = "ZKN_HTTP_ERROR";
inline constexpr std::string_view kZKW_CLASSIC_COMPANY_ERROR = "ZKN_CLASSIC_COMPANY_ERROR";
inline constexpr std::string_view kZKW_UNAUTHORIZED = "ZKN_UNAUTHORIZED";
inline constexpr std::int64_t kZKWHydrationFailedErrorCode = 43;
inline constexpr std::int64_t kZKWHydrationServerErrorCode = 56;
inline constexpr std::int64_t kZKWHydrationUnauthorizedErrorCode = 57;

// Turns the signed-in user's tokens into the web application's session for one company session: one GET
// to the service's hydrate endpoint with the sign-in manager's session headers. The reply is decided on
// its first response (a redirect is never followed, the body never read); its cookies land in the shared
// cookie store. Success and failure are posted with the company session's user-company context as object.
// Main thread: notifications, the URL session's callbacks and the guard timer all run there.
class ZKWAuthHandler : public base::Object,
                       public ZKWAuthHandlerInterface,
                       public std::enable_shared_from_this<ZKWAuthHandler> {
public:
    static constexpr double kGuardInterval = 20;
    static constexpr double kDevIntGuardInterval = 60;
    static constexpr double kRequestTimeout = 20;

    // initWithContext: made, then listening and configured (the section is the class name's).
    template <class T = ZKWAuthHandler>
    static std::shared_ptr<T> makeWithContext(const std::shared_ptr<ZKPUserCompanyContext>& context) {
        auto handler = std::make_shared<T>(context);
        handler->start();
        return handler;
    }
    // The handler a company session makes: the developer variant when asked for.
    static std::shared_ptr<ZKWAuthHandler> handlerForContext(const std::shared_ptr<ZKPUserCompanyContext>& context,
                                                            bool developerEnvironment);

    explicit ZKWAuthHandler(const std::shared_ptr<ZKPUserCompanyContext>& context);
    ~ZKWAuthHandler() override;

    std::string className() const override { return "ZKWAuthHandler"; }

    // ---- For the company session
    bool isSessionHydrated() const override { return zkwWebAuthState_ == 1; }
    bool rehydrate() override;
    void signOut() override;
    void terminateWebOperations();

    // ---- Notification handlers
    void applicationWentOffline();
    void applicationWentOnline();
    virtual void loginSuccessful();
    void logoutSuccessful();
    void handleCompanyClose();
    void handleStatusUpdate(const std::string& message);

    // ---- State
    std::int32_t zkwWebAuthState() const { return zkwWebAuthState_; }
    bool isHydrating() const { return isHydrating_; }
    std::int64_t failedHydrations() const { return failedHydrations_; }
    std::uint64_t hydrationFailureLimit() const { return hydrationFailureLimit_; }
    const base::Dictionary& zkwConfig() const { return zkwConfig_; }
    std::shared_ptr<ZKPUserCompanyContext> userCompanyContext() const { return userCompanyContext_.lock(); }
    const std::shared_ptr<base::Timer>& hydrationTimeoutTimer() const { return hydrationTimeoutTimer_; }

    // ---- The steps (internal operations)
    void hydrate();
    void createNewSession();
    void startBrowserSessionHydration();
    void hydrateToHome();
    // The reply handler; the task's identifier keeps a task's later callbacks from acting again.
    void handleNSURLSessionReponse(const std::shared_ptr<net::URLResponse>& response, std::uint64_t taskIdentifier);
    void hydrationTimeout();
    void hydrationFailedWithError(const base::Error& error, const std::shared_ptr<net::URLResponse>& response);
    virtual void hydrationDone();
    void stopHydration();
    void relogin();
    base::Dictionary trackingSegmentsForErrorResponse(const std::shared_ptr<net::URLResponse>& response) const;

    // A hydration error of the framework's domain.
    static base::Error hydrationError(std::int64_t code, std::string_view subtype);

protected:
    void start();
    void stopGuardTimer();
    void postWithContext(std::string_view name) const;
    std::shared_ptr<ZKNCompanyController> frontCompanyController() const;

    std::int32_t zkwWebAuthState_ = 0;
    bool isHydrating_ = false;
    std::int64_t failedHydrations_ = 0;
    std::uint64_t hydrationFailureLimit_ = 1;
    std::shared_ptr<base::Timer> hydrationTimeoutTimer_;
    std::shared_ptr<net::URLSession> defaultSession_;
    std::weak_ptr<ZKPUserCompanyContext> userCompanyContext_;
    base::Dictionary zkwConfig_;
    std::shared_ptr<ZKPPerformanceTimer> performanceTimer_;

private:
    class SessionDelegate;
    // Moves the company to the host of a success reply when it is one of the maker's https hosts.
    void moveToHostOf(const std::optional<std::string>& url);
    void cancelSession();

    std::vector<base::ObserverToken> observations_;
    std::set<std::uint64_t> handledTasks_;
    base::SequenceChecker sequence_{base::SequenceChecker::Bind::OnFirstUse};
};

// The developer environment's handler: no request; the session counts as hydrated at once.
class ZKWAuthHandlerDevEnv : public ZKWAuthHandler {
public:
    using ZKWAuthHandler::ZKWAuthHandler;
    std::string className() const override { return "ZKWAuthHandlerDevEnv"; }

    void signIn();
    void hydrationDone() override;
    void loginSuccessful() override;
    bool rehydrate() override;
    void applicationIsOnline() { signIn(); }
    // Whether the page shows the company picker.
    static bool isZkwRealmPickerLoaded(web::ScriptEvaluator& page);
    void goHome() {}
};
