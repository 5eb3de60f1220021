/*
 * Records analytics events in a bounded queue, mirrors the queue to an encrypted archive, and
 * sends it through JavaScript to a page in a small web view. trackEvent() completes an event,
 * stores it and schedules a flush; the flush on the main thread sends the user record and then the
 * queue, and removes events once the page answers with an empty text. Sending needs a connection,
 * a ready page and an application that is not terminating; until then events wait. queueLock_
 * guards the queue and its archive, stateLock_ the user and property objects, and the web view
 * belongs to the main thread.
 */
#include "utilities/ZKNAnalyticsWebTracker.h"

#include <cmath>
#include <cstdio>

#include "app/ZKPAppContext.h"
#include "base/Archiver.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/NotificationCenter.h"
#include "base/PercentEncoding.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "base/Unarchiver.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "login/SecurityUtil.h"
#include "login/ZKNSignOnNotifications.h"
#include "net/URLRequest.h"
#include "net/ZKPReachability.h"
#include "utilities/ZKNAnalyticsCommonCalculatedProperties.h"
#include "utilities/ZKNAnalyticsCommonProperties.h"
#include "utilities/ZKNAnalyticsEvent.h"
#include "utilities/ZKNAnalyticsUser.h"
#include "utilities/ZKNAnalyticsWebTrackerScriptingDelegate.h"
#include "utilities/ZKPLogger.h"
#include "web/Frame.h"
#include "web/WebView.h"
#include "zkw/ZKNWebUISuppressContextMenuDelegate.h"
#include "zkw/ZKNWebViewConfigurator.h"
#include "zkw/ZKWCommon.h"

namespace {

// Guards gShared, and is held while the first tracker starts, so a second caller waits and gets a
// started one.
base::Mutex gSharedLock;
std::shared_ptr<ZKNAnalyticsWebTracker> gShared;

// Gives no text when the dictionary cannot be written as JSON. The user and common records are
// then not sent, and an event is skipped.
std::optional<std::string> jsonText(const base::Dictionary& dictionary) {
    auto written = base::JSON::write(base::Value(dictionary), true);
    if (!written) return std::nullopt;
    return *written;
}
}  // namespace

std::shared_ptr<ZKNAnalyticsWebTracker> ZKNAnalyticsWebTracker::sharedInstance() {
    std::shared_ptr<ZKNAnalyticsWebTracker> made;
    {
        std::lock_guard lock(gSharedLock);
        if (gShared) return gShared;
        made = std::shared_ptr<ZKNAnalyticsWebTracker>(new ZKNAnalyticsWebTracker());
        // Starting is a separate step because it uses shared_from_this(), which works only once a
        // shared pointer owns the object, not in the constructor.
        made->start();
        gShared = made;
    }
    // Published after gSharedLock is released, so the interface's own code does not run under it.
    ZKNAnalyticsWebTrackerInterface::setShared(made);
    return made;
}

// Takes the tracker out of gShared first, so a later sharedInstance() builds a new one. The local
// pointer keeps the old one alive until its page is closed.
void ZKNAnalyticsWebTracker::cleanup() {
    std::shared_ptr<ZKNAnalyticsWebTracker> dropped;
    {
        std::lock_guard lock(gSharedLock);
        dropped = std::move(gShared);
    }
    if (!dropped) return;
    // An instance that someone else has installed in the interface stays there.
    if (ZKNAnalyticsWebTrackerInterface::shared() == dropped) ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
    dropped->reachabilityObservation_ = {};
    dropped->loginObservation_ = {};
    dropped->logoutObservation_ = {};
    onMainThread([&dropped] {
        // webView_ is emptied before the view is closed, so a callback arriving during the close
        // no longer matches it in didClearWindowObject().
        if (auto view = std::exchange(dropped->webView_, nullptr)) {
            view->setFrameLoadDelegate({});
            view->setUIDelegate({});
            view->setEditingDelegate({});
            view->close();
        }
    });
}

ZKNAnalyticsWebTracker::ZKNAnalyticsWebTracker()
    : webUIDelegate_(std::make_shared<ZKNWebUISuppressContextMenuDelegate>()),
      webScriptingDelegate_(std::make_shared<ZKNAnalyticsWebTrackerScriptingDelegate>()) {}

ZKNAnalyticsWebTracker::~ZKNAnalyticsWebTracker() = default;

// The order counts: the archive path and queue limit must be set before the archive is loaded,
// since loading reads the one and trims to the other. Observers come last, when the state they
// change is in place.
void ZKNAnalyticsWebTracker::start() {
    webScriptingDelegate_->setParentController(shared_from_this());
    // Without a support folder the path stays empty, and the queue then lives in memory only.
    if (auto folder = ZKPAppContext::applicationSupportDirectory()) trackingArchivePath_ = *folder + "/" + std::string(kArchiveFileName);
    const std::int64_t limit = base::UserDefaults::standard().integerForKey(kAnalyticsQueueLimitKey);
    // A missing setting reads as 0, so 0 and negative values fall back to the default, while 50 is
    // taken as 50.
    queueLimit_ = limit >= 1 ? limit : kDefaultQueueLimit;
    loadArchivedTrackingData();
    isOnline_ = ZKPAppContext::isInternetReachable_synchronous();

    std::weak_ptr<ZKNAnalyticsWebTracker> weak = weak_from_this();
    auto& center = base::NotificationCenter::defaultCenter();
    reachabilityObservation_ = center.addObserver(kReachabilityChangedNotification, nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock()) self->networkStatusChanged();
    });
    loginObservation_ = center.addObserver(kZKPN_LOGIN_SUCCESSFUL, nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock()) self->loginSuccessful();
    });
    logoutObservation_ = center.addObserver(kZKPN_LOGOUT_SUCCESSFUL, nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock()) self->logoutSuccessful();
    });
}

// Returns only when the task is done, so tasks may capture locals by reference. On the main thread
// the task runs directly, because a synchronous dispatch to the own queue would deadlock. Do not
// call it while holding a lock that the main thread may want.
void ZKNAnalyticsWebTracker::onMainThread(const std::function<void()>& task) {
    if (base::Thread::isMainThread()) task();
    else base::DispatchQueue::main()->sync(task);
}

// ---- Recording

void ZKNAnalyticsWebTracker::trackEvent(const std::string& category, const std::string& action,
                                        const std::optional<base::Dictionary>& segments) {
    auto event = std::make_shared<ZKNAnalyticsEvent>();
    event->setCategory(category);
    event->setAction(action);
    if (segments) event->setSegments(*segments);
    trackEvent(event);
}

// Stamps and completes the event on the calling thread, then queues it; a null event is ignored.
void ZKNAnalyticsWebTracker::trackEvent(const std::shared_ptr<ZKNAnalyticsEvent>& event) {
    if (!event) return;
    // Whole seconds, rounded down and kept as text: 1700000000.9 becomes "1700000000".
    const auto seconds = static_cast<std::int64_t>(std::floor(base::Clock::now().timeIntervalSince1970()));
    event->setTimestamp(base::format("%ld", seconds));
    if (event->action()) event->setSegmentWithName("action", base::Value(*event->action()));
    if (event->category()) event->setSegmentWithName("category", base::Value(*event->category()));
    // The live properties and the user are merged in now, not when sending, so an event that waits
    // in the queue keeps the state and user of its own moment.
    if (auto calculated = calculatedProperties()) event->addSegments(calculated->getDictionary());
    if (auto tracked = user()) event->addSegments(tracked->getDictionary());
    // Stored before the flush is scheduled, so the event does not depend on the page being ready.
    archiveTrackingData(event->getDictionary());
    scheduleFlush();
}

// Reports an exception as an ordinary event, with "unknown" for an empty class or selector. A
// std::exception thrown while doing so is caught here, so reporting does not start another report.
void ZKNAnalyticsWebTracker::trackException(const std::string& exception, const std::string& className, const std::string& selector) {
    try {
        base::Dictionary segments{
            {"ExceptionInfo", base::Value(exception)},
            {"rtmClass", base::Value(className.empty() ? std::string("unknown") : className)},
            {"rtmSelector", base::Value(selector.empty() ? std::string("unknown") : selector)},
        };
        trackEvent("General", "ExceptionRaised", segments);
    } catch (const std::exception& problem) {
        // The report must never raise itself: the system log only.
        std::fprintf(stderr, "%s\n",
                     base::format("Problem within ZKNApplication %@: %@  call stack:%@", std::string("std::exception"),
                                  std::string(problem.what()), std::string("(unavailable)"))
                         .c_str());
    }
}

void ZKNAnalyticsWebTracker::trackException(const std::string& name, const std::string& reason,
                                            const std::optional<std::string>& className, const std::optional<std::string>& selector) {
    // "RangeError" with the reason "index 5" is reported as "RangeError: index 5". A missing class
    // or selector becomes an empty text, which the other overload turns into "unknown".
    trackException(base::format("%@: %@", name, reason), className.value_or(""), selector.value_or(""));
}

// Adds at the back and drops from the front. With a limit of 3 and events 1, 2, 3 queued, event 4
// pushes out event 1.
void ZKNAnalyticsWebTracker::archiveTrackingData(base::Dictionary event) {
    std::lock_guard lock(queueLock_);
    // Sequence numbers rise with each queued event; the flush relies on that to tell sent events
    // from later ones.
    offlineTrackingData_.push_back({nextSequence_++, std::move(event)});
    std::int64_t dropped = 0;
    while (static_cast<std::int64_t>(offlineTrackingData_.size()) > queueLimit_) {
        offlineTrackingData_.pop_front();
        ++dropped;
    }
    // Logged once per overflow, not for each dropped event; a successful flush that brings the
    // queue below the limit arms the message again.
    if (dropped > 0 && !reportedOverflow_) {
        reportedOverflow_ = true;
        ZKP_LOG_ERROR(base::format("Analytics queue is full (%ld events): the oldest events are dropped", queueLimit_));
    }
    writeArchiveLocked();
}

// Writes the whole queue, replacing the previous archive. The caller must hold queueLock_, so the
// file matches one state of the queue.
void ZKNAnalyticsWebTracker::writeArchiveLocked() {
    ZK_DCHECK_HELD(queueLock_);
    if (trackingArchivePath_.empty()) return;
    // An empty queue removes the file, otherwise events already sent would be loaded again at the
    // next start.
    if (offlineTrackingData_.empty()) {
        // A failed removal is an error only if the file is still there; a file that never existed
        // is fine.
        if (auto removed = base::Files::remove(trackingArchivePath_); !removed && base::Files::exists(trackingArchivePath_)) {
            ZKP_LOG_ERROR(base::format("Error removing tracking archive: %@", removed.error().description()));
        }
        return;
    }
    base::Array events;
    events.reserve(offlineTrackingData_.size());
    // Only the events are stored, not their sequence numbers; loading gives them new ones.
    for (const auto& queued : offlineTrackingData_) events.emplace_back(queued.event);
    auto archived = base::Archiver::archivedData(base::Value(std::move(events)));
    if (!archived) return;  // queue values are property-list values; nothing to report
    (void)SecurityUtil::encryptToFile(*archived, trackingArchivePath_);  // a failed write keeps the previous file; sending is unaffected
}

// Replaces the queue by the archive's events, oldest first. A missing or undecodable archive
// leaves the queue empty.
void ZKNAnalyticsWebTracker::loadArchivedTrackingData() {
    std::lock_guard lock(queueLock_);
    offlineTrackingData_.clear();
    if (trackingArchivePath_.empty() || !base::Files::exists(trackingArchivePath_)) return;
    std::optional<base::Value> root;
    bool plain = false;
    // The plain reading is tried only when decryption fails. Data that decrypts but does not
    // decode is not tried again as plain text.
    if (auto decrypted = SecurityUtil::decryptFromFile(trackingArchivePath_)) {
        if (auto decoded = base::Unarchiver::unarchivedObject(*decrypted)) root = std::move(*decoded);
    } else if (auto bytes = base::Files::readFile(trackingArchivePath_)) {
        // An archive of an earlier build, written in the clear: read once, rewritten encrypted below.
        if (auto decoded = base::Unarchiver::unarchivedObject(*bytes)) {
            root = std::move(*decoded);
            plain = true;
        }
    }
    if (root && root->isArray()) {
        for (const auto& event : *root->asArray()) {
            // Entries that are not dictionaries are skipped; the others get fresh numbers in file
            // order, as the flush expects rising ones.
            if (event.isDictionary()) offlineTrackingData_.push_back({nextSequence_++, *event.asDictionary()});
        }
    }
    while (static_cast<std::int64_t>(offlineTrackingData_.size()) > queueLimit_) offlineTrackingData_.pop_front();
    // Runs after the trimming, so the rewritten file holds only what the queue kept.
    if (plain) writeArchiveLocked();
}

std::size_t ZKNAnalyticsWebTracker::queuedEventCount() const {
    std::lock_guard lock(queueLock_);
    return offlineTrackingData_.size();
}

// Gives a copy in queue order, so the caller can go through it without the lock.
base::Array ZKNAnalyticsWebTracker::queuedEvents() const {
    std::lock_guard lock(queueLock_);
    base::Array events;
    for (const auto& queued : offlineTrackingData_) events.emplace_back(queued.event);
    return events;
}

// Each recorded event schedules its own flush, and the first to run sends all that is queued by
// then. The weak pointer lets the tracker go away in the meantime.
void ZKNAnalyticsWebTracker::scheduleFlush() {
    std::weak_ptr<ZKNAnalyticsWebTracker> weak = weak_from_this();
    base::DispatchQueue::main()->after(kFlushDelay, [weak] {
        if (auto self = weak.lock()) self->processQueuedTrackingData();
    });
}

// ---- User and properties

void ZKNAnalyticsWebTracker::setupUserData(const std::shared_ptr<ZKNAnalyticsUser>& user,
                                           const std::shared_ptr<ZKNAnalyticsCommonProperties>& common) {
    if (user) {
        std::lock_guard lock(stateLock_);
        user_ = user;
    } else {
        setAnonymousUser();
    }
    setCommonProperties(common);
    // Offline, no page is loaded here; networkStatusChanged() loads it when the connection comes
    // back.
    if (isOnline_) onMainThread([this] { load(); });
}

void ZKNAnalyticsWebTracker::setUser(const std::shared_ptr<ZKNAnalyticsUser>& user) {
    {
        std::lock_guard lock(stateLock_);
        user_ = user;
    }
    // Makes trackUser() offer the new record at the next flush; nothing is sent from here.
    sentUserInfo_ = false;
}

void ZKNAnalyticsWebTracker::setAnonymousUser() { setUser(ZKNAnalyticsUser::anonymousUser()); }

// The pointer is copied under the lock, so the caller's record stays alive even if another thread
// sets a new user.
std::shared_ptr<ZKNAnalyticsUser> ZKNAnalyticsWebTracker::user() const {
    std::lock_guard lock(stateLock_);
    return user_;
}

void ZKNAnalyticsWebTracker::setCommonProperties(const std::shared_ptr<ZKNAnalyticsCommonProperties>& properties) {
    std::lock_guard lock(stateLock_);
    commonProperties_ = properties;
}

std::shared_ptr<ZKNAnalyticsCommonProperties> ZKNAnalyticsWebTracker::commonProperties() const {
    std::lock_guard lock(stateLock_);
    return commonProperties_;
}

void ZKNAnalyticsWebTracker::setCalculatedProperties(const std::shared_ptr<ZKNAnalyticsCommonCalculatedPropertiesProtocol>& properties) {
    std::lock_guard lock(stateLock_);
    calculatedProperties_ = properties;
}

// trackEvent() calls the returned object on whatever thread records the event, so an
// implementation must cope with that.
std::shared_ptr<ZKNAnalyticsCommonCalculatedPropertiesProtocol> ZKNAnalyticsWebTracker::calculatedProperties() const {
    std::lock_guard lock(stateLock_);
    return calculatedProperties_;
}

// Once set, nothing more is sent to the page, but trackEvent() goes on queueing and archiving, so
// late events can go out in a later run.
void ZKNAnalyticsWebTracker::setAppIsTerminating(bool terminating) {
    if (terminating) appIsTerminating_ = true;  // never back within a run
}

// False only stops sending. True queues the follow-up work on the main queue even when called
// there, so the caller returns before any script runs in the page.
void ZKNAnalyticsWebTracker::setWebViewReady(bool ready) {
    webViewReady_ = ready;
    if (!ready) return;
    std::weak_ptr<ZKNAnalyticsWebTracker> weak = weak_from_this();
    base::DispatchQueue::main()->async([weak] {
        auto self = weak.lock();
        if (!self) return;
        // Common properties go first, then observers hear that the page is loaded, and the flush
        // comes last with the user and the waiting events.
        self->trackCommonProperties();
        base::NotificationCenter::defaultCenter().post(AnalyticsLoadedNotification);
        self->processQueuedTrackingData();
    });
}

// ---- The page

std::string ZKNAnalyticsWebTracker::getTrackingAppID() {
    // Both production environments give "PROD" and stage gives "STAGE"; any other server counts as
    // "QA", so test data does not mix with production data.
    const auto server = ZKPAppConfig::sharedInstance()->getServer();
    const char* word = "QA";
    if (server == ZKPServerEnvironmentProduction || server == ZKPServerEnvironmentZudoProduction) word = "PROD";
    else if (server == ZKPServerEnvironmentStage) word = "STAGE";
    return base::format("%@.%@", std::string(word), std::string(kAnalyticsAppName));
}

// Also notes the server in currentServer_, which loginSuccessful() compares with the configured
// one. Calling this without loading the page would make that comparison wrong.
std::string ZKNAnalyticsWebTracker::getURLString() {
    const auto server = ZKPAppConfig::sharedInstance()->getServer();
    currentServer_ = server;
    const bool production = server == ZKPServerEnvironmentProduction || server == ZKPServerEnvironmentZudoProduction;
    const std::string page = "https://" + ZKWCommon::getStaticContentHost() + std::string(production ? kProductionPagePath : kDevelopmentPagePath);
    return base::percentEncode(base::format("%@?appID=%@", page, getTrackingAppID()), base::AllowedCharacters::urlQuery());
}

// Builds a fresh web view and loads the page into it, on the main thread only.
void ZKNAnalyticsWebTracker::load() {
    ZK_DCHECK_MAIN_THREAD();
    if (webView_) {
        // The replaced page must not report to this tracker any more.
        webView_->setFrameLoadDelegate({});
        webView_->close();
    }
    webView_ = web::WebView::make(ui::Rect{0, 0, 1, 1}, std::string(kFrameName), "");
    // The delegate is handed over as a weak pointer, so the view does not keep the tracker alive.
    webView_->setFrameLoadDelegate(weak_from_this());
    webView_->setUIDelegate(webUIDelegate_);
    webView_->setEditingDelegate(webUIDelegate_);
    // Comes before the request, so the restrictions are in place before the page can run anything.
    ZKNWebViewConfigurator::lockDownWebView(*webView_);
    loadRequest();
}

void ZKNAnalyticsWebTracker::loadRequest() {
    ZK_DCHECK_MAIN_THREAD();
    // Cleared before the request: the old page's readiness says nothing about the new one, and
    // flushes wait until it is set again.
    webViewReady_ = false;
    const std::string address = getURLString();
    if (!webView_) return;
    auto url = net::URL::parse(address);
    if (!url) {
        ZKP_LOG_ERROR(base::format("Analytics page address is not a URL: %@", address));
        return;
    }
    webView_->loadRequest(net::URLRequest(*url, net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kLoadTimeout));
}

// Returns the script's result as text. The track methods read an empty text as accepted and
// anything else as an error message.
std::string ZKNAnalyticsWebTracker::executeTrackingJavascript(const std::string& script) {
    ZK_DCHECK_MAIN_THREAD();
    if (!webView_) return "";
    return webView_->evaluate(script);
}

// From another thread this blocks until the flush on the main thread is over.
void ZKNAnalyticsWebTracker::processQueuedTrackingData() {
    if (!base::Thread::isMainThread()) {
        onMainThread([this] { processQueuedTrackingData(); });
        return;
    }
    // The user record goes ahead of the events. It has its own checks and does nothing once it has
    // been sent.
    trackUser();
    if (!isOnline_ || !webViewReady_) return;
    if (appIsTerminating_) return;

    std::string events;
    std::uint64_t lastSent = 0;
    {
        // The lock covers only the building of the text and is released before the script runs, so
        // other threads can record events meanwhile.
        std::lock_guard lock(queueLock_);
        for (const auto& queued : offlineTrackingData_) {
            // Noted before the conversion, so an event that cannot be written still falls within
            // the range removed below and does not block the queue.
            lastSent = queued.sequence;
            auto text = jsonText(queued.event);
            if (!text) continue;  // cannot be written as JSON: dropped with the sent ones
            if (!events.empty()) events += ",";
            events += *text;
        }
    }
    // The joined texts become one array argument, such as TAVRIK.trackEvents([{...},{...}]); for
    // two events.
    const std::string answer = executeTrackingJavascript(base::format("TAVRIK.trackEvents(%@);", base::format("[%@]", events)));
    if (!answer.empty()) {
        // Kept for the next flush.
        ZKP_LOG_ERROR(base::format("Analytics event track failed! Response: %@", answer));
        return;
    }
    // Removes by number, not by count, because the queue may have changed during the script. If 7,
    // 8 and 9 were sent while 10 came in and 7 was dropped for space, 8 and 9 go and 10 stays.
    std::lock_guard lock(queueLock_);
    while (!offlineTrackingData_.empty() && offlineTrackingData_.front().sequence <= lastSent) offlineTrackingData_.pop_front();
    if (static_cast<std::int64_t>(offlineTrackingData_.size()) < queueLimit_) reportedOverflow_ = false;
    // The archive shrinks only after the page has accepted the events; a refused batch stays in
    // the file as well.
    writeArchiveLocked();
}

// Sends the user record once per user set through setUser(), on the main thread.
void ZKNAnalyticsWebTracker::trackUser() {
    if (!base::Thread::isMainThread()) {
        onMainThread([this] { trackUser(); });
        return;
    }
    auto tracked = user();
    // Only a ready page can take the record; until it has, the record is offered again.
    if (!isOnline_ || sentUserInfo_ || !tracked || appIsTerminating_ || !webViewReady_) return;
    auto text = jsonText(tracked->getDictionary());
    if (!text) return;
    const std::string answer = executeTrackingJavascript(base::format("TAVRIK.trackUser(%@);", *text));
    if (!answer.empty()) {
        ZKP_LOG_ERROR(base::format("Analytics user tracking failed! Response: %@", answer));
        return;
    }
    // Set only after an empty answer, so a refused record is offered again at the next flush.
    sentUserInfo_ = true;
}

// Has no sent mark, unlike the user record: each page that becomes ready gets the properties anew,
// with the values of that moment.
void ZKNAnalyticsWebTracker::trackCommonProperties() {
    if (!base::Thread::isMainThread()) {
        onMainThread([this] { trackCommonProperties(); });
        return;
    }
    auto common = commonProperties();
    if (!common || appIsTerminating_) return;
    auto text = jsonText(common->getDictionary());
    if (!text) return;
    const std::string answer = executeTrackingJavascript(base::format("TAVRIK.trackCommon(%@);", *text));
    if (!answer.empty()) ZKP_LOG_ERROR(base::format("Analytics common properties tracking failed! Response: %@", answer));
}

// ---- Notifications

void ZKNAnalyticsWebTracker::networkStatusChanged() {
    std::weak_ptr<ZKNAnalyticsWebTracker> weak = weak_from_this();
    // Reachability is read when this runs on the main thread, not when the notification came, so a
    // delayed call acts on the present state.
    auto changed = [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (!ZKPAppContext::isInternetReachable_synchronous()) {
            self->isOnline_ = false;
            return;
        }
        // exchange() gives the previous state, so repeated "online" notifications do not load the
        // page again; only the step from offline to online goes on.
        if (self->isOnline_.exchange(true)) return;
        // A page that was ready before the connection dropped is kept.
        if (!self->webViewReady_) self->load();
    };
    if (base::Thread::isMainThread()) changed();
    else base::DispatchQueue::main()->async(changed);
}

void ZKNAnalyticsWebTracker::loginSuccessful() {
    std::weak_ptr<ZKNAnalyticsWebTracker> weak = weak_from_this();
    base::DispatchQueue::main()->async([weak] {
        auto self = weak.lock();
        if (!self || !self->isOnline_) return;
        // Reloads only when the configured server differs from the one the page was requested
        // from, because host, path and application id depend on it. The existing view is reused.
        if (self->currentServer_ != ZKPAppConfig::sharedInstance()->getServer()) self->loadRequest();
    });
}

// Events recorded from now on carry the anonymous user, while those already queued keep the user
// merged in when they were recorded.
void ZKNAnalyticsWebTracker::logoutSuccessful() { setAnonymousUser(); }

// ---- Frame-load delegate

void ZKNAnalyticsWebTracker::didClearWindowObject(web::WebView& webView, const std::shared_ptr<web::ScriptObject>& windowObject,
                                                  web::Frame& frame) {
    // Only the main frame of the current view gets the scripting object; subframes and a replaced
    // view are ignored.
    if (&webView != webView_.get() || &frame != webView.mainFrame().get()) return;
    webScriptingDelegate_->didClearWindowObject(windowObject);
}

// A failed load is only logged. Readiness stays cleared, so events remain queued for a later page.
void ZKNAnalyticsWebTracker::didFailLoadWithError(web::WebView&, const base::Error& error, web::Frame& frame) {
    ZKP_LOG_WARNING(base::format("ERROR! WebFrameLoadDelegate: didFailLoadWithError: %@  forFrame: %@ isMainFrame: %@ ",
                                 error.description(), frame.name(), std::string(frame.isMainFrame() ? "YES" : "NO")));
}

// Covers failures before any content has arrived, such as an unreachable host; it has the same
// effect as the failure above.
void ZKNAnalyticsWebTracker::didFailProvisionalLoadWithError(web::WebView&, const base::Error& error, web::Frame& frame) {
    ZKP_LOG_WARNING(base::format("ERROR! WebFrameLoadDelegate: didFailProvisionalLoadWithError: %@  forFrame: %@ isMainFrame: %@ ",
                                 error.description(), frame.name(), std::string(frame.isMainFrame() ? "YES" : "NO")));
}
