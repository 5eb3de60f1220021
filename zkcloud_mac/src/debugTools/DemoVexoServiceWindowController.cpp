#include "debugTools/DemoVexoServiceWindowController.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "app/ZKPUserCompanyContext.h"
#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/Format.h"
#include "base/Locale.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/TimeZone.h"
#include "base/Timer.h"
#include "base/UserDefaults.h"
#include "debugTools/VexoServiceExplorerWindowController.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "sidelook/activity/RefreshService.h"
#include "sidelook/activity/ZKNNotificationsController.h"
#include "sidelook/menubar/StatusItemController.h"
#include "sidelook/window/contents/MainContainerViewController.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/DatePicker.h"
#include "ui/Matrix.h"
#include "ui/PopUpButton.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "uiNavigation/StatusItemControllerInterface.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "utilities/ZKPLogger.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"
#include "zkw/activityFeed/v2/ActivityFeedV2Service.h"
#include "zkw/services/VexoActivityFeedService.h"

namespace {

constexpr std::int64_t kSignedIn = 1;
constexpr std::string_view kReturnKey = "\r";

// Weekday check boxes: title and weekday number (1 Sunday ... 7 Saturday).
constexpr std::pair<const char*, std::int64_t> kWeekdays[] = {{"Mon", 2}, {"Tue", 3}, {"Wed", 4}, {"Thu", 5}, {"Fri", 6}};

std::optional<base::Date> companyDate(const std::shared_ptr<ZKPUserCompanyContext>& context, std::string_view key) {
    return context ? context->readUserCompanyData(key).asDate() : std::nullopt;
}

std::shared_ptr<base::Value> number(base::Value value) { return std::make_shared<base::Value>(std::move(value)); }

}  // namespace

DemoVexoServiceWindowController::DemoVexoServiceWindowController() : ui::WindowController(std::string(kWindowNibName)) {}

DemoVexoServiceWindowController::~DemoVexoServiceWindowController() {
    observers_.clear();
    if (windowUpdateTimer_) windowUpdateTimer_->invalidate();
}

std::shared_ptr<DemoVexoServiceWindowController> DemoVexoServiceWindowController::make() {
    return std::make_shared<DemoVexoServiceWindowController>();
}

std::shared_ptr<DemoVexoServiceWindowController> DemoVexoServiceWindowController::self() {
    return std::static_pointer_cast<DemoVexoServiceWindowController>(shared_from_this());
}

std::shared_ptr<VexoServiceDelegate> DemoVexoServiceWindowController::serviceDelegate() {
    return std::static_pointer_cast<VexoServiceDelegate>(self());
}

// --- window

void DemoVexoServiceWindowController::loadWindow() {
    auto window = ui::Window::make("Companion Tester", {0, 0, 900, 640},
                                   ui::kWindowStyleTitled | ui::kWindowStyleClosable | ui::kWindowStyleResizable);
    auto content = ui::View::make({0, 0, 900, 640});
    window->setContentView(content);
    std::vector<std::shared_ptr<ui::View>> views;
    auto button = [&](std::string title, std::string action, ui::Rect frame, ui::ButtonType type = ui::ButtonType::MomentaryPushIn) {
        auto made = ui::Button::make(std::move(title), frame, type);
        made->setAction(std::move(action));
        views.push_back(made);
        return made;
    };
    auto picker = [&](std::string action, ui::Rect frame) {
        auto made = std::make_shared<ui::DatePicker>(frame);
        made->setAction(std::move(action));
        views.push_back(made);
        return made;
    };
    auto label = [&](std::string text, ui::Rect frame) {
        auto made = ui::TextField::label(std::move(text), frame);
        views.push_back(made);
        return made;
    };
    companyNameField_ = label("", {20, 610, 860, 18});

    // The date rows: label, picker, set to now, clear.
    label("First launch:", {20, 575, 120, 18});
    firstLaunchDatePicker_ = picker("firstLaunchDateChanged:", {140, 572, 180, 24});
    firstLaunchDateSetToNowButton_ = button("Now", "firstLaunchDateSetToNow:", {330, 572, 70, 24});
    firstLaunchDateClearButton_ = button("Clear", "firstLaunchDateClear:", {405, 572, 70, 24});
    firstLaunchDateShowOlderActivityButton_ = button("Show older activity", "firstLaunchDateShowOlderActivity:", {490, 572, 180, 24},
                                                     ui::ButtonType::Switch);
    showAllActivityButton_ = button("Show all activity", "setAllActivity:", {680, 572, 180, 24}, ui::ButtonType::Switch);
    label("Feed updated:", {20, 540, 120, 18});
    feedLastUpdatedDatePicker_ = picker("feedLastUpdatedDateChanged:", {140, 537, 180, 24});
    feedLastUpdatedDateSetToNowButton_ = button("Now", "feedLastUpdatedDateSetToNow:", {330, 537, 70, 24});
    feedLastUpdatedDateClearButton_ = button("Clear", "feedLastUpdatedDateClear:", {405, 537, 70, 24});
    label("Banking updated:", {20, 505, 120, 18});
    bankingLastUpdatedDatePicker_ = picker("bankingLastUpdatedDateChanged:", {140, 502, 180, 24});
    bankingLastUpdatedDateSetToNowButton_ = button("Now", "bankingLastUpdatedDateSetToNow:", {330, 502, 70, 24});
    bankingLastUpdatedDateClearButton_ = button("Clear", "bankingLastUpdatedDateClear:", {405, 502, 70, 24});
    label("Next refresh:", {20, 470, 120, 18});
    nextRefreshDatePicker_ = picker("nextRefreshDateChanged:", {140, 467, 180, 24});
    nextRefreshDateSetTimerButton_ = button("Set", "nextRefreshDateSetTimer:", {330, 467, 70, 24});
    nextRefreshDateFireTimerButton_ = button("Fire", "nextRefreshDateFireTimer:", {405, 467, 70, 24});

    label("Bank feed on:", {490, 540, 100, 18});
    for (std::size_t i = 0; i < std::size(kWeekdays); ++i) {
        auto box = button(kWeekdays[i].first, "dtxDayChanged:", {590 + 58.0 * static_cast<double>(i), 537, 56, 24}, ui::ButtonType::Switch);
        box->setTag(kWeekdays[i].second);
        dtxCheckboxes_.push_back(box);
    }
    label("Companion state:", {490, 505, 120, 18});
    sidelookAppStateMatrix_ = ui::Matrix::radio({{"0 None"}, {"1 Introduced"}, {"2 Used"}}, {610, 440, 140, 84});
    sidelookAppStateMatrix_->setAction("setSidelookAppState:");
    views.push_back(sidelookAppStateMatrix_);
    introStateButton_ = button("Show intro", "setIntroState:", {760, 502, 120, 24}, ui::ButtonType::Switch);

    feedRefreshButton_ = button("Refresh Feed", "feedRefresh:", {20, 425, 140, 26});
    feedClearAndRefreshButton_ = button("Clear and Refresh", "feedClearAndRefresh:", {170, 425, 150, 26});
    feedResetButton_ = button("Reset Feed", "feedReset:", {330, 425, 140, 26});
    restoreFTUStateButton_ = button("Restore First Use", "restoreFTUState:", {20, 390, 170, 26});

    // The call panel.
    requestURLLabel_ = label("Request:", {20, 355, 80, 18});
    requestURLPopUpButton_ = ui::PopUpButton::make({100, 350, 660, 26});
    views.push_back(requestURLPopUpButton_);
    callButton_ = button("Call", "tryServiceAction:", {770, 350, 110, 26});
    responseLabel_ = label("", {20, 320, 860, 18});
    responseTextView_ = ui::TextView::make({0, 0, 860, 290});
    responseTextView_->setEditable(false);
    auto scroll = ui::ScrollView::make({20, 20, 860, 290});
    scroll->setDocumentView(responseTextView_);
    views.push_back(scroll);
    for (const auto& view : views) content->addSubview(view);
    setWindow(window);
}

void DemoVexoServiceWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    services_ = {std::make_shared<ZKWMacActivityFeedService>(), std::make_shared<VexoActivityFeedService>(),
                 std::make_shared<ActivityFeedV2Service>()};
    initRequestPopUp();
    responseLabel_->setStringValue(std::string(kWaitingText));
    setupResponseTextView();
    if (auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController()) {
        auto context = front->userCompanyContext();
        if (context && context->loginStatus() == kSignedIn) userCompanyContext_ = context;
    }
    nextRefreshDateSetTimerButton_->setEnabled(false);
    registerActions();
    initControls();
    std::weak_ptr<DemoVexoServiceWindowController> weak = self();
    windowUpdateTimer_ = base::Timer::scheduled(kWindowUpdateInterval, true, [weak](base::Timer&) {
        if (auto tester = weak.lock()) tester->initControls();
    });
    observeNotifications();
}

void DemoVexoServiceWindowController::registerActions() {
    using Self = DemoVexoServiceWindowController;
    const std::pair<const char*, void (Self::*)()> actions[] = {
        {"tryServiceAction:", &Self::tryServiceAction},
        {"setAllActivity:", &Self::setAllActivity},
        {"firstLaunchDateShowOlderActivity:", &Self::firstLaunchDateShowOlderActivity},
        {"firstLaunchDateChanged:", &Self::firstLaunchDateChanged},
        {"firstLaunchDateSetToNow:", &Self::firstLaunchDateSetToNow},
        {"firstLaunchDateClear:", &Self::firstLaunchDateClear},
        {"feedLastUpdatedDateChanged:", &Self::feedLastUpdatedDateChanged},
        {"feedLastUpdatedDateSetToNow:", &Self::feedLastUpdatedDateSetToNow},
        {"feedLastUpdatedDateClear:", &Self::feedLastUpdatedDateClear},
        {"bankingLastUpdatedDateChanged:", &Self::bankingLastUpdatedDateChanged},
        {"bankingLastUpdatedDateSetToNow:", &Self::bankingLastUpdatedDateSetToNow},
        {"bankingLastUpdatedDateClear:", &Self::bankingLastUpdatedDateClear},
        {"nextRefreshDateChanged:", &Self::nextRefreshDateChanged},
        {"nextRefreshDateSetTimer:", &Self::nextRefreshDateSetTimer},
        {"nextRefreshDateFireTimer:", &Self::nextRefreshDateFireTimer},
        {"feedRefresh:", &Self::feedRefresh},
        {"feedClearAndRefresh:", &Self::feedClearAndRefresh},
        {"feedReset:", &Self::feedReset},
        {"setSidelookAppState:", &Self::setSidelookAppState},
        {"setIntroState:", &Self::setIntroState},
        {"restoreFTUState:", &Self::restoreFTUState},
    };
    for (const auto& [action, handler] : actions) setActionHandler(action, [this, handler](ui::UserInterfaceItem*) { (this->*handler)(); });
    setActionHandler("dtxDayChanged:", [this](ui::UserInterfaceItem* sender) {
        if (auto* box = dynamic_cast<ui::Button*>(sender)) dtxDayChanged(*box);
    });
    const auto target = std::static_pointer_cast<ui::ActionTarget>(std::static_pointer_cast<ui::WindowController>(self()));
    for (const auto& view : window()->contentView()->subviews())
        if (auto control = std::dynamic_pointer_cast<ui::Control>(view); control && !control->action().empty()) control->setTarget(target);
}

void DemoVexoServiceWindowController::observeNotifications() {
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<DemoVexoServiceWindowController> weak = self();
    auto on = [&](std::string_view name, std::function<void(DemoVexoServiceWindowController&, const base::Notification&)> handler) {
        observers_.push_back(center.addObserver(name, nullptr, [weak, handler = std::move(handler)](const base::Notification& n) {
            if (auto tester = weak.lock()) handler(*tester, n);
        }));
    };
    on(SidelookAppStateChangedNotification, [](auto& tester, const auto& n) { tester.sidelookAppStateChanged(n); });
    on(SidelookIntroStateDismissedNotification, [](auto& tester, const auto& n) { tester.introStateDismissed(n); });
    on(SidelookLoggedInNotification, [](auto& tester, const base::Notification& n) {
        tester.sidelookLoginSuccessful(std::dynamic_pointer_cast<ZKPUserCompanyContext>(n.senderObject()));
    });
    for (auto name : {SidelookLoggedOutNotification, ZKPN_COMPANY_WILL_SWITCH})
        on(name, [](auto& tester, const auto&) { tester.sidelookLogoutSuccessful(); });
}

void DemoVexoServiceWindowController::showWindow() {
    (void)window();
    initFirstLaunchDate();
    ui::WindowController::showWindow();
}

// --- reading the state

bool DemoVexoServiceWindowController::isSignedIn() const { return userCompanyContext_ && userCompanyContext_->loginStatus() == kSignedIn; }

std::shared_ptr<ZKNNotificationsController> DemoVexoServiceWindowController::feedController() {
    auto companion = StatusItemControllerInterface::sharedMenuBarController();
    return companion ? companion->notificationsController() : nullptr;
}

std::shared_ptr<RefreshService> DemoVexoServiceWindowController::refreshService() {
    auto feed = feedController();
    return feed ? feed->refreshService() : nullptr;
}

void DemoVexoServiceWindowController::initControls() {
    ZK_DCHECK_MAIN_THREAD();
    initCompanyName();
    initShowAll();
    initShowOlder();
    initDtxDayOfWeek();
    initFirstLaunchDate();
    initFeedLastUpdatedDate();
    initBankingLastUpdatedDate();
    initNextRefreshDate();
    initStatusItemState();
    initIntroStateCheckbox();
    initOtherControls();
    updateWindowDefaultButton();
}

void DemoVexoServiceWindowController::initCompanyName() {
    companyNameField_->setStringValue(VexoServiceExplorerWindowController::companyLine(userCompanyContext_));
}

void DemoVexoServiceWindowController::initShowAll() {
    showAllActivityButton_->setState(ConfigurationPreferencesController::showAllActivityItems() ? ui::ControlState::On : ui::ControlState::Off);
}

void DemoVexoServiceWindowController::initShowOlder() {
    firstLaunchDateShowOlderActivityButton_->setState(ConfigurationPreferencesController::showOlderActivityItems() ? ui::ControlState::On
                                                                                                                 : ui::ControlState::Off);
}

void DemoVexoServiceWindowController::initDtxDayOfWeek() {
    auto& defaults = base::UserDefaults::standard();
    auto days = defaults.arrayForKey(kDaysOfWeekToCheckForDTX);
    if (!days) {
        days = base::Array{base::Value(std::int64_t(2)), base::Value(std::int64_t(5))};
        defaults.setObject(base::Value(*days), kDaysOfWeekToCheckForDTX);
    }
    for (const auto& box : dtxCheckboxes_) {
        const bool on = std::any_of(days->begin(), days->end(), [&](const base::Value& day) { return day.integerValue() == box->tag(); });
        box->setState(on ? ui::ControlState::On : ui::ControlState::Off);
    }
}

void DemoVexoServiceWindowController::initDateRow(std::string_view key, ui::DatePicker& picker, ui::Button& setToNow, ui::Button& clear) {
    if (auto date = isSignedIn() ? companyDate(userCompanyContext_, key) : std::nullopt) setDatePickerToDate(picker, date);
    else clearDatePicker(picker);
    setRowEnabled(isSignedIn(), picker, setToNow, clear);
}

void DemoVexoServiceWindowController::setRowEnabled(bool enabled, ui::DatePicker& picker, ui::Button& setToNow, ui::Button& clear) {
    picker.setEnabled(enabled);
    setToNow.setEnabled(enabled);
    clear.setEnabled(enabled);
}

void DemoVexoServiceWindowController::initFirstLaunchDate() {
    initDateRow(FIRST_TIME_LAUNCH_DATE, *firstLaunchDatePicker_, *firstLaunchDateSetToNowButton_, *firstLaunchDateClearButton_);
}

void DemoVexoServiceWindowController::initFeedLastUpdatedDate() {
    initDateRow(FEED_LAST_UPDATED_DATE, *feedLastUpdatedDatePicker_, *feedLastUpdatedDateSetToNowButton_, *feedLastUpdatedDateClearButton_);
}

void DemoVexoServiceWindowController::initBankingLastUpdatedDate() {
    initDateRow(LATEST_BANKING_ACTIVITY_DATE, *bankingLastUpdatedDatePicker_, *bankingLastUpdatedDateSetToNowButton_,
                *bankingLastUpdatedDateClearButton_);
}

void DemoVexoServiceWindowController::initNextRefreshDate() {
    auto refresh = refreshService();
    if (refresh && refresh->isServiceActive()) {
        nextRefreshDateFireTimerButton_->setEnabled(true);
        nextRefreshDatePicker_->setEnabled(true);
        // An edit is pending while the set button is enabled.
        if (!nextRefreshDateSetTimerButton_->isEnabled()) setDatePickerToDate(*nextRefreshDatePicker_, refresh->nextRefreshDate());
        return;
    }
    nextRefreshDateFireTimerButton_->setEnabled(false);
    nextRefreshDatePicker_->setEnabled(false);
    clearDatePicker(*nextRefreshDatePicker_);
    nextRefreshDateSetTimerButton_->setEnabled(false);
}

void DemoVexoServiceWindowController::initStatusItemState() {
    const auto state = base::UserDefaults::standard().integerForKey(kSidelookAppStateKey);
    if (state >= 0 && state <= 2) sidelookAppStateMatrix_->selectCellAtRowColumn(state, 0);
}

void DemoVexoServiceWindowController::initIntroStateCheckbox() {
    if (!isSignedIn()) {
        introStateButton_->setEnabled(false);
        return;
    }
    introStateButton_->setEnabled(true);
    const bool dismissed = base::UserDefaults::standard().boolForKey(INTRO_STATE_IS_DISMISSED);
    introStateButton_->setState(dismissed ? ui::ControlState::Off : ui::ControlState::On);
}

void DemoVexoServiceWindowController::initOtherControls() {
    const bool signedIn = isSignedIn();
    for (const auto& control : {restoreFTUStateButton_, showAllActivityButton_, firstLaunchDateShowOlderActivityButton_, feedResetButton_,
                                feedClearAndRefreshButton_, feedRefreshButton_})
        control->setEnabled(signedIn);
}

void DemoVexoServiceWindowController::updateWindowDefaultButton() {
    for (const auto& button : {feedRefreshButton_, nextRefreshDateFireTimerButton_, nextRefreshDateSetTimerButton_}) button->setKeyEquivalent("");
    for (const auto& button : {nextRefreshDateSetTimerButton_, nextRefreshDateFireTimerButton_, feedRefreshButton_})
        if (button->isEnabled()) {
            button->setKeyEquivalent(std::string(kReturnKey));
            return;
        }
}

// --- date pickers

void DemoVexoServiceWindowController::setDatePickerToDate(ui::DatePicker& picker, const std::optional<base::Date>& date) {
    if (!date) return clearDatePicker(picker);
    picker.setDateValue(*date);
    picker.setBackgroundColor(ui::Color::controlBackgroundColor());
}

void DemoVexoServiceWindowController::clearDatePicker(ui::DatePicker& picker) {
    picker.setDateValue(defaultDate());
    picker.setBackgroundColor(ui::Color::darkGrayColor());
}

base::Date DemoVexoServiceWindowController::defaultDate() {
    base::DateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd hh:mm:ss");
    formatter.setLocale(base::Locale("en_US_POSIX"));
    formatter.setTimeZone(base::TimeZone::systemTimeZone());
    return formatter.dateFromString("2011-11-11 11:11:11").value_or(base::Date());
}

// --- actions

void DemoVexoServiceWindowController::writeCompanyDate(const base::Value& value, std::string_view key) {
    if (!isSignedIn()) return;
    if (auto written = userCompanyContext_->writeUserCompanyData(value, key); !written)
        ZKP_LOG_ERROR(base::format("Unable to store %@: %@", key, written.error().description()));
}

void DemoVexoServiceWindowController::setAllActivity() {
    ConfigurationPreferencesController::setShowAllActivityItems(showAllActivityButton_->state() == ui::ControlState::On);
}

void DemoVexoServiceWindowController::firstLaunchDateShowOlderActivity() {
    ConfigurationPreferencesController::setShowOlderActivityItems(firstLaunchDateShowOlderActivityButton_->state() == ui::ControlState::On);
}

void DemoVexoServiceWindowController::dtxDayChanged(const ui::Button& sender) {
    ZK_DCHECK_MAIN_THREAD();
    auto& defaults = base::UserDefaults::standard();
    auto days = defaults.arrayForKey(kDaysOfWeekToCheckForDTX).value_or(base::Array());
    const std::int64_t day = sender.tag();
    const bool present = std::any_of(days.begin(), days.end(), [day](const base::Value& value) { return value.integerValue() == day; });
    if (sender.state() != ui::ControlState::On) std::erase_if(days, [day](const base::Value& value) { return value.integerValue() == day; });
    else if (!present) days.push_back(base::Value(day));
    defaults.setObject(base::Value(std::move(days)), kDaysOfWeekToCheckForDTX);
}

void DemoVexoServiceWindowController::firstLaunchDateChanged() {
    if (!isSignedIn()) return;
    writeCompanyDate(base::Value(startOfDay(firstLaunchDatePicker_->dateValue())), FIRST_TIME_LAUNCH_DATE);
    feedClearAndRefresh();
}

void DemoVexoServiceWindowController::firstLaunchDateSetToNow() {
    if (!isSignedIn()) {
        setRowEnabled(false, *firstLaunchDatePicker_, *firstLaunchDateSetToNowButton_, *firstLaunchDateClearButton_);
        return clearDatePicker(*firstLaunchDatePicker_);
    }
    const base::Date today = startOfDay(base::Clock::now());
    writeCompanyDate(base::Value(today), FIRST_TIME_LAUNCH_DATE);
    setDatePickerToDate(*firstLaunchDatePicker_, today);
    setRowEnabled(true, *firstLaunchDatePicker_, *firstLaunchDateSetToNowButton_, *firstLaunchDateClearButton_);
    feedClearAndRefresh();
}

void DemoVexoServiceWindowController::firstLaunchDateClear() {
    writeCompanyDate(base::Value(), FIRST_TIME_LAUNCH_DATE);
    clearDatePicker(*firstLaunchDatePicker_);
    setRowEnabled(isSignedIn(), *firstLaunchDatePicker_, *firstLaunchDateSetToNowButton_, *firstLaunchDateClearButton_);
}

void DemoVexoServiceWindowController::feedLastUpdatedDateChanged() {
    if (!isSignedIn()) return feedLastUpdatedDatePicker_->setEnabled(false);
    writeCompanyDate(base::Value(feedLastUpdatedDatePicker_->dateValue()), FEED_LAST_UPDATED_DATE);
}

void DemoVexoServiceWindowController::feedLastUpdatedDateSetToNow() {
    if (!isSignedIn()) {
        feedLastUpdatedDateSetToNowButton_->setEnabled(false);
        return clearDatePicker(*feedLastUpdatedDatePicker_);
    }
    writeCompanyDate(base::Value(base::Clock::now()), FEED_LAST_UPDATED_DATE);
}

void DemoVexoServiceWindowController::feedLastUpdatedDateClear() {
    if (!isSignedIn()) feedLastUpdatedDateClearButton_->setEnabled(false);
    else writeCompanyDate(base::Value(), FEED_LAST_UPDATED_DATE);
    clearDatePicker(*feedLastUpdatedDatePicker_);
}

void DemoVexoServiceWindowController::bankingLastUpdatedDateChanged() {
    if (!isSignedIn()) {
        bankingLastUpdatedDatePicker_->setEnabled(false);
        return clearDatePicker(*bankingLastUpdatedDatePicker_);
    }
    writeCompanyDate(base::Value(bankingLastUpdatedDatePicker_->dateValue()), LATEST_BANKING_ACTIVITY_DATE);
}

void DemoVexoServiceWindowController::bankingLastUpdatedDateSetToNow() {
    if (!isSignedIn()) {
        bankingLastUpdatedDateSetToNowButton_->setEnabled(false);
        return clearDatePicker(*bankingLastUpdatedDatePicker_);
    }
    writeCompanyDate(base::Value(base::Clock::now()), LATEST_BANKING_ACTIVITY_DATE);
}

void DemoVexoServiceWindowController::bankingLastUpdatedDateClear() {
    if (!isSignedIn()) bankingLastUpdatedDateClearButton_->setEnabled(false);
    else writeCompanyDate(base::Value(), LATEST_BANKING_ACTIVITY_DATE);
    clearDatePicker(*bankingLastUpdatedDatePicker_);
}

void DemoVexoServiceWindowController::nextRefreshDateChanged() {
    auto refresh = refreshService();
    if (!refresh || !refresh->isServiceActive()) return;
    nextRefreshDateSetTimerButton_->setEnabled(true);
    updateWindowDefaultButton();
}

void DemoVexoServiceWindowController::nextRefreshDateSetTimer() {
    if (auto refresh = refreshService()) refresh->setNextRefreshDate(nextRefreshDatePicker_->dateValue());
    nextRefreshDateSetTimerButton_->setEnabled(false);
}

void DemoVexoServiceWindowController::nextRefreshDateFireTimer() {
    if (auto refresh = refreshService()) refresh->refreshNow();
}

void DemoVexoServiceWindowController::feedRefresh() {
    if (auto feed = feedController()) feed->refreshNotificationsNow();
    nextRefreshDateSetTimerButton_->setEnabled(false);
}

void DemoVexoServiceWindowController::feedClearAndRefresh() {
    if (auto feed = feedController()) feed->clearAndRefreshFeed();
    nextRefreshDateSetTimerButton_->setEnabled(false);
}

void DemoVexoServiceWindowController::feedReset() {
    for (const auto& picker : {firstLaunchDatePicker_, feedLastUpdatedDatePicker_, bankingLastUpdatedDatePicker_, nextRefreshDatePicker_})
        clearDatePicker(*picker);
    nextRefreshDateSetTimerButton_->setEnabled(false);
    if (auto feed = feedController()) feed->resetFeed();
}

void DemoVexoServiceWindowController::setSidelookAppState() {
    std::weak_ptr<DemoVexoServiceWindowController> weak = self();
    (void)base::Timer::performAfterDelay(weak, 0, [weak] {  // the request is kept by the run loop
        if (auto tester = weak.lock()) tester->sidelookAppStateChanged();
    });
}

void DemoVexoServiceWindowController::setIntroState() {
    std::weak_ptr<DemoVexoServiceWindowController> weak = self();
    (void)base::Timer::performAfterDelay(weak, 0, [weak] {  // the request is kept by the run loop
        if (auto tester = weak.lock()) tester->introStateChanged();
    });
}

void DemoVexoServiceWindowController::sidelookAppStateChanged() {
    ZK_DCHECK_MAIN_THREAD();
    const std::int64_t state = sidelookAppStateMatrix_->selectedRow();
    base::UserDefaults::standard().setInteger(state, kSidelookAppStateKey);
    base::NotificationCenter::defaultCenter().post(SidelookAppStateChangedNotification, number(base::Value(state)));
}

void DemoVexoServiceWindowController::introStateChanged() {
    ZK_DCHECK_MAIN_THREAD();
    if (!isSignedIn()) return introStateButton_->setEnabled(false);
    const bool dismissed = introStateButton_->state() != ui::ControlState::On;
    base::UserDefaults::standard().setBool(dismissed, INTRO_STATE_IS_DISMISSED);
    base::NotificationCenter::defaultCenter().post(SidelookIntroStateDismissedNotification, number(base::Value(dismissed)));
}

void DemoVexoServiceWindowController::restoreFTUState() {
    ZK_DCHECK_MAIN_THREAD();
    if (!isSignedIn()) return;
    if (auto refresh = refreshService()) refresh->stopService();
    writeCompanyDate(base::Value(startOfDay(base::Clock::now())), FIRST_TIME_LAUNCH_DATE);
    clearDatePicker(*firstLaunchDatePicker_);
    writeCompanyDate(base::Value(), FEED_LAST_UPDATED_DATE);
    clearDatePicker(*feedLastUpdatedDatePicker_);
    writeCompanyDate(base::Value(), LATEST_BANKING_ACTIVITY_DATE);
    clearDatePicker(*bankingLastUpdatedDatePicker_);
    clearDatePicker(*nextRefreshDatePicker_);
    introStateButton_->setState(ui::ControlState::On);
    introStateChanged();
    sidelookAppStateMatrix_->selectCellAtRowColumn(0, 0);
    sidelookAppStateChanged();
    feedLastUpdatedDateClear();
    bankingLastUpdatedDateClear();
    feedReset();
    auto& defaults = base::UserDefaults::standard();
    defaults.setBool(true, kStaySignedInKey);
    defaults.setBool(true, kShowSidelookInMenuBar);
    ConfigurationPreferencesController::setShowOlderActivityItems(false);
    std::make_shared<SignOutNavigationCommand>()->beginNavigation();
}

// --- notifications

void DemoVexoServiceWindowController::sidelookAppStateChanged(const base::Notification& notification) {
    auto state = notification.objectAs<base::Value>();
    // A state outside 0 to 2 leaves the selection, as when reading the stored state.
    if (state && state->isNumber() && state->integerValue() >= 0 && state->integerValue() <= 2)
        sidelookAppStateMatrix_->selectCellAtRowColumn(state->integerValue(), 0);
}

void DemoVexoServiceWindowController::introStateDismissed(const base::Notification& notification) {
    auto dismissed = notification.objectAs<base::Value>();
    if (!dismissed || !dismissed->isNumber()) return;
    const auto state = dismissed->boolValue() ? ui::ControlState::Off : ui::ControlState::On;
    if (introStateButton_->state() != state) introStateButton_->setState(state);
}

void DemoVexoServiceWindowController::sidelookLoginSuccessful(const std::shared_ptr<ZKPUserCompanyContext>& context) {
    userCompanyContext_ = context;
    nextRefreshDateSetTimerButton_->setEnabled(false);
    initControls();
}

void DemoVexoServiceWindowController::sidelookLogoutSuccessful() {
    userCompanyContext_ = nullptr;
    nextRefreshDateSetTimerButton_->setEnabled(false);
    initControls();
}
