/*
 * Exercises the feedback prompt, the help actions and the help documents of one real company
 * window, using a local test service. The fixture loads a page whose script handler records the
 * global actions it is asked to run, and a launcher that records opened URLs, so tests judge the
 * window by those lists and by the tracker's events. The prompt's schedule is a dictionary in user
 * defaults: tests write it directly, and setUpFeedbackStatus reads or creates it. Delays pass by
 * advancing base::Clock and then pumping pending work, in that order. When the timer has fired, a
 * page-ready status decides whether the prompt appears.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Calendar.h"
#include "base/Files.h"
#include "base/Locale.h"
#include "base/Timer.h"
#include "base/UserDefaults.h"
#include "support/TestBundle.h"
#include "sys/PDFView.h"
#include "sys/Workspace.h"
#include "ui/Alert.h"
#include "ui/User.h"
#include "uiNavigation/HelpPDFWindowController.h"
#include "uiNavigation/ZKWWindowController.h"
#include "zkcloud_mac/uiNavigation/CompanyWindowTestSupport.h"
#include "zkw/ZKWStatusNotification.h"
#include "zkw/ZKWWebStatusRequest.h"

namespace {

using zktest::TestService;
using zktest::WebPages;

constexpr double kDay = 24 * 60 * 60;

// One company window of a signed-in session over a page with the embedded controller that records the
// scripts it is asked to run. URLs opened in the browser are recorded.
class ZKWWindowControllerFeedbackTest : public windowtest::CompanyWindowTest {
protected:
    // The base SetUp comes first because the service, company and tracker used here come from it.
    // The reply and the page model must both be in place before the window loads /app/feedback.
    void SetUp() override {
        CompanyWindowTest::SetUp();
        service.reply("GET", "/app/feedback", TestService::Reply::text(WebPages::page("Feedback", "feedback"), 200, "text/html"));
        pageModel = web::PageModel::registerNamed("feedback", [this] {
            auto page = std::make_shared<web::PageModel>();
            // The typeof probe is answered with "object", so the page looks as if it has the
            // embedded controller. The probe returns early and is not recorded; only globalAction
            // calls land in scripts, and other scripts get an empty value.
            page->setScriptHandler([this](web::PageModel&, std::string_view script) -> std::optional<web::ScriptResult> {
                if (script == "typeof zkw.embeddedController") return web::ScriptValue("object");
                if (script.starts_with("zkw.embeddedController.globalAction")) scripts.emplace_back(script);
                return web::ScriptValue();
            });
            return page;
        });
        // Stands in for starting a process: the first xdg-open argument is noted and a made-up
        // process id is returned as success, so no browser starts.
        sys::Workspace::shared().setLauncher([this](const sys::Workspace::Launch& launch) -> std::expected<pid_t, base::Error> {
            if (launch.path == "xdg-open" && !launch.arguments.empty()) opened.push_back(launch.arguments[0]);
            return 4242;
        });
        window = std::dynamic_pointer_cast<ZKWWindowController>(company->createZKWWindowController());
        ASSERT_TRUE(window);
        window->loadMyWindowWithFrame({}, std::nullopt, true, true);
        auto container = window->webContainer();
        container->loadWebpage(net::URLRequest(*net::URL::parse(std::string(kBase) + "/app/feedback")));
        waitForLoad(*container);
        // Page readiness is signalled by hand once the load has finished.
        container->zkwPageIsReady();
        // Events caused by the set-up itself are dropped, so that tests can compare complete event
        // lists.
        tracker->events.clear();
    }
    // The window goes first and pending work is run while the fixture still exists, since the page
    // handler and the launcher capture this. The shared user, workspace, locale and delegate are
    // then reset so nothing leaks into the next test.
    void TearDown() override {
        window->close();
        window.reset();
        zktest::pumpPending();
        ui::User::shared().reset();
        sys::Workspace::shared().reset();
        base::Locale::setCurrentForTesting(std::nullopt);
        ui::Application::shared().setDelegate(nullptr);
        CompanyWindowTest::TearDown();
    }

    // Gives an empty dictionary when no schedule is stored, so callers can read keys without
    // checking first.
    static base::Dictionary schedule() {
        return base::UserDefaults::standard().dictionaryForKey(kFeedbackDictKey).value_or(base::Dictionary());
    }
    // Replaces the whole dictionary, so a test starts from a known date whatever was stored
    // before.
    static void setSchedule(base::Value date) {
        base::UserDefaults::standard().setObject(
            base::Value(base::Dictionary{{"isSubBucket", base::Value(true)}, {"subbedDateToShow", std::move(date)}}), kFeedbackDictKey);
    }
    static void postStatus(const std::string& message) {
        base::NotificationCenter::defaultCenter().post(kZKWStatusNotification, std::make_shared<ZKWWebStatusRequest>(message));
    }
    // Other configuration entries are kept, but the window's own entry is replaced as a whole. A
    // URL set by an earlier call is therefore gone unless it is passed again.
    void setSupportAndRatingURLs(base::Dictionary entries) {
        auto properties = ZKWConfigurationManager::sharedInstance()->zkwConfigProperties().value_or(base::Dictionary());
        entries.set("app", base::Value("/app/"));
        properties.set("ZKWWindowController", base::Value(std::move(entries)));
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(properties);
    }

    std::shared_ptr<ZKWWindowController> window;
    web::PageModel::Registration pageModel;
    // Grows over a whole test and is not cleared between steps, so a comparison covers the scripts
    // run so far.
    std::vector<std::string> scripts;
    std::vector<std::string> opened;
};

TEST_F(ZKWWindowControllerFeedbackTest, AFirstCallWritesTheScheduleAndDatesItTwoWeeksAhead) {
    window->setUpFeedbackStatus();
    auto written = schedule();
    EXPECT_EQ(written.get("isSubBucket"), base::Value(true));
    const auto due = written.get("subbedDateToShow").asDate();
    ASSERT_TRUE(due);
    // The match is exact, which relies on the test clock standing still between the call and this
    // line.
    EXPECT_EQ(*due, base::Calendar::currentCalendar().dateByAddingDays(base::Clock::now(), 14));
    EXPECT_FALSE(window->showOnPageReadyTimer());
    // A later call, still before the date: the date stays, nothing is armed.
    window->setUpFeedbackStatus();
    EXPECT_EQ(schedule(), written);
    EXPECT_FALSE(window->showOnPageReadyTimer());
}

TEST_F(ZKWWindowControllerFeedbackTest, ADueScheduleArmsTheTimerOnceAndAFutureOneArmsNothing) {
    const base::Date tomorrow = base::Clock::now().addingTimeInterval(kDay);
    setSchedule(base::Value(tomorrow));
    window->setUpFeedbackStatus();
    EXPECT_FALSE(window->showOnPageReadyTimer());
    EXPECT_EQ(schedule().get("subbedDateToShow"), base::Value(tomorrow));

    // One day in the past, so the prompt is overdue and the timer is armed.
    setSchedule(base::Value(base::Clock::now().addingTimeInterval(-kDay)));
    window->setUpFeedbackStatus();
    auto timer = window->showOnPageReadyTimer();
    ASSERT_TRUE(timer);
    // The prompt waits 240 seconds. Advancing by 239 must leave the flag unset and one more second
    // must set it, which pins the boundary exactly.
    EXPECT_EQ(timer->fireDate(), base::Clock::now().addingTimeInterval(240));
    base::Clock::advance(239);
    zktest::pumpPending();
    EXPECT_FALSE(window->showNextPageReady());
    base::Clock::advance(1);
    zktest::pumpPending();
    EXPECT_TRUE(window->showNextPageReady());
    // The fired timer is kept: this window schedules no second prompt.
    EXPECT_EQ(window->showOnPageReadyTimer(), timer);
    // A spent timer is no longer valid but is still held, and holding it is what stops
    // setUpFeedbackStatus from arming another one.
    EXPECT_FALSE(timer->isValid());
    window->setUpFeedbackStatus();
    EXPECT_EQ(window->showOnPageReadyTimer(), timer);
    // Outside the App Store channel a page-ready status clears the pending prompt without showing it.
    postStatus("Page-Ready");
    EXPECT_FALSE(window->showNextPageReady());
    EXPECT_FALSE(base::UserDefaults::standard().boolForKey(kFeedbackShownKey));
    EXPECT_TRUE(ui::User::shared().records().empty());
}

TEST_F(ZKWWindowControllerFeedbackTest, ThePromptShowsOnceOnPageReadyAndEveryAnswerIsCounted) {
    // The AppStore channel is what lets a page-ready status show the prompt. The rating URL serves
    // when the configuration has none.
    zktest::TestBundle appStore{base::Dictionary{{"Channel", base::Value("AppStore")},
                                                 {"ZKNRatingPageURL", base::Value("https://apps.zelkara-online.example/rate")}}};
    // A date equal to the current time already counts as due.
    setSchedule(base::Value(base::Clock::now()));
    window->setUpFeedbackStatus();
    base::Clock::advance(240);
    zktest::pumpPending();
    // The answer has to be queued before the status is posted, because the post itself brings up
    // the sheet.
    ui::User::shared().willClick("Tell Us Why");
    // Lower case here and "Page-Ready" in the test above: both spellings are recognised.
    postStatus("page-ready");
    ASSERT_EQ(ui::User::shared().records().size(), 1u);
    const auto& shown = ui::User::shared().records()[0];
    EXPECT_EQ(shown.kind, "sheet");
    EXPECT_EQ(shown.messageText, "Love us? Rate our app!");
    EXPECT_EQ(shown.informativeText, "5 stars will let us know you love us, but if you're not feeling it, let us know why.");
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{"Give Star Rating", "Tell Us Why", "No Thanks"}));
    zktest::pumpPending();
    EXPECT_TRUE(base::UserDefaults::standard().boolForKey(kFeedbackShownKey));
    EXPECT_EQ(scripts, (std::vector<std::string>{"zkw.embeddedController.globalAction('zkw_global_feedback');"}));
    // "Feedback/Shown" comes twice: once for the prompt and once for the feedback action that
    // "Tell Us Why" starts. The answer itself is counted last.
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"Feedback/Shown", "Feedback/Shown", "Feedback/FeedbackSent"}));
    EXPECT_FALSE(tracker->segments()[0].find("feature"));  // the page-ready record has no segments
    EXPECT_TRUE(tracker->segments()[1].find("feature"));
    // Buttons answer 1000, 1001 and 1002 in the order they are listed, so the second one gives
    // 1001.
    EXPECT_EQ(tracker->segments()[2].get("buttonClicked"), base::Value(std::int64_t{1001}));
    // Shown once: later calls leave the schedule alone.
    const auto before = schedule();
    window->setUpFeedbackStatus();
    EXPECT_EQ(schedule(), before);

    struct Case {
        std::int64_t answer;
        base::Dictionary configured;
        std::vector<std::string> opened;
    };
    // Answer 1000 opens the configured store URL, or the bundle's rating page if there is none. A
    // configured URL that is refused does not fall back to the rating page. 1002 is "No Thanks",
    // and 1003 matches none of the three buttons yet is still counted.
    const std::vector<Case> cases = {
        {1000, {}, {"https://apps.zelkara-online.example/rate"}},
        {1000, {{"MAC_APPSTORE_URL", base::Value("https://store.zelkara-online.example/app/42")}}, {"https://store.zelkara-online.example/app/42"}},
        {1000, {{"MAC_APPSTORE_URL", base::Value("file:///etc/passwd")}}, {}},  // only web pages open
        {1002, {}, {}},
        {1003, {}, {}},
    };
    for (const auto& c : cases) {
        setSupportAndRatingURLs(c.configured);
        opened.clear();
        tracker->events.clear();
        window->feedbackAlertDidEnd(c.answer);
        EXPECT_EQ(opened, c.opened) << c.answer;
        ASSERT_EQ(tracker->names(), (std::vector<std::string>{"Feedback/FeedbackSent"})) << c.answer;
        EXPECT_EQ(tracker->segments()[0].get("buttonClicked"), base::Value(c.answer));
    }
    // Still the one script from "Tell Us Why": none of the answers in the table asks the page for
    // its feedback form.
    EXPECT_EQ(scripts.size(), 1u);
}

TEST_F(ZKWWindowControllerFeedbackTest, FeedbackAndHelpGoThroughThePageAndSupportOpensTheBrowser) {
    window->performAction("feedbackAction:", nullptr);
    window->performAction("showHelp:", nullptr);
    EXPECT_EQ(scripts, (std::vector<std::string>{"zkw.embeddedController.globalAction('zkw_global_feedback');",
                                                 "zkw.embeddedController.globalAction('zkw_global_help');"}));
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"Feedback/Shown", "Shortcut/Help"}));
    for (const auto& segments : tracker->segments()) EXPECT_TRUE(segments.find("feature"));
    // No support URL: nothing opens.
    window->performAction("openZKWHelp:", nullptr);
    EXPECT_TRUE(opened.empty());
    // The same window picks up the new URL, so the configuration is read when the action runs and
    // not when the window is made.
    setSupportAndRatingURLs({{"support", base::Value("https://help.zelkara-online.example/desktop")}});
    window->performAction("openZKWHelp:", nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://help.zelkara-online.example/desktop"}));
}

TEST_F(ZKWWindowControllerFeedbackTest, HelpDocumentsPreferTheLocalesLocalisationToBase) {
    zktest::TestBundle resources{base::Dictionary{}};
    // Writes a stub that holds little more than a PDF header. That is enough here, as the checks
    // concern which path is chosen and not the document's content.
    auto put = [&](const std::string& folder, const std::string& name) {
        ASSERT_TRUE(base::Files::createDirectory(resources.path() + "/" + folder));
        ASSERT_TRUE(base::Files::writeAtomically(resources.path() + "/" + folder + "/" + name + ".pdf", base::Data::fromString("%PDF-1.4\n")));
    };
    put("Base.lproj", "Zelkara Mac Keyboard Shortcuts");
    put("fr-CA.lproj", "Zelkara Mac Keyboard Shortcuts");
    put("Base.lproj", "Zelkara Mac Downloadable FAQ");
    base::Locale::setCurrentForTesting(base::Locale("fr_CA"));
    // The locale identifier has an underscore, while the folder name takes a hyphen.
    EXPECT_EQ(HelpPDFWindowController::currentLocalization(), "fr-CA");

    window->performAction("keyboardShortAction:", nullptr);
    // Kept until the end of the test, so the later inequality check compares two controllers that
    // are both alive.
    auto keyboard = window->helpKeyboardWindow();
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(keyboard->nameOfPDF(), "Zelkara Mac Keyboard Shortcuts");
    EXPECT_EQ(keyboard->window()->title(), "Zelkara Mac Keyboard Shortcuts");
    EXPECT_TRUE(keyboard->window()->isKeyWindow());
    EXPECT_EQ(keyboard->window()->delegate(), std::static_pointer_cast<ui::WindowDelegate>(keyboard));
    EXPECT_EQ(keyboard->pdfView()->documentPath(), resources.path() + "/fr-CA.lproj/Zelkara Mac Keyboard Shortcuts.pdf");

    window->performAction("faqAction:", nullptr);
    // The FAQ window has a title of its own, unlike the keyboard window, which is titled with the
    // name of its PDF.
    EXPECT_EQ(window->helpFAQWindow()->window()->title(), "Zelkara Mac App FAQ");
    // There is no fr-CA copy of this document, so the Base one is used.
    EXPECT_EQ(window->helpFAQWindow()->pdfView()->documentPath(), resources.path() + "/Base.lproj/Zelkara Mac Downloadable FAQ.pdf");
    // A document in neither localisation: the window shows none.
    window->performAction("multiWinAction:", nullptr);
    EXPECT_EQ(window->helpMultiWindow()->nameOfPDF(), "Using Multiple Windows in the Zelkara Mac App");
    EXPECT_EQ(window->helpMultiWindow()->pdfView()->documentPath(), "");
    // A second request replaces the window of its kind.
    window->performAction("keyboardShortAction:", nullptr);
    EXPECT_NE(window->helpKeyboardWindow(), keyboard);
    // Includes the first keyboard window, which the controller no longer refers to after the
    // second request.
    for (const auto& help : {window->helpKeyboardWindow(), window->helpFAQWindow(), window->helpMultiWindow(), keyboard})
        help->close();
}

}  // namespace
