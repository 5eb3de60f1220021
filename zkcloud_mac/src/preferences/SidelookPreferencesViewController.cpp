/*
 * Shows three check boxes backed by user defaults and keeps their settings consistent with each
 * other and with the sign-in state. A click first stores the box's value, then runs an action that
 * calls updateUI(), which may override what was just stored, and finally sends an analytics event.
 * Observers on the bound keys copy stored values back into the boxes, so the defaults are the
 * single source of truth. Login, logout, a change of the stay-signed-in setting and the pane's
 * reappearance also lead to updateUI().
 */
#include "preferences/SidelookPreferencesViewController.h"

#include "base/DispatchQueue.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "config/ZKPAppConfig.h"
#include "login/ZKNSignOnNotifications.h"
#include "login/ZKNSingleSignOnManager.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "ui/Button.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "utilities/String+Helpers.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"

namespace {

constexpr std::string_view kShowSidelookInMenuBarKey = ConfigurationPreferencesController::kShowSidelookInMenuBarKey;

base::UserDefaults& defaults() { return base::UserDefaults::standard(); }

// A null sender, or one that is not a button, counts as off.
bool isOn(ui::UserInterfaceItem* sender) {
    auto* checkBox = dynamic_cast<ui::Button*>(sender);
    return checkBox && checkBox->state() == ui::ControlState::On;
}

}  // namespace

// Registration is a separate step after construction. Use make(), since a pane built directly
// would have no handlers for its check boxes.
std::shared_ptr<SidelookPreferencesViewController> SidelookPreferencesViewController::make() {
    auto pane = std::make_shared<SidelookPreferencesViewController>();
    pane->registerActions();
    return pane;
}

SidelookPreferencesViewController::SidelookPreferencesViewController()
    : ZKNViewController(std::string("SidelookPreferencesView"), nullptr) {}

SidelookPreferencesViewController::~SidelookPreferencesViewController() {
    // The observations go first, so no defaults change or notification is delivered to a pane
    // whose members are being destroyed.
    staySignedInObservation_.reset();
    bindings_.clear();
    observations_.clear();
}

void SidelookPreferencesViewController::registerActions() {
    ZK_DCHECK_MAIN_THREAD();
    // In all three handlers the new value is stored before the action runs. The action calls
    // updateUI(), which reads the defaults and not the boxes, so in the other order it would work
    // with the previous value. The raw this adds no ownership, so the handlers do not keep the
    // pane alive.
    setActionHandler("showSidelookInMenuBarAction:", [this](ui::UserInterfaceItem* sender) {
        writeBoundValue(sender);
        showSidelookInMenuBarAction(sender);
    });
    setActionHandler("keepSidelookRunningAction:", [this](ui::UserInterfaceItem* sender) {
        writeBoundValue(sender);
        keepSidelookRunningAction(sender);
    });
    setActionHandler("startSidelookOnOSXLoginAction:", [this](ui::UserInterfaceItem* sender) {
        writeBoundValue(sender);
        startSidelookOnOSXLoginAction(sender);
    });
}

void SidelookPreferencesViewController::onMainThread(void (SidelookPreferencesViewController::*handler)()) {
    ZK_DCHECK_MAIN_THREAD();
    std::weak_ptr<SidelookPreferencesViewController> weak = weak_from_this();
    // The pane is captured weakly, so a call that runs after the pane has gone does nothing.
    auto run = [weak, handler] {
        if (auto me = weak.lock()) ((*me).*handler)();
    };
    if (base::Thread::isMainThread()) run();
    else base::DispatchQueue::main()->async(run);  // the pane's views are the main thread's
}

void SidelookPreferencesViewController::loadView() {
    ZK_DCHECK_MAIN_THREAD();
    auto view = ui::View::make({0, 0, 600, 400});
    auto show = ui::Button::checkbox(localized("PREFERENCES_GENERAL.SHOW_SIDELOOK.LABEL", "Show Sidelook in the menu bar"),
                                     {40, 320, 520, 22});
    auto keep = ui::Button::checkbox(
        localized("PREFERENCES_GENERAL.RUN_SL_AFTER_QUIT.LABEL", "Keep Sidelook running in the background"), {60, 290, 500, 22});
    auto start = ui::Button::checkbox(
        localized("PREFERENCES_GENERAL.OPEN_ON_OSXLOGIN.LABEL", "Start Sidelook when I log in to my computer"), {60, 260, 500, 22});
    auto info = ui::TextField::label(
        localized("PREFERENCES_GENERAL.STAY_SIGNED_IN_BOX.LABEL",
                  "To edit these preferences, sign out and check Stay Signed In on the login screen."),
        {40, 210, 520, 36});
    auto target = std::static_pointer_cast<ui::ViewController>(shared_from_this());
    // Each action string must match a name given to setActionHandler() in registerActions(),
    // including the final colon.
    for (const auto& [checkBox, action] : {std::pair{show, "showSidelookInMenuBarAction:"},
                                           std::pair{keep, "keepSidelookRunningAction:"},
                                           std::pair{start, "startSidelookOnOSXLoginAction:"}}) {
        checkBox->setTarget(target);
        checkBox->setAction(action);
        view->addSubview(checkBox);
    }
    view->addSubview(info);
    showSidelookInMenuBarCheckBox_ = show;
    keepSidelookRunningCheckBox_ = keep;
    startSidelookOnOSXLoginCheckBox_ = start;
    infoTextField_ = info;
    setView(view);

    // Binding also loads the stored values, so the boxes are right before updateUI() applies its
    // rules and may change some of them.
    bind(show, kShowSidelookInMenuBarKey);
    bind(keep, kSidelookRunInBackgroundKey);
    bind(start, kOpenSidelookOnOSXLoginKey);
    std::weak_ptr<SidelookPreferencesViewController> weak = weak_from_this();
    // Both notifications matter because updateUI() enables two of the boxes according to whether
    // the company is logged in.
    for (auto name : {kZKPN_LOGIN_SUCCESSFUL, kZKPN_LOGOUT_SUCCESSFUL})
        observations_.push_back(base::NotificationCenter::defaultCenter().addObserver(name, nullptr, [weak](const base::Notification&) {
            if (auto me = weak.lock()) me->onMainThread(&SidelookPreferencesViewController::updateUI);
        }));
    updateUI();
    // This key has no check box here, but it decides whether the other settings may stay on.
    // updateUI() only reads it, so the observer cannot set itself off again.
    staySignedInObservation_ = defaults().observe(std::string(kStaySignedInKey), [weak](const std::string&, const base::Value&) {
        if (auto me = weak.lock()) me->onMainThread(&SidelookPreferencesViewController::updateUI);
    });
}

// ---- Bindings

void SidelookPreferencesViewController::bind(const std::shared_ptr<ui::Button>& checkBox, std::string_view key) {
    ZK_DCHECK_MAIN_THREAD();
    std::weak_ptr<SidelookPreferencesViewController> weak = weak_from_this();
    Binding binding{checkBox, std::string(key), nullptr};
    // The observer only refreshes the boxes and never calls updateUI(). Since updateUI() writes
    // two of the bound keys, calling it from here could make it re-enter itself.
    binding.observation = defaults().observe(std::string(key), [weak](const std::string&, const base::Value&) {
        if (auto me = weak.lock()) me->onMainThread(&SidelookPreferencesViewController::refreshCheckBoxes);
    });
    bindings_.push_back(std::move(binding));
    refreshCheckBoxes();
}

// Reloads every bound box, whichever key changed. It only reads the defaults, and boxes that no
// longer exist are skipped.
void SidelookPreferencesViewController::refreshCheckBoxes() {
    ZK_DCHECK_MAIN_THREAD();
    for (const auto& binding : bindings_)
        if (auto checkBox = binding.checkBox.lock())
            checkBox->setState(defaults().boolForKey(binding.key) ? ui::ControlState::On : ui::ControlState::Off);
}

// Finds the binding by the address of the clicked box. A sender that is not bound stores nothing.
void SidelookPreferencesViewController::writeBoundValue(ui::UserInterfaceItem* sender) {
    ZK_DCHECK_MAIN_THREAD();
    for (const auto& binding : bindings_)
        if (auto checkBox = binding.checkBox.lock(); checkBox && checkBox.get() == sender)
            defaults().setBool(checkBox->state() == ui::ControlState::On, binding.key);
}

// ---- Consistency

void SidelookPreferencesViewController::updateUI() {
    ZK_DCHECK_MAIN_THREAD();
    // All four values are read before anything is written, so the decisions below rest on one
    // consistent snapshot.
    const bool show = defaults().boolForKey(kShowSidelookInMenuBarKey);
    const bool keep = defaults().boolForKey(kSidelookRunInBackgroundKey);
    const bool start = defaults().boolForKey(kOpenSidelookOnOSXLoginKey);
    const bool stay = defaults().boolForKey(kStaySignedInKey);
    // Background running and start at login both require the menu bar item and staying signed in;
    // start at login also requires background running. With show, stay and start on but keep off,
    // start is stored as false. With show on and stay off, both keep and start become false
    // whatever they were.
    if (show && stay) {
        setStartSidelookOnOSXLogin(keep ? start : false);
    } else {
        defaults().setBool(false, kSidelookRunInBackgroundKey);
        setStartSidelookOnOSXLogin(false);
    }
    // The hint appears only when staying signed in is the missing condition: show on and stay off.
    // With show off it is hidden, since signing in differently would not help.
    if (auto info = infoTextField()) info->setHidden(!(show && !stay));
    auto company = companyController();
    // Having no company counts as signed out, which disables both dependent boxes. The menu bar
    // box is not touched and stays usable.
    const bool signedIn = company && company->isLoggedIn();
    if (auto checkBox = keepSidelookRunningCheckBox()) checkBox->setEnabled(signedIn);
    if (auto checkBox = startSidelookOnOSXLoginCheckBox()) checkBox->setEnabled(signedIn);
}

// Keeps two records in step: the stored preference and the actual login item. The preference is
// written each time, but the login item is changed only when its present state differs, so
// repeated updateUI() calls do not register it again.
void SidelookPreferencesViewController::setStartSidelookOnOSXLogin(bool start) {
    ZK_DCHECK_MAIN_THREAD();
    defaults().setBool(start, kOpenSidelookOnOSXLoginKey);
    if (ConfigurationPreferencesController::opensOnOSXLogin() != start) ConfigurationPreferencesController::setOpensOnOSXLogin(start);
}

// The preferences window calls this when the Sidelook tab is selected and when the window is
// opened with that tab already showing.
void SidelookPreferencesViewController::viewWillAppear() { updateUI(); }

// ---- Actions

void SidelookPreferencesViewController::runAction(ui::UserInterfaceItem* sender, const char* action) {
    ZK_DCHECK_MAIN_THREAD();
    // Read before updateUI(), which can reset the setting and so untick the box. If start is
    // ticked while keep is off, updateUI() stores false again, but the event still reports
    // "enabled", which is what the user chose.
    const bool on = isOn(sender);
    updateUI();
    base::Dictionary segments{{"UserProp", base::Value(on ? "enabled" : "disabled")},
                              {"BPProp", base::Value(action)},
                              {"feature", base::Value("preferences")}};
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent("Preferences", action, segments);
}

void SidelookPreferencesViewController::showSidelookInMenuBarAction(ui::UserInterfaceItem* sender) {
    ZK_DCHECK_MAIN_THREAD();
    runAction(sender, "SidelookShowInMenuBar");
}

void SidelookPreferencesViewController::keepSidelookRunningAction(ui::UserInterfaceItem* sender) {
    ZK_DCHECK_MAIN_THREAD();
    // Only switching the box on records this choice. Switching it off leaves the opt-in state as
    // it was. The value is stored before runAction(), whatever updateUI() then does to the setting
    // itself.
    if (isOn(sender)) defaults().setInteger(kOptInStateKeepRunningChosen, kSidelookOptInStateKey);
    runAction(sender, "SidelookKeepRunning");
}

void SidelookPreferencesViewController::startSidelookOnOSXLoginAction(ui::UserInterfaceItem* sender) {
    ZK_DCHECK_MAIN_THREAD();
    // The login item needs no handling here: runAction() calls updateUI(), which passes the value
    // stored by the click to setStartSidelookOnOSXLogin().
    runAction(sender, "SidelookOnLogin");
}
