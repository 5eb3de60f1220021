// The web container as the last link of the controller chain: controller messages, navigation commands,
// menu actions, the page's script alerts and the notifications of the rest of the client.

#include "app/ZKPUserCompanyContext.h"
#include "base/Ascii.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/OperationQueue.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "base/Timer.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "ui/Alert.h"
#include "ui/Window.h"
#include "uiNavigation/BackForwardNavigationCommand.h"
#include "uiNavigation/OpenZKWNavigationCommand.h"
#include "uiNavigation/SwitchVOContextNavigationCommand.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "uiNavigation/ZKNStringObject.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "utilities/ScriptObject+Helpers.h"
#include "utilities/UrlUtils.h"
#include "utilities/ZKNAnalyticsWebTracker.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPNotificationHelper.h"
#include "web/BackForwardList.h"
#include "web/HistoryItem.h"
#include "web/ScriptObject.h"
#include "web/WebView.h"
#include "zkw/ZKTContext.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWStatusViewController.h"
#include "zkw/ZKWWebCacheInterface.h"
#include "zkw/ZKWWebViewController.h"

namespace {

// Notifications the container follows (each named by its own value unless given).
constexpr std::string_view kAppIsOffline = "ZKPN_APP_IS_OFFLINE";
constexpr std::string_view kAppIsOnline = "ZKPN_APP_IS_ONLINE";
constexpr std::string_view kCompanyWillClose = "ZKPN_COMPANY_WILL_CLOSE";
constexpr std::string_view kStatusNotification = "ZKW Status Notification";
constexpr std::string_view kServerIsUnavailable = "ZKPN_SERVER_IS_UNAVAILABLE";
constexpr std::string_view kLoginSuccessful = "kZKPN_LOGIN_SUCCESSFUL";
constexpr std::string_view kServerError = "ZKPN_SERVER_ERROR";
constexpr std::string_view kLoginFailed = "OAUTH_LOGIN_FAILED_NOTIFICATION";
constexpr std::string_view kLoginUnavailable = "OAUTH_LOGIN_UNAVAILABLE_NOTIFICATION";
constexpr std::string_view kOfflineNavigationFailed = "OFFLINE_NAVIGATION_FAILED_NOTIFICATION";
constexpr std::string_view kCachedDataChanged = "CACHED_DATA_CHANGED_NOTIFICATION";
constexpr std::string_view kAccountantStatusChanged = "ACCOUNTANT_STATUS_CHANGED_NOTIFICATION";
constexpr std::string_view kZKTContextWillSwitch = "ZKT_CONTEXT_WILL_SWITCH_NOTIFICATION";
constexpr std::string_view kZKTContextDidSwitch = "ZKT_CONTEXT_DID_SWITCH_NOTIFICATION";
constexpr std::string_view kWebViewsMustReload = "WEBVIEWS_MUST_REFRESH_NOTIFICATION";
constexpr std::string_view kWebViewsReloadOnNextRefresh = "WEBVIEWS_RELOAD_ON_REFRESH_NOTIFICATION";
constexpr std::string_view kTokenRevoked = "OAuth_Token_Revoked";
constexpr std::string_view kLoginWillStart = "OAUTH_LOGIN_WILL_START_NOTIFICATION";

constexpr double kOfflineLoadingDelay = 3;
constexpr double kStopSpinnerDelay = 2;

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Builds the command without beginning it; the caller stores it as a route. isHomeView compares
// against the same "homepage" link.
std::shared_ptr<OpenZKWNavigationCommand> homeRoute() {
    auto home = std::make_shared<OpenZKWNavigationCommand>();
    home->setZkwSmartLink(std::string("homepage"));
    return home;
}

}  // namespace

// ---- Controller messages

std::shared_ptr<ZKNMessage> ZKWWebViewController::parentToChild(const std::shared_ptr<ZKNMessage>& message) {
    if (!message) return nullptr;
    // Off the main thread the whole call is repeated there and waited for, which is why capturing
    // locals by reference works. The thread test must come first, since a synchronous dispatch to
    // the main queue from the main thread would deadlock. For the same reason a caller must not
    // hold a lock that the main thread may be waiting for.
    if (!base::Thread::isMainThread()) {
        std::shared_ptr<ZKNMessage> answered;
        base::DispatchQueue::main()->sync([&] { answered = parentToChild(message); });
        return answered;
    }
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    switch (message->msgType()) {
        case kWindowCanClose:
        case kViewCanClose:
            // Unsaved edits block closing except during company setup. A dirty page answers
            // kWebViewDirty, or kShowingSpinner if the spinner is up; a clean page, a page in
            // setup or a missing view answers yes.
            if (webView_ && ZKWCommon::isPageDirty(*webView_) && !isInCompanySetup_) {
                hideStatusView();
                message->setResponseCode(kWebViewDirty);
                // Replaces the code set just above. The target state goes with it to say that the
                // page cannot be saved at present.
                if (isShowingSpinner()) {
                    message->setResponseCode(kShowingSpinner);
                    message->setTargetState(kTargetStateCantSave);
                }
            } else {
                // Closing may go on, so a spinner that is still up is taken down first.
                if (isShowingSpinner()) showSpinner(false, true);
                message->setResponseCode(kResponseYES);
            }
            break;
        case kDiscardEditing:
        // Both discard messages are handled alike here: dirty tracking is switched off and the
        // answer is yes.
        case kDiscardAllEditing:
            setDirtyEnabled(false);
            message->setResponseCode(kResponseYES);
            break;
        case kNavigationCommand:
            // The response code is set inside, since it depends on the command.
            performNavigationCommand(message);
            break;
        case kShowDirtyDialog: {
            if (isShowingSpinner()) showSpinner(false, true);
            auto text = std::dynamic_pointer_cast<ZKNStringObject>(message->messageObject());
            // A string object gives its text, another object its description, and no object an
            // empty text.
            showDirtyDialog(text ? text->string() : (message->messageObject() ? message->messageObject()->description() : ""));
            message->setResponseCode(kResponseYES);
            break;
        }
        case kCanGoBack:
        case kCanGoForward: {
            const bool back = message->msgType() == kCanGoBack;
            // Until the session is hydrated the answer is no, whatever history the view holds; a
            // missing view also means no.
            const bool can = isSessionHydrated() && webView_ && (back ? webView_->canGoBack() : webView_->canGoForward());
            message->setResponseCode(can ? kResponseYES : kResponseNO);
            break;
        }
        case kPresentError:
            // The response code is left as it came, for known and unknown objects alike.
            if (auto error = std::dynamic_pointer_cast<base::ErrorObject>(message->messageObject())) {
                presentError(error->error);
            } else {
                ZKP_LOG_WARNING(base::format("WebViewController asked to present unknown error: %@",
                                             message->messageObject() ? message->messageObject()->description() : "(null)"));
            }
            break;
        case kIsZKWPageReady:
            // An open trowser counts as not ready: a loaded page that can handle the "trowser"
            // action answers no.
            message->setResponseCode(isZKWPageReady_ && !canHandleAction("trowser") ? kResponseYES : kResponseNO);
            break;
        case kIsInCompanySetup:
            message->setResponseCode(isInCompanySetup_ ? kResponseYES : kResponseNO);
            break;
        case kZKWVersionDidChange:
            message->setResponseCode(kResponseYES);
            zkwVersionChanged();
            break;
        // Other message types go back to the sender with their response code untouched.
        default:
            break;
    }
    return message;
}

// Maps an error code to a code of the status view. Each case but 55 ends by stopping the loading
// timer, and so does an unknown code, which is only logged.
void ZKWWebViewController::presentError(const base::Error& error) {
    track("ZKWWeb", "PresentError", ZKWCommon::trackingSegmentsForError(error, std::nullopt, className(), "parentToChild:"));
    switch (error.code()) {
        case 43: {
            stopLoading();
            const base::Value& subtype = error.userInfo().get("ZKN_SUBTYPE");
            // The subtype is tested for being a string first, so an error without it takes the
            // general code 11 and only the classic company subtype gives 9.
            const bool classic = subtype.isString() && subtype.stringValue() == "ZKN_CLASSIC_COMPANY_ERROR";
            statusViewController_->setStatusCode(classic ? 9 : 11);
            break;
        }
        case 55:
            // The status is put up before the fresh start, and the early return skips the
            // clearTimer call at the end.
            statusViewController_->showStatusView(true, false, false, 2);
            startFresh();
            return;  // the time-out goes on
        case 56:
            statusViewController_->setStatusCode(3);
            break;
        case 57:
            statusViewController_->setStatusCode(10);
            break;
        default:
            ZKP_LOG_WARNING(base::format("WebViewController asked to present unknown error: %@", error.description()));
            break;
    }
    clearTimer(loadingStatusTimer_);
}

// ---- Navigation commands

void ZKWWebViewController::performNavigationCommand(const std::shared_ptr<ZKNMessage>& message) {
    // A message without an object fails the cast as well and is answered no.
    auto command = std::dynamic_pointer_cast<ZKPNavigationCommand>(message->messageObject());
    if (!command) {
        message->setResponseCode(kResponseNO);
        return;
    }
    // Yes is the answer from here on, and only a kNavCommandOpenZKW command whose goToPage fails
    // turns it back to no. A back command meant for another window, for example, does nothing here
    // but is still answered yes.
    message->setResponseCode(kResponseYES);
    switch (command->commandType()) {
        case kNavCommandSignOut:
            // Set before the web operations end, so code that runs during the shutdown already
            // sees that the container is quitting.
            isQuitting_ = true;
            terminateWebOperations();
            break;
        case kNavCommandOpenZKW: {
            auto open = std::dynamic_pointer_cast<OpenZKWNavigationCommand>(command);
            if (!open) break;
            // goToPage takes no argument, so the command is stored before the call. If the call
            // fails, the command is dropped again and does not stay behind as the current one.
            currentNavCommand_ = open;
            resetPageLoadControls();
            if (!goToPage()) {
                message->setResponseCode(kResponseNO);
                currentNavCommand_.reset();
            }
            break;
        }
        case kNavCommandBack:
        case kNavCommandForward: {
            auto backForward = std::dynamic_pointer_cast<BackForwardNavigationCommand>(command);
            // The command names the window it was given in. Only the container of that window
            // moves; without the comparison a command for one window could move the page of
            // another.
            auto mine = myWindowController();
            if (!backForward || !mine || backForward->navWindowController() != mine || !webView_) break;
            // Must come before the move: the back and forward items are relative to the current
            // entry, so afterwards they would name a different page.
            trackForwardBack(command->commandType());
            if (command->commandType() == kNavCommandBack) (void)webView_->goBack();
            else (void)webView_->goForward();
            break;
        }
        case kNavCommandSwitchCompany:
            statusViewController_->showStatusView(true, true, true, 5);
            // Marks the switch, drops the history of the company being left and closes the menu
            // actions that wait for a ready page.
            inSwitch_ = true;
            resetBackForwardList();
            isZKWPageReady_ = false;
            break;
        case kNavCommandSwitchVOContext: {
            auto switchCommand = std::dynamic_pointer_cast<SwitchVOContextNavigationCommand>(command);
            auto data = switchCommand ? std::dynamic_pointer_cast<web::ScriptObject>(switchCommand->switchCompanyData()) : nullptr;
            // The property holding the link has a configured name. Without that name, the script
            // object or a non-empty link, the command ends here and nothing is switched.
            const base::Value& hrefKey = zkwUrls_.get("SWITCH_VO_CONTEXT_HREF_KEY");
            if (!data || !hrefKey.isString()) break;
            auto href = getValueSafelyForKey(*data, hrefKey.stringValue());
            if (!href || !href->isString() || href->string().empty()) break;
            auto link = net::URL::parse(href->string());
            // A link that cannot be parsed or has no query gives an empty text, hence no company
            // id. That skips the realm switch below but not the context switch.
            const base::Dictionary query =
                UrlUtils::parseUrlQueryParameters(link && link->query() ? *link->query() : std::string(), true);
            const base::Value& idKey = zkwUrls_.get("ZKT_SWITCH_CONTEXT_COMPANY_ID_KEY");
            // The configured name is lowercased for the lookup, so a name such as "RealmId" finds
            // the entry "realmid" in the parsed query.
            const base::Value& companyId = idKey.isString() ? query.get(base::asciiLowercased(idKey.stringValue())) : base::Value();
            auto controller = companyController();
            // The realm switch starts before the page switches, and only with an id, a company and
            // a sign-on manager. The history reset and switchVOContext follow in either case.
            if (companyId.isString() && !companyId.stringValue().empty() && controller && controller->signOnManager())
                controller->signOnManager()->startZKTSwitchRealm(companyId.stringValue());
            resetBackForwardList();
            switchVOContext(data);
            break;
        }
        default:
            break;
    }
}

void ZKWWebViewController::trackForwardBack(std::int64_t commandType) {
    if (commandType != kNavCommandBack && commandType != kNavCommandForward) return;
    // The destination is the item's title, else its address, else this text. An untitled page is
    // therefore tracked by its address, and a missing view or item as "<unknown>".
    std::string destination = "<unknown>";
    if (webView_) {
        const auto& list = webView_->backForwardList();
        auto item = commandType == kNavCommandBack ? list.backItem() : list.forwardItem();
        if (item && !item->title().empty()) destination = item->title();
        else if (item && !item->urlString().empty()) destination = item->urlString();
    }
    track("Toolbar", commandType == kNavCommandBack ? "GoBack" : "GoForward",
          base::Dictionary{{"feature", base::Value(getTrackingFeature())}, {"destination", base::Value(destination)}});
}

void ZKWWebViewController::trackShowHelp() {
    track("Toolbar", "Help", base::Dictionary{{"feature", base::Value(getTrackingFeature())}});
}

bool ZKWWebViewController::isHomeView() const {
    // No origin, or one of another command type, fails the cast and counts as not home.
    auto origin = std::dynamic_pointer_cast<OpenZKWNavigationCommand>(originNavCommand());
    return origin && origin->zkwSmartLink() == std::optional<std::string>("homepage");
}

// ---- Menu actions

void ZKWWebViewController::openSmartLink(const std::optional<std::string>& path) {
    if (!path) return;  // no configured entry
    // The link travels as an ordinary navigation command and is not loaded here directly.
    auto command = std::make_shared<OpenZKWNavigationCommand>();
    command->setZkwSmartLink(*path);
    command->beginNavigation();
}

// Tags 1 to 3 open a white box and 4 to 99 a create page; other tags do nothing. The array starts
// at 0, so tag 2 reads entry 1, "zkw_create_vendor".
void ZKWWebViewController::openCreateMenuItemWithTag(std::int64_t tag) {
    static constexpr const char* kWhiteBoxes[] = {"zkw_create_customer", "zkw_create_vendor", "zkw_create_employee"};
    if (tag >= 1 && tag <= 3) openWhiteBox(kWhiteBoxes[tag - 1]);
    else if (tag >= 4 && tag <= 99) openSmartLink(ZKWCommon::zkwCreatePathForMenuTagId(tag));
}

// Accepts the white-box types only: 7 is ignored here, though openCreateMenuItemWithTag would open
// a create page for it.
void ZKWWebViewController::openZKWCreateWhiteBox(std::int64_t type) {
    if (type >= 1 && type <= 3) openCreateMenuItemWithTag(type);
}

void ZKWWebViewController::openCompanyMenuItemWithTag(std::int64_t tag) {
    // Ignored until the page is ready, as are the two navigation entries below. A tag without a
    // configured path ends in openSmartLink.
    if (isZKWPageReady_) openSmartLink(ZKWCommon::zkwCompanyPathForMenuTagId(tag));
}

void ZKWWebViewController::openNavMenuItemWithTag(std::int64_t tag) {
    if (isZKWPageReady_) openSmartLink(ZKWCommon::zkwNavigationPathForMenuTagId(tag));
}

void ZKWWebViewController::openNavItemOfType(std::int64_t type) {
    if (isZKWPageReady_) openSmartLink(ZKWCommon::zkwOpenNavPathForMenuTagId(type));
}

void ZKWWebViewController::openReportsMenuItemWithTag(std::int64_t tag) {
    // Unlike the company and navigation entries, this one does not wait for a ready page. The path
    // depends on whether the redesigned reports are in use.
    openSmartLink(ZKWCommon::zkwReportPathForMenuTagId(tag, shouldUseRedesignedReports()));
}

void ZKWWebViewController::globalActionOfType(std::int64_t type) {
    // A type without a configured path does nothing.
    if (auto path = ZKWCommon::zkwGlobalPathForMenuTagId(type)) globalAction(*path);
}

// Four types act on the trowser and the rest are treated as create tags. So 20 saves and closes,
// while 23 falls through to openCreateMenuItemWithTag and opens a create page.
void ZKWWebViewController::trowserActionOfType(std::int64_t type) {
    switch (type) {
        case 20: trowserAction("zkw_save_close"); break;
        case 21: trowserAction("zkw_save_new"); break;
        case 22: trowserAction("zkw_save_send"); break;
        case 29: trowserAction("zkw_print"); break;
        default: openCreateMenuItemWithTag(type); break;
    }
}

// ---- Script alerts

void ZKWWebViewController::handleJavaScriptAlert(const std::string& message) {
    // The lowercase copy serves the comparisons only; the alert shows the message as the page
    // wrote it.
    const std::string lower = base::asciiLowercased(message);
    // The first text must match as a whole, the second may stand anywhere. "Server Unavailable"
    // counts, but "Server unavailable, try later" is shown as an ordinary alert.
    if (lower == "server unavailable" || contains(lower, "an unexpected problem occurred")) {
        track("ZKWWeb", "ServerUnavailable", std::nullopt);
        // This container observes the same name, so its own status view changes through
        // serverIsUnavailable; no alert is shown for this message.
        ZKPNotificationHelper::post(kServerIsUnavailable, nullptr);
        return;
    }
    auto mine = myWindowController();
    // Without a window there is no sheet, but the tracking of error texts at the end still takes
    // place.
    if (auto window = mine ? mine->window() : nullptr) {
        auto alert = ui::Alert::make();
        alert->setMessageText(message);
        (void)alert->addButton(
            ZKPAppConfig::sharedInstance()->localizedStringForKey("ZKW_WEB.ALERT.OK", "OK", std::nullopt).value_or("OK"));
        // The sheet can outlive the container, so the callback holds it weakly and does nothing
        // once it is gone.
        std::weak_ptr<ZKWWebViewController> weak = weak_from_this();
        alert->beginSheetModalForWindow(window, [weak](std::int64_t response) {
            auto self = weak.lock();
            if (!self || response != 1000 || !self->webView_) return;
            // A page script that has lost its controller object gives a type such as "undefined",
            // and the page is then loaded again. If the object is still there, the page stays as
            // it is.
            if (self->webView_->evaluate("typeof zkw.embeddedController") != "object") (void)self->goToPage();
        });
    }
    // Comes after the sheet has been started and does not wait for its answer.
    if (contains(lower, "error")) track("ZKWWeb", "JavascriptErrorAlertShown", std::nullopt);
}

// ---- Notifications

void ZKWWebViewController::registerForNotifications() {
    auto& center = base::NotificationCenter::defaultCenter();
    // Needs a shared pointer that already owns the container. Called from the constructor, this
    // would be empty and each handler registered below would silently do nothing.
    std::weak_ptr<ZKWWebViewController> weak = weak_from_this();
    // Wraps a member function as an observer. The weak pointer keeps the notification center from
    // owning the container, and the lock keeps the container alive while a handler runs.
    auto observe = [&](std::string_view name, void (ZKWWebViewController::*handler)(const base::Notification&)) {
        observations_.push_back(center.addObserver(name, nullptr, [weak, handler](const base::Notification& notification) {
            if (auto self = weak.lock()) ((*self).*handler)(notification);
        }));
    };
    // No sender is given, so notifications about other companies arrive too; handlers that concern
    // a single company filter with isOwnContext.
    observe(kAppIsOffline, &ZKWWebViewController::applicationWentOffline);
    observe(kAppIsOnline, &ZKWWebViewController::applicationWentOnline);
    observe(kCompanyWillClose, &ZKWWebViewController::companyWillClose);
    observe(kStatusNotification, &ZKWWebViewController::handleZKWStatusUpdate);
    observe(kServerIsUnavailable, &ZKWWebViewController::serverIsUnavailable);
    observe(kLoginSuccessful, &ZKWWebViewController::handleAuthSucceeded);
    observe(kServerError, &ZKWWebViewController::serverHasError);
    observe(kLoginFailed, &ZKWWebViewController::handleAutoLoginAuthFailed);
    observe(kLoginUnavailable, &ZKWWebViewController::handleAutoLoginAuthUnavailable);
    observe(kOfflineNavigationFailed, &ZKWWebViewController::handleOfflineNavigationFailed);
    observe(kCachedDataChanged, &ZKWWebViewController::cachedDataChanged);
    observe(kAccountantStatusChanged, &ZKWWebViewController::accountantStatusChanged);
    observe(kZKTContextWillSwitch, &ZKWWebViewController::zktCompanyWillSwitch);
    observe(kZKTContextDidSwitch, &ZKWWebViewController::zktCompanyDidSwitch);
    observe(kWebViewsReloadOnNextRefresh, &ZKWWebViewController::reloadOnRefreshHandler);
    observe(kTokenRevoked, &ZKWWebViewController::tokenRevokedHandler);
    observe(kLoginWillStart, &ZKWWebViewController::signingIn);
    // Must refresh: run on the main queue.
    observations_.push_back(center.addObserver(kWebViewsMustReload, nullptr, base::OperationQueue::mainQueue(),
                                               [weak](const base::Notification& notification) {
                                                   auto self = weak.lock();
                                                   // Another company's refresh is ignored, and so is
                                                   // one that arrives after the web operations have
                                                   // ended.
                                                   if (!self || !self->isOwnContext(notification) || self->hasTerminatedWebOperations_) return;
                                                   // A full refresh reloads the main page and returns,
                                                   // so the check for unsaved edits below does not
                                                   // apply to it.
                                                   if (notification.userInfo.get(std::string("FULL_REFRESH_REQUIRED")).boolValue()) {
                                                       (void)self->reloadMainPage();
                                                       return;
                                                   }
                                                   // All three must hold to skip the refresh: an open
                                                   // trowser, unsaved edits and company setup. A dirty
                                                   // trowser outside setup still reaches refreshData.
                                                   const bool trowserDirtySetup = self->canHandleAction("trowser") && self->webView_ &&
                                                                                  ZKWCommon::isPageDirty(*self->webView_) &&
                                                                                  self->isInCompanySetup_;
                                                   if (!trowserDirtySetup) self->refreshData();
                                               }));
}

// Compares addresses, not contents: the sender must be the very context object of this container's
// company. Without a company the answer is no, so the notification is ignored.
bool ZKWWebViewController::isOwnContext(const base::Notification& notification) {
    auto controller = companyController();
    auto context = controller ? controller->userCompanyContext() : nullptr;
    return context && notification.object.get() == static_cast<const void*>(context.get());
}

// Returns at once; the work runs later on the main queue. The container's life and the termination
// flag are tested at that point, because either may change between queuing and running.
void ZKWWebViewController::onMainQueue(std::function<void(ZKWWebViewController&)> work) {
    std::weak_ptr<ZKWWebViewController> weak = weak_from_this();
    base::DispatchQueue::main()->async([weak, work = std::move(work)] {
        auto self = weak.lock();
        if (self && !self->hasTerminatedWebOperations_) work(*self);
    });
}

void ZKWWebViewController::applicationWentOffline(const base::Notification& notification) {
    // Tested before the hop, while the notification is at hand; the queued work gets only the
    // container.
    if (!isOwnContext(notification)) return;
    onMainQueue([](ZKWWebViewController& self) { self.applicationWentOffline(); });
}

void ZKWWebViewController::applicationWentOnline(const base::Notification& notification) {
    if (!isOwnContext(notification)) return;
    onMainQueue([](ZKWWebViewController& self) {
        // A hydrated session loads its page again, with status 7 shown in the meantime. Otherwise
        // there is no page to load yet and status 8 is shown.
        if (self.isSessionHydrated()) {
            self.statusViewController_->showStatusView(false, false, true, 7);
            (void)self.goToPage();  // online: it loads
        } else {
            self.statusViewController_->showStatusView(true, false, true, 8);
        }
    });
}

void ZKWWebViewController::companyWillClose(const base::Notification&) {
    // Both flags are set before the web operations end, so code that runs during the shutdown can
    // see them. The shared cache may be absent.
    isQuitting_ = true;
    if (auto cache = ZKWWebCacheInterface::shared()) cache->setAppIsClosingCompany(true);
    terminateWebOperations();
}

void ZKWWebViewController::serverIsUnavailable(const base::Notification&) {
    // Loading is stopped first and the status set after it, so that status 4 is the last word.
    stopLoading();
    statusViewController_->showStatusView(true, false, false, 4);
}

void ZKWWebViewController::serverHasError(const base::Notification&) { statusViewController_->showStatusView(true, false, false, 3); }

void ZKWWebViewController::handleAutoLoginAuthFailed(const base::Notification&) {
    statusViewController_->showStatusView(true, false, false, 13);
}

void ZKWWebViewController::handleAutoLoginAuthUnavailable(const base::Notification&) {
    statusViewController_->showStatusView(true, false, false, 12);
}

void ZKWWebViewController::showPayrollSignedOutError() { statusViewController_->showStatusView(true, false, false, 14); }

void ZKWWebViewController::handleAuthSucceeded(const base::Notification& notification) {
    if (!isOwnContext(notification) || hasTerminatedWebOperations_) return;
    // Offline gives status 1. Online, status 8 is shown unless 8 or 16 is already there, which
    // avoids showing the view again for the same state.
    if (!isOnline()) {
        statusViewController_->setStatusCode(1);
    } else if (const auto code = statusViewController_->currentStatusCode(); code != 8 && code != 16) {
        statusViewController_->showStatusView(true, false, true, 8);
    }
    // The loading time-out is needed only while a page is still awaited, and the user default can
    // switch it off.
    if (!isZKWPageReady_ && !base::UserDefaults::standard().boolForKey("UseUIOnlyDevKey")) startLoadingStatusTimer();
    auto controller = companyController();
    if (controller && controller->isInDevEnvironment()) statusViewController_->showStatusView(false, false, true);
    else statusViewController_->showStatusView(true, true, true);
}

void ZKWWebViewController::signingIn(const base::Notification&) {
    // A load under way is stopped, since signing in starts anew. Status 8 appears only if the
    // status view is already visible, so a page being shown is not covered.
    if (isLoading_) stopLoading();
    if (!statusViewController_->isViewHidden()) statusViewController_->showStatusView(true, false, true, 8);
}

void ZKWWebViewController::handleOfflineNavigationFailed(const base::Notification&) {
    onMainQueue([](ZKWWebViewController& self) {
        // With no load running and a page in view, the web view is hidden and status 1 is shown at
        // once. Otherwise the decision is left to a timer.
        if (!self.isLoading_ && self.statusViewController_->isViewHidden()) {
            if (self.webView_) self.webView_->setHidden(true);
            self.statusViewController_->showStatusView(true, true, false, 1);
        } else if (!self.offlineLoadingTimer_) {
            self.offlineLoadingTimer_ = self.scheduleTimer(kOfflineLoadingDelay, &ZKWWebViewController::offlineLoadingTimerFired);
        }
    });
}

void ZKWWebViewController::cachedDataChanged(const base::Notification&) {
    onMainQueue([](ZKWWebViewController& self) {
        // A page that is loading, in setup or holding unsaved edits is left as it is; this change
        // is not kept for a later refresh.
        if (!self.webView_ || self.isLoading_ || self.isInCompanySetup_ || ZKWCommon::isPageDirty(*self.webView_)) return;
        (void)ZKWCommon::refreshViewData(*self.webView_);
        // Each change restarts the delay of 2. With changes at 0 and 1 the spinner is therefore
        // taken down at 3, not at 2.
        clearTimer(self.stopSpinnerTimer_);
        std::weak_ptr<ZKWWebViewController> weak = self.weak_from_this();
        self.stopSpinnerTimer_ = base::Timer::scheduled(kStopSpinnerDelay, false, [weak](base::Timer&) {
            auto me = weak.lock();
            if (!me) return;
            // The fired timer is cleared before the spinner is taken down, so the field does not
            // keep a finished timer.
            clearTimer(me->stopSpinnerTimer_);
            me->showSpinner(false, true);
        });
    });
}

void ZKWWebViewController::accountantStatusChanged(const base::Notification& notification) {
    // The context is the sender itself; a sender of another type fails the cast and is ignored.
    // Only accountant status 1 goes on.
    auto context = std::dynamic_pointer_cast<ZKTContext>(notification.senderObject());
    if (!context || context->accountantStatus() != 1 || hasTerminatedWebOperations_) return;
    track("ZKWWeb", "ZKTUserSignedIn", std::nullopt);
    // An accountant with access is only tracked. Without access, the page in view gives way to the
    // "learn more" page below.
    if (context->isZKTAllowed()) return;
    hideStatusView();
    stopLoading();
    // Clears the history before the new page loads, so going back cannot lead to the pages shown
    // until now.
    resetBackForwardList();
    const base::Value& learnMore = zkwUrls_.get("zktLearnMoreURL");
    const std::string page = ZKWCommon::getStaticContentURL() + (learnMore.isString() ? learnMore.stringValue() : std::string());
    // The app id is added as the query, so the configured address must not bring one of its own.
    // An address that cannot be parsed loads nothing.
    if (auto url = net::URL::parse(base::format("%@?appID=%@", page, ZKNAnalyticsWebTracker::getTrackingAppID())))
        loadWebpage(requestFor(*url, kRequestTimeout));
}

void ZKWWebViewController::zktCompanyWillSwitch(const base::Notification&) {
    // Closes the menu actions that need a ready page for the length of the switch.
    // zktCompanyDidSwitch clears only inZKTSwitch_, so readiness has to be set again elsewhere.
    isZKWPageReady_ = false;
    inZKTSwitch_ = true;
    statusViewController_->hideViewNow();
}

void ZKWWebViewController::zktCompanyDidSwitch(const base::Notification&) { inZKTSwitch_ = false; }

// Only notes the wish; nothing is loaded until the next refresh.
void ZKWWebViewController::reloadOnRefreshHandler(const base::Notification&) { mustReloadOnNextRefresh_ = true; }

void ZKWWebViewController::tokenRevokedHandler(const base::Notification&) {
    // With the token revoked, the earlier route is replaced by the home page and the current
    // command is dropped, so neither is taken up again. Nothing is loaded here.
    setOriginNavCommand(homeRoute());
    currentNavCommand_.reset();
}
