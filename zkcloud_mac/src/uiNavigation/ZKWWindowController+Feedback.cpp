// The company window's rating prompt with its schedule, the feedback and help pages of the web
// application, the support page and the help documents.

#include "base/Ascii.h"
#include "base/Bundle.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Timer.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "sys/Workspace.h"
#include "ui/Alert.h"
#include "uiNavigation/HelpPDFWindowController.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKWWindowController.h"
#include "utilities/String+Helpers.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

// Schedules the one-time rating prompt and sends users on to the rating page, feedback, help and
// the help documents. The prompt passes through three gates: a stored due date that starts a
// timer, the timer that raises a flag, and the next page-ready message that consumes the flag. The
// date and the already-shown mark live in user defaults, so they outlast the window, while the
// timer and the flag belong to one controller. In-app feedback and help go through the company
// controller as numbered global actions; the rating and support pages open in the browser.
constexpr std::string_view kClassName = "ZKWWindowController";
constexpr std::int64_t kFeedbackGlobalAction = 300;
constexpr std::int64_t kHelpGlobalAction = 310;
constexpr std::string_view kIsSubBucketKey = "isSubBucket";
constexpr std::string_view kSubbedDateToShowKey = "subbedDateToShow";

constexpr const char* kKeyboardShortcutsPDF = "Zelkara Mac Keyboard Shortcuts";
constexpr const char* kMultipleWindowsPDF = "Using Multiple Windows in the Zelkara Mac App";
constexpr const char* kAppStoreFAQPDF = "Zelkara Mac AppStore FAQ";
constexpr const char* kDownloadableFAQPDF = "Zelkara Mac Downloadable FAQ";
constexpr const char* kFAQTitle = "Zelkara Mac App FAQ";

void trackWithoutFeature(const std::string& category, const std::string& action, std::optional<base::Dictionary> segments) {
    // Without a shared tracker the event is dropped silently, so callers need no check of their
    // own.
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(category, action, segments);
}

// A missing key and a value that isn't text both come back as an empty string, which callers treat
// as "not configured". The text is copied out because the section is local to this call.
std::string configuredText(std::string_view key) {
    const auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(kClassName);
    const auto* text = section.get(key).asString();
    return text ? *text : std::string();
}

bool isWebAddress(const std::string& url) {
    const std::string lower = base::asciiLowercased(url);
    return lower.starts_with("https://") || lower.starts_with("http://");
}

void openInBrowser(const std::string& url) {
    if (auto opened = sys::Workspace::shared().openURL(url); !opened) ZKP_LOG_ERROR(opened.error().description());
}

}  // namespace

// ---- Rating prompt

void ZKWWindowController::setUpFeedbackStatus() {
    auto& defaults = base::UserDefaults::standard();
    // A timer that exists, even one that has fired, blocks a second schedule for this controller;
    // the stored mark blocks it across launches.
    if (defaults.boolForKey(kFeedbackShownKey) || showOnPageReadyTimer_) return;
    base::Dictionary schedule = defaults.dictionaryForKey(kFeedbackDictKey).value_or(base::Dictionary());
    if (schedule.empty()) {
        schedule = base::Dictionary{{std::string(kIsSubBucketKey), base::Value(true)},
                                    {std::string(kSubbedDateToShowKey), base::Value(std::int64_t{0})}};
        defaults.setObject(base::Value(schedule), kFeedbackDictKey);
    }
    if (schedule.get(kIsSubBucketKey).boolValue()) {
        const base::Value& date = schedule.get(kSubbedDateToShowKey);
        const base::Date now = base::Clock::now();
        // Zero or null means no date has been chosen yet. The first run therefore only stores now
        // plus kRatingScheduleDays, and a later run finds a real date and takes the other branch.
        if (date.isNull() || (date.isNumber() && date.integerValue() == 0)) {
            schedule.set(std::string(kSubbedDateToShowKey), base::Value(dateByAddingDays(now, kRatingScheduleDays)));
        } else if (auto due = date.asDate()) {
            // The day counts, not the hour: a date due today at 18:00 already qualifies at 09:00.
            // Dates from earlier days qualify through the second test, so a day on which the app
            // wasn't used loses nothing.
            if (isToday(*due) || *due < now) {
                // The weak pointer keeps a pending timer from holding a closed window's controller
                // alive.
                std::weak_ptr<ZKWWindowController> weak = self();
                showOnPageReadyTimer_ = base::Timer::make(kShowOnPageReadyDelay, false, [weak](base::Timer&) {
                    if (auto me = weak.lock()) me->showOnPageReadyTimerFired();
                });
                base::RunLoop::main().addTimer(showOnPageReadyTimer_);
            }
        }
    }
    defaults.setObject(base::Value(schedule), kFeedbackDictKey);
}

void ZKWWindowController::showOnPageReadyTimerFired() {
    if (showOnPageReadyTimer_) showOnPageReadyTimer_->invalidate();  // kept: no second schedule in this window
    // The prompt is not shown from here; it waits for pageReadyForFeedback so that it appears over
    // a loaded page.
    showNextPageReady_ = true;
}

void ZKWWindowController::pageReadyForFeedback() {
    if (!showNextPageReady_) return;
    // Clearing the flag before the channel test means one timer gives one attempt, and later
    // page-ready messages return at once.
    showNextPageReady_ = false;
    if (!ZKWCommon::isAppStoreDistributionChannel()) return;
    // The mark is stored before the sheet opens, so the prompt doesn't return even if the user
    // quits without answering.
    base::UserDefaults::standard().setBool(true, kFeedbackShownKey);
    showFeedback();
    trackWithoutFeature("Feedback", "Shown", std::nullopt);
}

void ZKWWindowController::showFeedback() {
    auto shown = window();
    if (!shown) return;
    // The order in which buttons are added fixes the codes that feedbackAlertDidEnd switches on,
    // so moving a button means moving its case too.
    auto alert = ui::Alert::make();
    alert->setMessageText(localized("RATE.WINDOW.HEADER", "Love us? Rate our app!"));
    alert->setInformativeText(localized("RATE.WINDOW.HEADER.DETAIL",
                                        "5 stars will let us know you love us, but if you're not feeling it, let us know why."));
    (void)alert->addButton(localized("RATE.WINDOW.APPSTORE.BUTTON", "Give Star Rating"));  // 1000
    (void)alert->addButton(localized("RATE.WINDOW.FEEDBACK.BUTTON", "Tell Us Why"));       // 1001
    (void)alert->addButton(localized("RATE.WINDOW.DISMISS.BUTTON", "No Thanks"));          // 1002
    std::weak_ptr<ZKWWindowController> weak = self();
    alert->beginSheetModalForWindow(shown, [weak](std::int64_t answer) {
        if (auto me = weak.lock()) me->feedbackAlertDidEnd(answer);
    });
}

void ZKWWindowController::feedbackAlertDidEnd(std::int64_t answer) {
    switch (answer) {
        case ui::kAlertFirstButtonReturn: {
            std::string url = configuredText("MAC_APPSTORE_URL");
            // The configured address wins; the bundle's Info entry is only the fallback. If
            // neither holds text, the empty string fails isWebAddress and is logged instead of
            // opened.
            if (url.empty()) {
                const auto* setting = base::Bundle::main()->objectForInfoDictionaryKey(kRatingPageURLInfoKey).asString();
                url = setting ? *setting : std::string();
            }
            // Only a web page is opened: the address comes from the configuration.
            if (isWebAddress(url)) openInBrowser(url);
            else ZKP_LOG_ERROR(base::format("Rating page is not a web address: %@", url));
            break;
        }
        case ui::kAlertSecondButtonReturn:
            feedbackAction();
            break;
        case ui::kAlertThirdButtonReturn:
            break;
        default:
            ZKP_LOG_ERROR("Incorrect input on alert sheet");
            break;
    }
    // Runs for every answer, dismissal and unexpected codes included, and records the raw number,
    // for example 1002 for "No Thanks".
    trackWithoutFeature("Feedback", "FeedbackSent", base::Dictionary{{"buttonClicked", base::Value(answer)}});
}

// ---- Feedback and help through the page

void ZKWWindowController::feedbackAction() {
    // With no company controller there is no page to receive the action, yet the event is still
    // tracked.
    if (auto company = companyController()) company->globalActionOfType(kFeedbackGlobalAction);
    trackEvent("Feedback", "Shown");
}

void ZKWWindowController::showHelp() {
    if (auto company = companyController()) company->globalActionOfType(kHelpGlobalAction);
    trackEvent("Shortcut", "Help");
}

void ZKWWindowController::openZKWHelp() {
    const std::string url = configuredText("support");
    if (url.empty()) return;
    openInBrowser(url);
}

// ---- Help documents

void ZKWWindowController::keyboardShortAction() {
    // The member keeps the controller alive after this action returns. Each document has its own
    // member, so opening one doesn't replace another's controller; repeating the action replaces
    // its own.
    helpKeyboardWindow_ = HelpPDFWindowController::make();
    helpKeyboardWindow_->setNameOfPDF(kKeyboardShortcutsPDF);
}

void ZKWWindowController::multiWinAction() {
    helpMultiWindow_ = HelpPDFWindowController::make();
    helpMultiWindow_->setNameOfPDF(kMultipleWindowsPDF);
}

void ZKWWindowController::faqAction() {
    helpFAQWindow_ = HelpPDFWindowController::make();
    // The two channels use different documents under one title, so the title is passed separately
    // from the document name.
    helpFAQWindow_->setNameOfPDF(ZKWCommon::isAppStoreDistributionChannel() ? kAppStoreFAQPDF : kDownloadableFAQPDF, kFAQTitle);
}
