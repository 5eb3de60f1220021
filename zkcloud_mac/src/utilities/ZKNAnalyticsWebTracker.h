#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "web/FrameLoadDelegate.h"

class ZKNAnalyticsEvent;
class ZKNAnalyticsUser;
class ZKNAnalyticsCommonProperties;
class ZKNAnalyticsCommonCalculatedPropertiesProtocol;
class ZKNAnalyticsWebTrackerScriptingDelegate;
class ZKNWebUISuppressContextMenuDelegate;
namespace web {
class WebView;
}

// Posted (object none) each time the analytics page becomes ready.
inline constexpr std::string_view AnalyticsLoadedNotification = "ANALYTICS_LOADED_NOTIFICATION";
// User default (integer): most events kept while they cannot be sent; kDefaultQueueLimit when unset or
// below 1.
inline constexpr std::string_view kAnalyticsQueueLimitKey = "AnalyticsQueueLimit";

// The process-wide sender of usage-analytics events. Events are queued in memory and in the encrypted
// file "OfflineTrackingData.archive" of the application support folder, and handed as JSON to the script
// functions of the maker's analytics page, loaded into a hidden 1 x 1 web view. Events leave the queue
// only when the page accepted the call that carried them.
//
// Events may be recorded on any thread; the queue and its file change under the queue's lock. Page loads,
// flushes and every script call run on the main thread.
class ZKNAnalyticsWebTracker : public base::Object,
                               public web::FrameLoadDelegate,
                               public ZKNAnalyticsWebTrackerInterface,
                               public std::enable_shared_from_this<ZKNAnalyticsWebTracker> {
public:
    static constexpr std::int64_t kDefaultQueueLimit = 5000;
    static constexpr double kFlushDelay = 1;
    static constexpr double kLoadTimeout = 20;
    static constexpr std::string_view kArchiveFileName = "OfflineTrackingData.archive";
    static constexpr std::string_view kFrameName = "ZKNAnalyticsWebTracker";
    static constexpr std::string_view kProductionPagePath = "/http.tavrik/CMO/apple_web/sample/static/analytics/tarskAnalytics.html";
    static constexpr std::string_view kDevelopmentPagePath = "/http.tavrik/CMO/apple_web_Dev/sample/static/analytics/tarskAnalytics.html";
    // The reverse-DNS name of this application at the analytics service.
    static constexpr std::string_view kAnalyticsAppName = "com.zelkara.desktop";

    // Made on first use; registers itself as the interface's shared tracker.
    static std::shared_ptr<ZKNAnalyticsWebTracker> sharedInstance();
    // Detaches the web view's delegates, stops observing and forgets the shared tracker.
    static void cleanup();
    ~ZKNAnalyticsWebTracker() override;

    std::string className() const override { return "ZKNAnalyticsWebTracker"; }

    // Recording (any thread). The segments are the event's own; the tracker's entries replace the caller's.
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<base::Dictionary>& segments) override;
    void trackEvent(const std::shared_ptr<ZKNAnalyticsEvent>& event);
    // "General" / "ExceptionRaised" with "ExceptionInfo", "rtmClass" and "rtmSelector" ("unknown" when empty).
    void trackException(const std::string& exception, const std::string& className, const std::string& selector) override;
    void trackException(const std::string& name, const std::string& reason, const std::optional<std::string>& className,
                        const std::optional<std::string>& selector);

    // User and properties.
    void setupUserData(const std::shared_ptr<ZKNAnalyticsUser>& user, const std::shared_ptr<ZKNAnalyticsCommonProperties>& common) override;
    // Replaces the user; the next flush sends the user record again.
    void setUser(const std::shared_ptr<ZKNAnalyticsUser>& user) override;
    void setAnonymousUser();
    std::shared_ptr<ZKNAnalyticsUser> user() const;
    void setCommonProperties(const std::shared_ptr<ZKNAnalyticsCommonProperties>& properties);
    std::shared_ptr<ZKNAnalyticsCommonProperties> commonProperties() const;
    void setCalculatedProperties(const std::shared_ptr<ZKNAnalyticsCommonCalculatedPropertiesProtocol>& properties) override;
    std::shared_ptr<ZKNAnalyticsCommonCalculatedPropertiesProtocol> calculatedProperties() const;

    // Once YES nothing more is sent in this run; events are still queued and archived.
    void setAppIsTerminating(bool terminating) override;
    bool appIsTerminating() const { return appIsTerminating_; }
    bool webViewReady() const { return webViewReady_; }
    // YES sends the common properties, announces the page and flushes (main queue).
    void setWebViewReady(bool ready);
    bool isOnline() const { return isOnline_; }
    const std::shared_ptr<web::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ZKNAnalyticsWebTrackerScriptingDelegate>& webScriptingDelegate() const { return webScriptingDelegate_; }
    const std::shared_ptr<ZKNWebUISuppressContextMenuDelegate>& webUIDelegate() const { return webUIDelegate_; }
    const std::string& trackingArchivePath() const { return trackingArchivePath_; }
    // The events waiting to be sent, oldest first.
    std::size_t queuedEventCount() const;
    base::Array queuedEvents() const;

    // "PROD", "STAGE" or "QA", a full stop and the analytics name of the application.
    static std::string getTrackingAppID();
    // The page of the current environment with the application id; stores the environment.
    std::string getURLString();

    // Main thread.
    void load();
    void loadRequest();
    void processQueuedTrackingData();
    void trackUser();
    void trackCommonProperties();
    std::string executeTrackingJavascript(const std::string& script);

    void networkStatusChanged();
    void loginSuccessful();
    void logoutSuccessful();

    // FrameLoadDelegate.
    void didClearWindowObject(web::WebView& webView, const std::shared_ptr<web::ScriptObject>& windowObject, web::Frame& frame) override;
    void didFailLoadWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) override;
    void didFailProvisionalLoadWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) override;

private:
    struct QueuedEvent {
        std::uint64_t sequence = 0;
        base::Dictionary event;
    };

    ZKNAnalyticsWebTracker();
    void start();
    void loadArchivedTrackingData();
    void archiveTrackingData(base::Dictionary event);
    // Queue lock held.
    void writeArchiveLocked();
    void scheduleFlush();
    static void onMainThread(const std::function<void()>& task);

    const std::shared_ptr<ZKNWebUISuppressContextMenuDelegate> webUIDelegate_;
    const std::shared_ptr<ZKNAnalyticsWebTrackerScriptingDelegate> webScriptingDelegate_;
    std::string trackingArchivePath_;
    std::int64_t queueLimit_ = kDefaultQueueLimit;

    mutable base::Mutex queueLock_;
    std::deque<QueuedEvent> offlineTrackingData_;
    std::uint64_t nextSequence_ = 1;
    bool reportedOverflow_ = false;

    mutable base::Mutex stateLock_;
    std::shared_ptr<ZKNAnalyticsUser> user_;
    std::shared_ptr<ZKNAnalyticsCommonProperties> commonProperties_;
    std::shared_ptr<ZKNAnalyticsCommonCalculatedPropertiesProtocol> calculatedProperties_;

    std::atomic<bool> isOnline_{false};
    std::atomic<bool> sentUserInfo_{false};
    std::atomic<bool> appIsTerminating_{false};
    std::atomic<bool> webViewReady_{false};
    std::atomic<std::int64_t> currentServer_{12};

    std::shared_ptr<web::WebView> webView_;  // main thread
    base::ObserverToken reachabilityObservation_;
    base::ObserverToken loginObservation_;
    base::ObserverToken logoutObservation_;
};
