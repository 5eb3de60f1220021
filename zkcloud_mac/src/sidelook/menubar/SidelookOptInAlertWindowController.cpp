#include "sidelook/menubar/SidelookOptInAlertWindowController.h"

#include <mutex>
#include <optional>
#include <utility>

#include "base/SequenceChecker.h"
#include "base/UserDefaults.h"
#include "base/Value.h"
#include "config/ZKPAppConfig.h"
#include "sidelook/SidelookCompanion.h"
#include "sidelook/SidelookText.h"
#include "sidelook/activity/ZKNNotificationsController.h"
#include "sidelook/menubar/StatusItemController.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"

namespace {

base::Mutex gSharedLock;
std::shared_ptr<SidelookOptInAlertWindowController> gShared;

constexpr double kWidth = 440, kHeight = 170;
constexpr std::string_view kQuitAction = "tarskQuitAction:";

base::UserDefaults& defaults() { return base::UserDefaults::standard(); }

using sidelook::localized;

bool frontCompanyIsSignedIn() {
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    return front && front->isLoggedIn();
}

}  // namespace

std::shared_ptr<SidelookOptInAlertWindowController> SidelookOptInAlertWindowController::sharedInstance() {
    std::lock_guard lock(gSharedLock);
    if (!gShared) gShared = std::make_shared<SidelookOptInAlertWindowController>();
    return gShared;
}

void SidelookOptInAlertWindowController::cleanup() {
    std::shared_ptr<SidelookOptInAlertWindowController> dropped;
    {
        std::lock_guard lock(gSharedLock);
        dropped = std::move(gShared);
    }
    if (dropped) dropped->close();
}

SidelookOptInAlertWindowController::SidelookOptInAlertWindowController()
    : ui::WindowController(std::string(kWindowNibName)) {
    registerActions();
}

SidelookOptInAlertWindowController::SidelookOptInAlertWindowController(std::shared_ptr<ui::Window> window)
    : ui::WindowController(std::move(window)) {
    registerActions();
}

SidelookOptInAlertWindowController::~SidelookOptInAlertWindowController() = default;

void SidelookOptInAlertWindowController::registerActions() {
    ZK_DCHECK_MAIN_THREAD();
    setActionHandler("yesClicked:", [this](ui::UserInterfaceItem* sender) { yesClicked(sender); });
    setActionHandler("noClicked:", [this](ui::UserInterfaceItem* sender) { noClicked(sender); });
    setActionHandler("showMeClicked:", [this](ui::UserInterfaceItem* sender) { showMeClicked(sender); });
}

void SidelookOptInAlertWindowController::loadWindow() {
    ZK_DCHECK_MAIN_THREAD();
    auto window = ui::Window::make({}, {0, 0, kWidth, kHeight}, ui::kWindowStyleTitled);
    auto content = ui::View::make({0, 0, kWidth, kHeight});
    messageTextField_ = ui::TextField::label({}, {20, 118, kWidth - 40, 36});
    messageTextField_->setFont(ui::Font::boldSystem(13));
    informativeTextField_ = ui::TextField::label({}, {20, 60, kWidth - 40, 52});
    informativeTextField_->setFont(ui::Font::system(11));
    showMeButton_ = ui::Button::make({}, {20, 14, 96, 28});
    noButton_ = ui::Button::make({}, {kWidth - 216, 14, 96, 28});
    yesButton_ = ui::Button::make({}, {kWidth - 116, 14, 96, 28});
    yesButton_->setKeyEquivalent("\r");
    const auto target = std::static_pointer_cast<ui::ActionTarget>(weak_from_this().lock());
    for (const auto& [button, action] : {std::pair{yesButton_, "yesClicked:"}, std::pair{noButton_, "noClicked:"},
                                         std::pair{showMeButton_, "showMeClicked:"}}) {
        button->setTarget(target);
        button->setAction(action);
    }
    for (const std::shared_ptr<ui::View>& view : {std::static_pointer_cast<ui::View>(messageTextField_),
                                                  std::static_pointer_cast<ui::View>(informativeTextField_),
                                                  std::static_pointer_cast<ui::View>(showMeButton_),
                                                  std::static_pointer_cast<ui::View>(noButton_),
                                                  std::static_pointer_cast<ui::View>(yesButton_)})
        content->addSubview(view);
    window->setContentView(content);
    window->center();
    setWindow(window);
}

void SidelookOptInAlertWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    if (yesButton_) yesButton_->setTitle(localized("SIDELOOK_OPTIN_ALERT_YES", "Sure!"));
    if (noButton_) noButton_->setTitle(localized("SIDELOOK_OPTIN_ALERT_NO", "Not Now"));
    if (showMeButton_) showMeButton_->setTitle(localized("SIDELOOK_OPTIN_ALERT_SHOW_ME", "Show Me"));
}

void SidelookOptInAlertWindowController::createWindow() {
    ZK_DCHECK_MAIN_THREAD();
    if (auto w = window()) w->setAnimationBehavior(ui::WindowAnimationBehavior::AlertPanel);
}

bool SidelookOptInAlertWindowController::handleOptInFlow() {
    ZK_DCHECK_MAIN_THREAD();
    if (defaults().integerForKey(kSidelookAppStateKey) <= 0 || !defaults().boolForKey(kShowSidelookInMenuBar) ||
        !frontCompanyIsSignedIn())
        return false;
    std::string message, informative;
    bool showMe = false;
    switch (defaults().integerForKey(kSidelookOptInStateKey)) {
        case kOptInStateAskFirst:
            message = localized("SIDELOOK_OPTIN_ALERT_MESSAGE", "Keep Sidelook running?");
            informative = localized("SIDELOOK_OPTIN_ALERT_TEXT",
                                    "Sidelook stays in the background and lets you know when you have new bank "
                                    "transactions, and other tasks that help you run your business.");
            showMe = true;
            break;
        case kOptInStateAskSecond:
            message = localized("SIDELOOK_OPTIN_ALERT_MESSAGE2",
                                "Now that Sidelook is helping you get tasks done, would you like to keep it running "
                                "in the background?");
            informative = localized("SIDELOOK_OPTIN_ALERT_TEXT2", "You can always change this later in your Zelkara preferences.");
            break;
        default:
            return false;
    }
    createWindow();
    auto w = window();
    if (!w) return false;
    if (messageTextField_) messageTextField_->setStringValue(message);
    if (informativeTextField_) informativeTextField_->setStringValue(informative);
    if (showMeButton_) showMeButton_->setHidden(!showMe);
    if (w->isVisible()) w->makeKeyAndOrderFront();
    else showWindow();
    return true;
}

void SidelookOptInAlertWindowController::yesClicked(ui::UserInterfaceItem* sender) {
    ZK_DCHECK_MAIN_THREAD();
    sidelookOptInStateChanged(kOptInStateKeepRunning);
    track("YES", true);
    close();
    defaults().setBool(true, kKeepSidelookRunning);
    runQuitAction(sender);
}

void SidelookOptInAlertWindowController::noClicked(ui::UserInterfaceItem* sender) {
    ZK_DCHECK_MAIN_THREAD();
    const std::int64_t state = defaults().integerForKey(kSidelookOptInStateKey);
    if (state == kOptInStateAskFirst) sidelookOptInStateChanged(kOptInStateFirstDeclined);
    else if (state == kOptInStateAskSecond) sidelookOptInStateChanged(kOptInStateSecondDeclined);
    track("NO", false);
    close();
    runQuitAction(sender);
}

void SidelookOptInAlertWindowController::showMeClicked(ui::UserInterfaceItem*) {
    ZK_DCHECK_MAIN_THREAD();
    track("SHOWME", false);
    if (auto companion = StatusItemController::sharedMenuBarController())
        companion->statusItemPressed(std::static_pointer_cast<void>(weak_from_this().lock()));
}

void SidelookOptInAlertWindowController::track(const std::string& buttonIdentifier, bool enable) {
    ZK_DCHECK_MAIN_THREAD();
    auto tracker = ZKNAnalyticsWebTrackerInterface::shared();
    if (!tracker) return;
    if (buttonIdentifier == "SHOWME") {
        tracker->trackEvent(std::string(kTrackingCategory), "OptInAlertShowMe",
                            base::Dictionary{{"buttonClicked", buttonIdentifier}});
        return;
    }
    if (!enable) tracker->setAppIsTerminating(true);
    auto feed = sidelook::feedController();
    const std::uint64_t count = feed ? feed->notificationsArray().size() : 0;
    tracker->trackEvent(std::string(kTrackingCategory), "SidelookKeepRunning",
                        base::Dictionary{
                            {"UserProp", enable ? "enabled" : "disabled"},
                            {"BPProp", "SidelookKeepRunning"},
                            {"feature", "popup"},
                            {"buttonClicked", buttonIdentifier},
                            {"SidelookState", defaults().integerForKey(kSidelookAppStateKey)},
                            {"SidelookNotificationCount", count},
                        });
}

void SidelookOptInAlertWindowController::sidelookOptInStateChanged(std::int64_t state) {
    ZK_DCHECK_MAIN_THREAD();
    defaults().setInteger(state, kSidelookOptInStateKey);
}

void SidelookOptInAlertWindowController::runQuitAction(ui::UserInterfaceItem* sender) {
    auto delegate = ui::Application::shared().delegate();
    if (delegate && delegate->respondsToAction(kQuitAction)) delegate->performAction(kQuitAction, sender);
}
