#include "debugTools/FeedbackTesterWindowController.h"

#include <string>
#include <vector>

#include "base/SequenceChecker.h"
#include "base/UserDefaults.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DatePicker.h"
#include "ui/TextField.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKWWindowController.h"

FeedbackTesterWindowController::FeedbackTesterWindowController() : ui::WindowController(std::string(kWindowNibName)) {}

FeedbackTesterWindowController::~FeedbackTesterWindowController() = default;

std::shared_ptr<FeedbackTesterWindowController> FeedbackTesterWindowController::make() {
    return std::make_shared<FeedbackTesterWindowController>();
}

void FeedbackTesterWindowController::loadWindow() {
    auto window = ui::Window::make("Feedback Tester", {0, 0, 420, 300}, ui::kWindowStyleTitled | ui::kWindowStyleClosable);
    auto content = ui::View::make({0, 0, 420, 300});
    window->setContentView(content);
    // The pickers live in the window's view tree, which owns them.
    auto subbed = std::make_shared<ui::DatePicker>(ui::Rect{200, 250, 200, 24});
    auto lastDay = std::make_shared<ui::DatePicker>(ui::Rect{200, 215, 200, 24});
    subbedDatePicker_ = subbed;
    lastTrialDayLoggedInPicker_ = lastDay;
    consecutiveDaysLoggedBox_ = ui::ComboBox::make({200, 180, 100, 24});
    for (int days = 0; days < kDayCountChoices; ++days) consecutiveDaysLoggedBox_->addItemWithObjectValue(base::Value(std::to_string(days)));
    struct Action {
        const char* title;
        const char* action;
        ui::Rect frame;
    };
    const Action actions[] = {
        {"Set Subbed Date", "setSubbedDateToShow:", {20, 250, 170, 24}},  {"Set Last Day", "setLastDayLogged:", {20, 215, 170, 24}},
        {"Set Days", "setConsecutiveDaysLogged:", {20, 180, 170, 24}},     {"Days = 0", "setConsecZero:", {310, 180, 90, 24}},
        {"Trial Bucket", "setTrialBucket:", {20, 130, 170, 24}},           {"Subbed Bucket", "setSubbedBucket:", {200, 130, 170, 24}},
        {"Reset Feedback", "resetFeedback:", {20, 20, 170, 24}},
    };
    std::vector<std::shared_ptr<ui::View>> views{subbed, lastDay, consecutiveDaysLoggedBox_};
    for (const auto& action : actions) {
        auto button = ui::Button::make(action.title, action.frame);
        button->setAction(action.action);
        views.push_back(button);
    }
    for (const auto& view : views) content->addSubview(view);
    setWindow(window);
}

void FeedbackTesterWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    const std::pair<const char*, void (FeedbackTesterWindowController::*)()> handlers[] = {
        {"setSubbedDateToShow:", &FeedbackTesterWindowController::setSubbedDateToShow},
        {"setLastDayLogged:", &FeedbackTesterWindowController::setLastDayLogged},
        {"setConsecutiveDaysLogged:", &FeedbackTesterWindowController::setConsecutiveDaysLogged},
        {"setConsecZero:", &FeedbackTesterWindowController::setConsecZero},
        {"setTrialBucket:", &FeedbackTesterWindowController::setTrialBucket},
        {"setSubbedBucket:", &FeedbackTesterWindowController::setSubbedBucket},
        {"resetFeedback:", &FeedbackTesterWindowController::resetFeedback},
    };
    for (const auto& [action, handler] : handlers)
        setActionHandler(action, [this, handler](ui::UserInterfaceItem*) { (this->*handler)(); });
    const auto target = std::static_pointer_cast<ui::ActionTarget>(shared_from_this());
    for (const auto& view : window()->contentView()->subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) button->setTarget(target);
}

void FeedbackTesterWindowController::changeFeedbackDict(const std::function<void(base::Dictionary&)>& change) {
    ZK_DCHECK_MAIN_THREAD();
    auto& defaults = base::UserDefaults::standard();
    auto feedback = defaults.dictionaryForKey(kFeedbackDictKey).value_or(base::Dictionary());
    change(feedback);
    defaults.setObject(base::Value(std::move(feedback)), kFeedbackDictKey);
}

void FeedbackTesterWindowController::setSubbedDateToShow() {
    auto picker = subbedDatePicker();
    if (!picker) return;
    const auto date = picker->dateValue();
    changeFeedbackDict([date](base::Dictionary& feedback) { feedback.set(std::string(kSubbedDateToShowKey), base::Value(date)); });
}

void FeedbackTesterWindowController::setLastDayLogged() {
    auto picker = lastTrialDayLoggedInPicker();
    if (!picker) return;
    const auto date = picker->dateValue();
    changeFeedbackDict([date](base::Dictionary& feedback) { feedback.set(std::string(kLastDateLaunchedKey), base::Value(date)); });
}

void FeedbackTesterWindowController::setConsecutiveDaysLogged() {
    const auto index = consecutiveDaysLoggedBox_->indexOfSelectedItem();
    const std::int64_t days = index < 0 ? 0 : index;
    changeFeedbackDict([days](base::Dictionary& feedback) { feedback.set(std::string(kConsecutiveDaysLaunchedKey), base::Value(days)); });
}

void FeedbackTesterWindowController::setConsecZero() {
    changeFeedbackDict([](base::Dictionary& feedback) { feedback.set(std::string(kConsecutiveDaysLaunchedKey), base::Value(std::int64_t{0})); });
}

void FeedbackTesterWindowController::setTrialBucket() {
    changeFeedbackDict([](base::Dictionary& feedback) {
        feedback.set(std::string(kIsTrialBucketKey), base::Value(true));
        feedback.set(std::string(kIsSubBucketKey), base::Value(false));
    });
}

void FeedbackTesterWindowController::setSubbedBucket() {
    changeFeedbackDict([](base::Dictionary& feedback) {
        feedback.set(std::string(kIsTrialBucketKey), base::Value(false));
        feedback.set(std::string(kIsSubBucketKey), base::Value(true));
    });
}

void FeedbackTesterWindowController::resetFeedback() {
    ZK_DCHECK_MAIN_THREAD();
    auto& defaults = base::UserDefaults::standard();
    defaults.removeObject(kFeedbackDictKey);
    defaults.setBool(false, kFeedbackShownKey);
    auto company = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    if (!company) return;
    if (auto window = std::dynamic_pointer_cast<ZKWWindowController>(company->frontZKWWindowController())) window->resetFeedback();
}
