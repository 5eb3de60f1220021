/*
 * Takes the process from its start to the end of the main run loop. installClientParts fills the
 * service hooks and must come before run, which takes the single-copy lock, handles a requested
 * reset, sets up the log, compares the stored version with the bundle's and enters
 * applicationMain. A refused second copy or a reset returns 0 before the log file is set up. The
 * lock, its folder and the signal pipe sit at namespace scope because they outlast the calls that
 * set them. Termination signals pass through the pipe to a thread that hands the quit to the main
 * thread.
 */
#include "uiNavigation/ZKCloudAppMain.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "app/ZKPAppContext.h"
#include "base/Bundle.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/Strings.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPDataManager.h"
#include "data_provider/ZKPV3ResponseProcessor.h"
#include "data_provider/data_migration/ZKPProviderLastUpdateTimeStore.h"
#include "sys/SingleInstanceLock.h"
#include "sys/SoftwareUpdater.h"
#include "sys/Workspace.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/Event.h"
#include "favorites/ZKNFavoritesController.h"
#include "login/MRUList.h"
#include "login/ZKNLoginWindowController.h"
#include "login/ZKNLoginWindowControllerServices.h"
#include "login/ZKNSingleSignOnManager.h"
#include "login/ZKNSingleSignOnManagerServices.h"
#include "login/ZKNAppStoreSignupWindowController.h"
#include "login/ZKWFTUWindowController.h"
#include "preferences/PreferencesWindowController.h"
#include "reusable/ZKNDragDropWebView.h"
#include "sidelook/window/StatusItemWindowController.h"
#include "sidelook/activity/dtx/DTXFeedItemFactory.h"
#include "sidelook/activity/v2/ActivityFeedItemV2Factory.h"
#include "uiNavigation/ZKCloudAppDelegate.h"
#include "uiNavigation/ZKCloudAppDelegateServices.h"
#include "uiNavigation/ZKNApplication.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "uiNavigation/ZKNSubWindowControllerInterface.h"
#include "uiNavigation/ZKWWindowController.h"
#include "update/ZKNAppUpdate.h"
#include "utilities/ZKNAnalyticsWebTracker.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"
#include "zkw/ZKNPDFWindowController.h"
#include "zkw/ZKWAuthHandler.h"
#include "sidelook/activity/v1/ActivityFeedItemV1Factory.h"
#include "sidelook/menubar/SidelookOptInAlertWindowController.h"
#include "sidelook/menubar/StatusItemController.h"
#include "zkw/ZKWPopupWindowController.h"
#include "zkw/ZKWWebCacheInterface.h"
#include "zkw/ZKWWebCachingManager.h"
#include "zkw/ZKWWebViewControllerServices.h"
#include "zkw/ZKWCommon.h"

namespace {

// The web containers' view of the web response cache, whose state is its class's.
class WebCache final : public ZKWWebCacheInterface {
public:
    void resetCachePath() override { ZKWWebCachingManager::resetCachePath(); }
    void setAppIsLoading(bool loading) override { ZKWWebCachingManager::setAppIsLoading(loading); }
    void setIgnoreCachedData(bool ignore) override { ZKWWebCachingManager::setIgnoreCachedData(ignore); }
    void setAppIsClosingCompany(bool closing) override { ZKWWebCachingManager::setAppIsClosingCompany(closing); }
};

std::optional<std::string> gLockDirectory;
// Filled only when refuseSecondCopy has acquired the lock. The object has to live as long as this
// process counts as the single copy, because destroying it gives the lock up.
std::optional<sys::SingleInstanceLock> gLock;

// Index 0 is the read end for the waiting thread, index 1 the write end for the signal handler;
// both stay -1 until installTerminationSignals opens the pipe.
int gSignalPipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls are allowed, so it does no more than
// write one byte; logging or terminating the application from here could deadlock.
void onTerminationSignal(int) {
    // The interrupted code may be about to read errno, which a failing write would change, so the
    // value is put back before returning.
    const int savedErrno = errno;
    const char byte = 1;
    (void)!::write(gSignalPipe[1], &byte, 1);  // a full pipe already holds a quit request
    errno = savedErrno;
}

std::string lockDirectory() { return gLockDirectory.value_or(sys::SingleInstanceLock::defaultDirectory()); }

// A value that is not a string gives an empty string, so callers can use the result without a
// check.
std::string infoText(std::string_view key) {
    const base::Value& value = base::Bundle::main()->objectForInfoDictionaryKey(key);
    return value.isString() ? *value.asString() : std::string();
}

// The executable of a copy, logged as the platform's process lookup logs it.
std::optional<std::string> loggedExecutablePath(pid_t pid) {
    auto path = sys::executablePathOfProcess(pid);
    if (path) {
        ZKP_LOG_INFO(base::format("proc %d: %s\n", static_cast<int>(pid), *path));
    } else {
        // Copied at once, because formatting and logging may change errno before strerror uses it.
        const int error = errno;
        ZKP_LOG_INFO(base::format("PID %d: proc_pidpath ();\n", static_cast<int>(pid)));
        ZKP_LOG_INFO(base::format("    %s\n", std::string(std::strerror(error))));
    }
    return path;
}

std::string describe(const sys::RunningApplication& application) {
    return base::format("<RunningApplication pid=%d identifier=%@ executable=%@>",
                        static_cast<int>(application.processIdentifier), application.bundleIdentifier,
                        application.executablePath.value_or("(none)"));
}

}  // namespace

void ZKCloudAppMain::setLockDirectory(std::optional<std::string> directory) {
    // The workspace is given the same folder as the lock, default included, since refuseSecondCopy
    // acquires from one and then asks the other which copies run.
    gLockDirectory = std::move(directory);
    if (gLockDirectory) sys::Workspace::shared().setLockDirectory(*gLockDirectory);
    else sys::Workspace::shared().setLockDirectory(sys::SingleInstanceLock::defaultDirectory());
}

void ZKCloudAppMain::releaseLock() { gLock.reset(); }

// Tries the lock first and looks at running processes only when it is held elsewhere. Three
// outcomes let this copy run: the lock was acquired, the check failed for another reason, or no
// other process with the identifier is found. Only the first fills gLock.
bool ZKCloudAppMain::refuseSecondCopy() {
    const std::string identifier = base::Bundle::main()->bundleIdentifier().value_or("");
    auto acquired = sys::SingleInstanceLock::acquire(identifier, lockDirectory());
    if (acquired) {
        gLock.emplace(std::move(*acquired));
        return false;
    }
    if (acquired.error().code() != sys::kSingleInstanceHeldElsewhere) {
        // Without a usable lock folder the check cannot be made; the client runs.
        ZKP_LOG_ERROR(base::format("Single-copy check failed: %@", acquired.error().description()));
        return false;
    }
    const auto running = sys::Workspace::shared().runningApplicationsWithBundleIdentifier(identifier);
    // The list may include this process, so it is skipped; otherwise the client could take itself
    // for the other copy and quit.
    const auto other = std::ranges::find_if(running, [](const auto& app) { return !app.isCurrentProcess(); });
    if (other == running.end()) return false;  // the holder has just ended
    const auto otherPath = loggedExecutablePath(other->processIdentifier);
    // Both paths are read before the comparison, so the log shows them whichever way it goes. For
    // instance, /opt/a/client against /opt/b/client brings up the alert, while two starts of the
    // same file go straight to activating the other copy.
    const auto ownPath = loggedExecutablePath(::getpid());
    ZKP_LOG_INFO(describe(*other));
    ZKP_LOG_INFO(describe({::getpid(), identifier, ownPath}));
    // Paths that cannot be read count as different: the person is told why this copy quits.
    if (!otherPath || !ownPath || *otherPath != *ownPath) {
        auto alert = ui::Alert::make();
        alert->setMessageText(base::format("Another copy of %@ is already running.", infoText("CFBundleName")));
        alert->setInformativeText("This copy will now quit.");
        (void)alert->runModal();  // one answer
    }
    (void)other->activate(true);  // nothing comes forward when the desktop cannot do it
    return true;
}

// The argument must match as a whole, so "-cleanStart=1" does not count. The function-key bit is
// tested alone, so other held modifiers neither trigger nor prevent the reset.
bool ZKCloudAppMain::resetRequested(const std::vector<std::string>& arguments, std::uint64_t modifierFlags) {
    return std::ranges::find(arguments, kCleanStartArgument) != arguments.end() ||
           (modifierFlags & ui::kEventModifierFlagFunction) != 0;
}

// Both options come from the same inputs as the decision in resetRequested. Starting with
// "-cleanStart" and no Shift passes (false, true); holding fn and Shift without the argument
// passes (true, false).
void ZKCloudAppMain::runReset(const std::vector<std::string>& arguments, std::uint64_t modifierFlags) {
    const bool cleanStart = std::ranges::find(arguments, kCleanStartArgument) != arguments.end();
    ZKCloudAppDelegate::cleanUpTarskSandbox((modifierFlags & ui::kEventModifierFlagShift) != 0, cleanStart);
}

void ZKCloudAppMain::startLogging() {
    // Files and folders an earlier version left readable by others become the user's alone.
    base::Paths::protectApplicationFolders();
    // The path, when there is one, is set before configureLogger runs; without a support directory
    // the logger is configured with the path it already had.
    auto logger = ZKPLogger::sharedInstance();
    if (auto support = ZKPAppContext::applicationSupportDirectory())
        logger->setLogFilePath(*support + "/" + std::string(kLogFileName));
    logger->configureLogger();
}

// Numeric order matters once a part reaches two digits: stored "2.9" against bundle "2.10" is
// stale because 9 is below 10, while plain text order would put "2.10" first. Equal versions
// compare as 0 and a stored version above the bundle's as positive, so neither is stale.
bool ZKCloudAppMain::isStoredVersionStale(const std::optional<std::string>& stored, const std::string& bundleVersion) {
    return !stored || stored->empty() || base::compareNumeric(*stored, bundleVersion) < 0;
}

void ZKCloudAppMain::checkVersionChange() {
    const auto stored = ZKPUtilities::getPersistentStringWithKey(kAppVersionKey);
    const std::string bundleVersion = infoText("CFBundleShortVersionString");
    if (!isStoredVersionStale(stored, bundleVersion)) return;
    ZKPUtilities::addPersistentDataWithKey(kAppVersionKey, base::Value(bundleVersion));
    ZKPUtilities::synchronizePersistentData();
    // The tracker is optional here: without one the event is dropped and the cleanup still runs.
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared())
        tracker->trackEvent("VersionUpdate", "StaleDataCleanup", std::nullopt);
    ZKCloudAppDelegate::cleanUpZKWMacOnVersionUpdate();
}

// Drives the launch in a fixed order: activation policy, delegate, menu, the two launch callbacks,
// then the run loop. It returns 0 once the loop ends, or earlier when a callback has already
// terminated the application.
int ZKCloudAppMain::applicationMain(const std::vector<std::string>& arguments) {
    (void)arguments;  // the process's own, read where needed
    auto& app = ui::Application::shared();
    // The process starts without a Dock icon; the launch makes it a Dock application unless the
    // menu-bar rule holds.
    (void)app.setActivationPolicy(ui::ActivationPolicy::Accessory);
    auto delegate = ZKCloudAppDelegate::make();
    delegate->installMainMenu();
    delegate->applicationWillFinishLaunching();
    // Either launch callback may end in a quit, so the flag is tested after each of them and a
    // terminated application does not enter the run loop.
    if (!app.isTerminated()) delegate->applicationDidFinishLaunching();
    if (!app.isTerminated()) {
        auto& loop = base::RunLoop::main();
        // The source keeps run() from returning when nothing else is registered with the loop. It
        // must stay alive for the whole block, hence a named variable and not a discarded result.
        auto keepAlive = loop.addSource();  // runs until the application terminates
        loop.run();
    }
    app.setDelegate(nullptr);
    return 0;
}

void ZKCloudAppMain::installClientParts() {
    // run and applicationMain work on ui::Application::shared(), so the client's own subclass has
    // to be in place before they start.
    ui::Application::install(ZKNApplication::make());
    ZKNCompanyControllerServices::update([](ZKNCompanyControllerServices& company) {
        company.makeSignOnManager = [] {
            return std::static_pointer_cast<ZKNSingleSignOnManagerInterface>(ZKNSingleSignOnManager::make());
        };
        company.createMRUList = [] { return MRUList::createMRUList(); };
        company.saveMRUList = [](const base::Array& oldList, const std::optional<base::Dictionary>& newItem) {
            MRUList::saveMRUList(oldList, newItem);
        };
        company.makeAuthHandler = [](const std::shared_ptr<ZKPUserCompanyContext>& context, bool devEnv) {
            return std::static_pointer_cast<ZKWAuthHandlerInterface>(ZKWAuthHandler::handlerForContext(context, devEnv));
        };
        company.wipeOutZKWCurrentCacheFolder = [] { ZKWWebCachingManager::wipeOutZKWCurrentCacheFolder(); };
        company.makeFavoritesController = [] {
            return std::static_pointer_cast<base::Object>(ZKNFavoritesController::make());
        };
        company.makeWindowController = [] {
            return std::static_pointer_cast<ZKWWindowControllerInterface>(ZKWWindowController::make());
        };
        company.makePopupWindowController = [] {
            return std::static_pointer_cast<ZKNSubWindowControllerInterface>(ZKWPopupWindowController::make());
        };
        company.makePDFWindowController = [] {
            return std::static_pointer_cast<ZKNSubWindowControllerInterface>(ZKNPDFWindowController::make());
        };
        company.isUpdateInProgress = [] {
            auto updater = sys::SoftwareUpdater::sharedUpdater();
            return updater && updater->updateInProgress();
        };
        // A route without an equivalent URL comes back unchanged, so callers need no separate
        // empty case.
        company.linkEquivalentURL = [](const std::string& route) {
            auto url = ZKWCommon::linkEquivalentURL(route);
            return url ? url->absoluteString() : route;
        };
        company.perfTimeLog = [](const std::string& task, bool resetAll) { ZKWCommon::perfTimeLog(task, resetAll); };
    });
    ZKWWebViewControllerServices::update([](ZKWWebViewControllerServices& web) {
        web.makeDelegates = &ZKWWebViewControllerServices::standardDelegates;
        web.makeWebView = [] { return std::static_pointer_cast<web::WebView>(ZKNDragDropWebView::make()); };
    });
    ZKNSingleSignOnManagerServices::update([](ZKNSingleSignOnManagerServices& signOn) {
        signOn.makeLoginWindowController = [](const std::optional<std::string>& username,
                                              const std::optional<std::string>& password) {
            return std::static_pointer_cast<ZKNLoginWindowControllerInterface>(
                ZKNLoginWindowController::make(username, password));
        };
        signOn.webCacheLoginSuccessful = [] { ZKWWebCachingManager::loginSuccessful(); };
        signOn.webCacheResetCachePath = [] { ZKWWebCachingManager::resetCachePath(); };
        signOn.webCacheSetAppIsSwitchingCompany = [](bool switching) {
            ZKWWebCachingManager::setAppIsSwitchingCompany(switching);
        };
        // The delegate is looked up when the hook is called, because applicationMain makes it only
        // after this wiring. The dynamic cast yields null for a missing delegate or one of another
        // class, and the quit request is then ignored.
        signOn.tarskQuitAction = [] {
            if (auto delegate = std::dynamic_pointer_cast<ZKCloudAppDelegate>(ui::Application::shared().delegate()))
                delegate->tarskQuitAction(nullptr);
        };
    });
    ZKNLoginWindowControllerServices::update([](ZKNLoginWindowControllerServices& signup) {
        signup.makeWebSignupWindowController = [](const net::URL& url) {
            return std::static_pointer_cast<ZKNSignupWindowControllerInterface>(ZKWFTUWindowController::make(url));
        };
        signup.makeAppStoreSignupWindowController = [](const net::URL& url) {
            return std::static_pointer_cast<ZKNSignupWindowControllerInterface>(
                ZKNAppStoreSignupWindowController::make(url));
        };
        signup.getSignupProperties = [] { return ZKWFTUWindowController::getSignupProperties(); };
    });
    ActivityFeedItemV1Factory::install();
    ActivityFeedItemV2Factory::install();
    DTXFeedItemFactory::install();
    StatusItemWindowControllerInterface::setMaker([](const std::string& nibName) {
        return std::static_pointer_cast<StatusItemWindowControllerInterface>(StatusItemWindowController::make(nibName));
    });
    // The business library: the company cache's manager and the data manager, which install themselves as
    // the interfaces the company controller and the sign-on manager reach, and the stores that the cache's
    // migrations and the V3 responses write through.
    (void)ZKPDBManager::sharedInstance();
    (void)ZKPDataManager::sharedInstance();
    ZKPLastUpdateTimeStore::setShared(std::make_shared<ZKPProviderLastUpdateTimeStore>());
    // The web cache follows configuration changes from the launch on.
    ZKWWebCachingManager::initialize();
    ZKWWebCacheInterface::setShared(std::make_shared<WebCache>());
    // startSuccessorInstall is not assigned here; left empty, it means the update controller's own
    // updateToZKWClient. The hooks that take a ZKNAppUpdate work on the instance passed by the
    // caller and keep no reference to it.
    ZKCloudAppDelegateServices::update([](ZKCloudAppDelegateServices& delegateServices) {
        delegateServices.installOnQuitScheduled = [](const ZKNAppUpdate& update) {
            return update.installOnQuitScheduled();
        };
        delegateServices.clearAppUpdateState = [](ZKNAppUpdate& update) { update.clearAppUpdateState(); };
        delegateServices.wipeOutAllZKWCacheFolders = [] { ZKWWebCachingManager::wipeOutAllZKWCacheFolders(); };
        delegateServices.wipeOutZKWCurrentCacheFolder = [] { ZKWWebCachingManager::wipeOutZKWCurrentCacheFolder(); };
        delegateServices.wipeOutZKWCurrentCacheDataFolder = [] {
            ZKWWebCachingManager::wipeOutZKWCurrentCacheDataFolder();
        };
        delegateServices.makeStatusItemController = [] {
            return std::static_pointer_cast<StatusItemControllerInterface>(StatusItemController::make());
        };
        delegateServices.makePreferencesWindowController = [] {
            return std::static_pointer_cast<ZKNPreferencesWindowControllerInterface>(PreferencesWindowController::make());
        };
        delegateServices.handleOptInFlow = [] {
            return SidelookOptInAlertWindowController::sharedInstance()->handleOptInFlow();
        };
    });
}

// The copy check comes first, so that a refused copy neither runs the reset nor sets up the log
// file. The modifier keys are read once, so the decision to reset and its options rest on the same
// key state even if a key is released in between.
int ZKCloudAppMain::run(const std::vector<std::string>& arguments) {
    if (refuseSecondCopy()) return 0;
    const std::uint64_t modifiers = ui::Application::shared().modifierFlags();
    if (resetRequested(arguments, modifiers)) {
        runReset(arguments, modifiers);
        return 0;
    }
    startLogging();
    // The usage tracker comes to life with the first event it is given, as it queues and keeps events.
    (void)ZKNAnalyticsWebTracker::sharedInstance();
    ZKWCommon::perfTimeLog("ZKWPerfStartupLog, Application Started", true);
    checkVersionChange();
    return applicationMain(arguments);
}

void ZKCloudAppMain::installTerminationSignals() {
    // The handler only writes to a pipe (whichever thread takes the signal); a thread of its own reads it
    // and asks the main thread to quit.
    if (::pipe2(gSignalPipe, O_CLOEXEC) != 0) return;
    // The pipe is open before the handlers go in, so a signal arriving right after sigaction finds
    // a valid descriptor. If pipe2 failed, the function has already returned and both signals keep
    // the disposition they had.
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT}) (void)::sigaction(signal, &action, nullptr);  // without it the default ends the process
    std::thread([] {
        char byte = 0;
        for (;;) {
            // One byte stands for one signal, so SIGTERM followed by SIGINT asks for termination
            // twice. A read interrupted with EINTR is tried again; end of file or another error
            // ends the thread.
            const ssize_t n = ::read(gSignalPipe[0], &byte, 1);
            if (n == 1) {
                base::RunLoop::performOnMainThread([] { ui::Application::shared().terminate(); }, false);
            } else if (n == 0 || errno != EINTR) {
                return;
            }
        }
    }).detach();
}
