/*
 * Runs the application's life from launch to quit and switches it between a Dock application and a
 * menu-bar one. make() connects the delegate to the shared interface, the web helpers and the
 * application before the launch callbacks arrive. Launch registers defaults, picks the mode and
 * starts the update, while activation and Dock clicks bring the client back to the foreground.
 * Quitting either hides the client behind its status item or asks for termination, which unsaved
 * edits or the opt-in flow can cancel. Company state comes from the shared ZKNCompaniesManager,
 * and optional hooks in ZKCloudAppDelegateServices supply or replace some steps.
 */
#include "uiNavigation/ZKCloudAppDelegate.h"

#include <mutex>
#include <utility>

#include "TavrikAuthorizationClient.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/Paths.h"
#include "base/ProcessInfo.h"
#include "base/SequenceChecker.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "login/SecurityUtil.h"
#include "oauth/OAuthManager.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "uiNavigation/QuitApplicationNavigationCommand.h"
#include "uiNavigation/StatusItemControllerInterface.h"
#include "uiNavigation/TransformToSidelookNavigationCommand.h"
#include "uiNavigation/ZKCloudAppDelegateServices.h"
#include "uiNavigation/ZKNAppModeController.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKNPreferencesWindowControllerInterface.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "update/ZKNAppUpdate.h"
#include "utilities/URLDataFetchManager.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "zkw/ZKWAppShellInterface.h"

namespace {

base::UserDefaults& defaults() { return base::UserDefaults::standard(); }

// The web helpers' view of the shell: the companies manager's front session and the turn-away switch.
class AppShell : public ZKWAppShellInterface {
public:
    explicit AppShell(std::weak_ptr<ZKCloudAppDelegate> delegate) : delegate_(std::move(delegate)) {}

    std::shared_ptr<ZKPUserCompanyContext> frontUserCompanyContext() override {
        return ZKNCompaniesManager::sharedInstance()->frontUserCompanyContext();
    }
    // No value means that no company is in front, which callers can tell apart from a front
    // company that is offline.
    std::optional<CompanySession> frontCompanySession() override {
        auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
        if (!front) return std::nullopt;
        return CompanySession{front->isOnline(), front->isSessionHydrated()};
    }
    bool isAppTurnedAway() override {
        auto delegate = delegate_.lock();
        return delegate && delegate->isAppTurnedAway();
    }
    // Answers with a copy, and with an empty dictionary both when the delegate is gone and when no
    // properties are set.
    base::Dictionary appTurnedAwayProperties() override {
        auto delegate = delegate_.lock();
        return delegate && delegate->appTurnedAwayProperties() ? *delegate->appTurnedAwayProperties() : base::Dictionary{};
    }

private:
    // Weak because the delegate owns this shell through appShell_; a strong pointer here would
    // form a cycle that keeps both alive.
    std::weak_ptr<ZKCloudAppDelegate> delegate_;
};

base::Mutex gLauncherLock;
// Empty until the first question, so a kept NO differs from not having looked yet. Guarded by
// gLauncherLock.
std::optional<bool> gLaunchedByLauncher;

}  // namespace

// The wiring lives here and not in the constructor because the shell and the setters need a shared
// pointer to the finished object. Use this to create the delegate; the constructor alone registers
// only the action handlers.
std::shared_ptr<ZKCloudAppDelegate> ZKCloudAppDelegate::make() {
    auto delegate = std::make_shared<ZKCloudAppDelegate>();
    ZKCloudAppDelegateInterface::setShared(delegate);
    auto shell = std::make_shared<AppShell>(delegate);
    delegate->appShell_ = shell;
    ZKWAppShellInterface::setShared(shell);
    ui::Application::shared().setDelegate(delegate);
    delegate->installCompanyControllerServices();
    return delegate;
}

ZKCloudAppDelegate::ZKCloudAppDelegate() {
    // Captures the raw pointer because shared_from_this() does not work until a shared_ptr owns
    // the object, which is not yet so during construction.
    setActionHandler("tarskQuitAction:", [this](ui::UserInterfaceItem* sender) { tarskQuitAction(sender); });
    registerMenuActions();
}

ZKCloudAppDelegate::~ZKCloudAppDelegate() = default;

// Valid only once a shared_ptr owns the delegate, so never from the constructor or destructor.
std::shared_ptr<ZKCloudAppDelegate> ZKCloudAppDelegate::self() {
    return std::static_pointer_cast<ZKCloudAppDelegate>(shared_from_this());
}

void ZKCloudAppDelegate::installCompanyControllerServices() {
    // The hooks capture nothing and look up the shared objects when called, so they neither extend
    // the delegate's life nor depend on it.
    ZKNCompanyControllerServices::update([](ZKNCompanyControllerServices& services) {
        services.companyClosed = [](const std::shared_ptr<ZKNCompanyController>& controller) {
            ZKNCompaniesManager::sharedInstance()->companyClosed(controller);
        };
        // After the quit command's checks: the quit goes through should-terminate again.
        services.quitAction = [] { ui::Application::shared().terminate(); };
    });
}

// ---- Launch

base::Dictionary ZKCloudAppDelegate::registeredDefaults() {
    // With these values alone the application starts in the Dock, since SidelookRunInBackground
    // and openSidelookOnOSXLogin are false. Quit then really quits, since SidelookAppState is 0
    // and shouldTransformToSidelook() wants more than 0.
    return base::Dictionary{
        {"FirstTimeLaunch", true},
        {"WorkOfflineState", false},
        {"AppLaunchQuitState", std::int64_t{0}},
        {"diagnosticUploadDidAsk", false},
        {"ShowSidelookInMenuBar", true},
        {"SidelookRunInBackground", false},
        {"openSidelookOnOSXLogin", false},
        {"SidelookAppState", std::int64_t{0}},
        {"IntroStateIsDismissed", false},
        {"useMockVexoServices", false},
        {"forceAppUpgrade", false},
        {"forceMandatoryAppUpgrade", false},
        {"disableVexoServices", false},
        {"limitDateRangeForEmailFeed", false},
        {"useMockEmailFeed", false},
        {"DoNotLoadRemoteConfig", false},
        {"AccessTokenExpirationOverride", false},
        {"RefreshTokenExpirationOverride", false},
        {"UseUIOnlyDevKey", false},
        {"EnableGlobalCompanies", false},
        {"DoNotAllowZKT", false},
        {"debugLaunchInSidelookMode", false},
        {"DebugDashboardExcludeNS", false},
        {"DebugDashboardShowOnLaunch", false},
        {"disableABTests", false},
        {"diagnosticUploadEnabled", true},
        {"IgnoreAppTurnAway", false},
        {"staySignedIn", true},
        {"SidelookOptInState", std::int64_t{0}},
        {"feedbackShown", false},
        {"showCacheCounters", false},
        {"WebAutomaticQuoteSubstitutionEnabled", false},
        {"WebAutomaticTextReplacementEnabled", false},
        {"WebAutomaticDashSubstitutionEnabled", false},
    };
}

void ZKCloudAppDelegate::applicationWillFinishLaunching() {
    ZK_DCHECK_MAIN_THREAD();
    // Must come before the first read of a default, because the mode decision below depends on the
    // registered values.
    defaults().registerDefaults(registeredDefaults());
    appTurnedAwayProperties_.reset();
    if (isRunningInSandbox()) {
        ZKP_LOG_ERROR("Tarsk 2.5.0 must run outside the sandbox.");
        ui::Application::shared().terminate();
    }
    // Menu-bar only when the three companion settings are on and the launcher (or the debug switch)
    // started it; read in this order, stopping at the first NO.
    const bool menuBarOnly = defaults().boolForKey("ShowSidelookInMenuBar") &&
                             defaults().boolForKey("SidelookRunInBackground") &&
                             defaults().boolForKey("openSidelookOnOSXLogin") &&
                             (launchedByLauncher() || defaults().boolForKey("debugLaunchInSidelookMode"));
    // If any of the conditions fails, the application goes to the foreground here. Otherwise it is
    // left in the mode it started in until activation or a Dock click changes it.
    if (!menuBarOnly) ZKNAppModeController::transformToForegroundApplication(true);
}

std::optional<std::string> ZKCloudAppDelegate::launcherMarkerPath() {
    auto container = base::Paths::groupContainer(base::kSharedApplicationGroupIdentifier);
    if (!container) return std::nullopt;
    return *container + "/" + std::string(kLauncherMarkerFileName);
}

bool ZKCloudAppDelegate::launchedByLauncher() {
    // Held across the file access as well, so a second thread waits for the kept answer and cannot
    // look for a marker that the first has just deleted.
    std::lock_guard lock(gLauncherLock);
    if (gLaunchedByLauncher) return *gLaunchedByLauncher;
    bool launched = false;
    if (auto path = launcherMarkerPath()) {
        // Only a marker with content counts; an empty or unreadable one gives NO.
        if (auto data = base::Files::readFile(*path)) launched = !data->empty();
        // Tried whatever the read gave, so that a marker from this start is not taken for one by a
        // later start. A failed removal is logged and does not change the answer.
        if (auto removed = base::Files::remove(*path); !removed)
            ZKP_LOG_ERROR(base::format("Can't delete %@: %@", *path, removed.error().description()));
    }
    // NO is kept too, including when the container has no path, so the disk is consulted once per
    // process unless the answer is reset.
    gLaunchedByLauncher = launched;
    return launched;
}

void ZKCloudAppDelegate::resetLaunchedByLauncher() {
    std::lock_guard lock(gLauncherLock);
    gLaunchedByLauncher.reset();
}

void ZKCloudAppDelegate::applicationDidFinishLaunching() {
    ZK_DCHECK_MAIN_THREAD();
    ZKPAppConfig::sharedInstance()->setupDefaults();
    auto oauth = OAuthManager::sharedInstance();
    oauth->setUrlFetcherDelegate(URLDataFetchManager::sharedInstance());
    // Every launch starts without stored tokens or client registration.
    if (auto client = oauth->authClient()) client->deleteAllData();
    // Kept in a member because the quit path needs the same object: shouldTransformToSidelook()
    // asks about its scheduled install and applicationWillTerminate() cleans it up.
    zknappupdate_ = std::make_shared<ZKNAppUpdate>();
    // When the hook is set it takes the place of updateToZKWClient(); the two are not both run.
    if (const auto start = ZKCloudAppDelegateServices::shared()->startSuccessorInstall) {
        start(*zknappupdate_);
    } else {
        zknappupdate_->updateToZKWClient();
    }
}

void ZKCloudAppDelegate::applicationDidBecomeActive(ui::Application& application) {
    ZK_DCHECK_MAIN_THREAD();
    // Activation while in the menu bar means the user wants the full application, so the Dock mode
    // is restored first.
    if (application.activationPolicy() != ui::ActivationPolicy::Regular)
        ZKNAppModeController::transformToForegroundApplication(false);
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    auto signOn = front ? front->signOnManager() : nullptr;
    // A sign-in that was interrupted by a relogin gets its window back in front, so the user does
    // not face a company window that waits for it.
    if (signOn && signOn->inRelogin()) signOn->activateLoginWindow();
}

bool ZKCloudAppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
    ZK_DCHECK_MAIN_THREAD();
    (void)hasVisibleWindows;
    // Both paths return NO because the windows are brought forward here, which leaves nothing for
    // the system's own reopen handling.
    auto& app = ui::Application::shared();
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    if (front) {
        // Lifted before showCompany() below, so that the company window may become key when it is
        // shown.
        if (auto window = front->frontZKWWindowController()) window->setKeyWindowIsDisallowed(false);
    }
    // Coming back from the menu bar changes the mode, shows the company and is tracked as a start
    // from the Dock. An application already in the Dock takes the path below and sends no such
    // event.
    if (app.activationPolicy() != ui::ActivationPolicy::Regular) {
        ZKNAppModeController::transformToForegroundApplication(false);
        if (front) front->showCompany();
        trackEvent("AppStart", "AppStartedDock", std::nullopt);
        return false;
    }
    app.activateIgnoringOtherApps(true);
    if (front) front->showCompany();
    // Read after showCompany(), so the window skipped in the loop is the one that is key now, not
    // the one before the click.
    const auto key = app.keyWindow();
    for (const auto& window : app.windows()) {
        if (!window->isVisible() || window == key || window->identifier() != kSoftwareUpdateWindowIdentifier) continue;
        window->makeKeyAndOrderFront();
        window->setLevel(ui::kNormalWindowLevel);
    }
    return false;
}

// ---- Quit

bool ZKCloudAppDelegate::isAppTurnedAway() const {
    // Only a real boolean YES turns the application away: with no properties, or with the text
    // "true" as the value, the answer is NO.
    if (!appTurnedAwayProperties_) return false;
    const base::Value& on = appTurnedAwayProperties_->get("IS_TURN_AWAY_ON");
    return on.isBool() && on.boolValue();
}

bool ZKCloudAppDelegate::hasDirtyData() {
    ZK_DCHECK_MAIN_THREAD();
    // A missing reply counts as unsaved edits, so doubt leads to the quit command's checks and not
    // to a silent quit.
    auto reply = parentToChild(ZKNMessage::make(kWindowCanClose));
    return !reply || reply->responseCode() != kResponseYES;
}

ui::TerminateReply ZKCloudAppDelegate::applicationShouldTerminate(ui::Application& application) {
    ZK_DCHECK_MAIN_THREAD();
    // A turned-away application quits at once, with neither the unsaved-edits check nor the saving
    // of window states.
    if (isAppTurnedAway()) return ui::TerminateReply::Now;
    auto manager = ZKNCompaniesManager::sharedInstance();
    auto front = manager->frontCompanyController();
    // The user is only held up when there is an open company to protect. In menu-bar mode, without
    // a front company or during company setup, the quit goes straight on.
    if (manager->count() > 0 && application.activationPolicy() == ui::ActivationPolicy::Regular && front &&
        !front->isInCompanySetup()) {
        if (hasDirtyData()) {
            // This quit is cancelled and the command takes over. Once its checks pass, the
            // quitAction hook calls terminate() and this method runs again from the top.
            std::make_shared<QuitApplicationNavigationCommand>()->beginNavigation();
            return ui::TerminateReply::Cancel;
        }
        // YES from the hook means that the opt-in flow has taken over, so this quit stops. Without
        // a hook the step is skipped.
        if (const auto optIn = ZKCloudAppDelegateServices::shared()->handleOptInFlow; optIn && optIn())
            return ui::TerminateReply::Cancel;
    }
    // Reached only when the quit goes ahead, so a cancelled one does not save window states.
    if (front) front->saveWindowStates();
    return ui::TerminateReply::Now;
}

void ZKCloudAppDelegate::applicationWillTerminate(ui::Application&) {
    ZK_DCHECK_MAIN_THREAD();
    // Cleared at the end of the run, so that the whole first run still reads YES.
    if (defaults().boolForKey("FirstTimeLaunch")) defaults().setBool(false, "FirstTimeLaunch");
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->setAppIsTerminating(true);
    removeStatusItemController();
    SecurityUtil::CleanUp();
    if (zknappupdate_) zknappupdate_->cleanup();
    ZKNCompaniesManager::sharedInstance()->terminate();
    base::NotificationCenter::defaultCenter().removeObserver(this);
    observations_.clear();
    trackEvent("General", "AppClosed", std::nullopt);
    // Written after the cleanup above, so a run that ends before this point does not record the
    // value. The synchronize() that follows covers it and FirstTimeLaunch.
    defaults().setInteger(2, "AppLaunchQuitState");
    (void)defaults().synchronize();  // a failed write keeps the values of this run only
}

// ---- Dock and menu-bar modes

bool ZKCloudAppDelegate::shouldTransformToSidelook() {
    // Every condition must hold, and the first that fails makes Quit a real quit. For example,
    // with SidelookAppState at 1 and all three switches on, a front company that is not logged in
    // still gives NO.
    ZK_DCHECK_MAIN_THREAD();
    if (zknappupdate_) {
        // An install that waits for the quit needs the process to end, so hiding in the menu bar
        // is ruled out first.
        if (const auto scheduled = ZKCloudAppDelegateServices::shared()->installOnQuitScheduled;
            scheduled && scheduled(*zknappupdate_))
            return false;
    }
    if (defaults().integerForKey("SidelookAppState") <= 0) return false;
    if (!defaults().boolForKey("ShowSidelookInMenuBar")) return false;
    if (!defaults().boolForKey("staySignedIn")) return false;
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    if (!front || !front->isLoggedIn()) return false;
    if (!defaults().boolForKey("SidelookRunInBackground")) return false;
    auto companion = StatusItemControllerInterface::sharedMenuBarController();
    // Without a visible status item the hidden client would leave the user nothing in the menu bar
    // to return by.
    return companion && companion->isShowingStatusItem();
}

void ZKCloudAppDelegate::tarskQuitAction(ui::UserInterfaceItem* sender) {
    ZK_DCHECK_MAIN_THREAD();
    (void)sender;  // the application's terminate takes none
    if (isAppTurnedAway() || !shouldTransformToSidelook()) {
        ui::Application::shared().terminate();
        return;
    }
    // Goes through a navigation command instead of hiding directly; performNavigationCommand()
    // calls transformAppToSidelook() when a command of that type arrives.
    std::make_shared<TransformToSidelookNavigationCommand>()->beginNavigation();
}

void ZKCloudAppDelegate::transformAppToSidelook() {
    ZK_DCHECK_MAIN_THREAD();
    // The companies are hidden, not closed, so their sessions stay in the manager and
    // showCompany() can bring them back.
    for (const auto& controller : ZKNCompaniesManager::sharedInstance()->companyControllers()) {
        if (auto company = std::dynamic_pointer_cast<ZKNCompanyController>(controller)) company->hideCompany();
    }
    // A controller whose window was never loaded has nothing to close and is left alone.
    if (preferencesWindowController_ && preferencesWindowController_->isWindowLoaded())
        preferencesWindowController_->close();
    ZKNAppModeController::transformToStatusItemApplication();
    resetWindowNumbers();
    trackEvent("General", "XformedToSidelook", std::nullopt);
}

void ZKCloudAppDelegate::transformToForegroundApplication() {
    ZK_DCHECK_MAIN_THREAD();
    ZKNAppModeController::transformToForegroundApplication(false);
}

void ZKCloudAppDelegate::createStatusItemController() {
    ZK_DCHECK_MAIN_THREAD();
    // Repeated calls keep the existing item. Without a factory hook the member stays empty, so a
    // later call tries again.
    if (statusItemController_) return;
    if (const auto make = ZKCloudAppDelegateServices::shared()->makeStatusItemController)
        statusItemController_ = make();
}

void ZKCloudAppDelegate::removeStatusItemController() {
    ZK_DCHECK_MAIN_THREAD();
    // Cleaned up explicitly because others may hold the controller through the accessor, so
    // dropping this reference need not destroy it. A second call does nothing.
    if (statusItemController_) statusItemController_->cleanup();
    statusItemController_.reset();
}

void ZKCloudAppDelegate::openPreferencesWindow() {
    ZK_DCHECK_MAIN_THREAD();
    // Made on first use and reused afterwards; a controller set beforehand through the setter is
    // used as it is.
    if (!preferencesWindowController_) {
        if (const auto make = ZKCloudAppDelegateServices::shared()->makePreferencesWindowController)
            preferencesWindowController_ = make();
    }
    if (preferencesWindowController_) preferencesWindowController_->openPreferencesWindow();
}

bool ZKCloudAppDelegate::isRunningInSandbox() {
    // Only the presence of the entry matters, so an empty value also counts as a sandbox.
    return base::ProcessInfo::shared().environment().contains(std::string(kAppSandboxContainerIdEnvironmentKey));
}
