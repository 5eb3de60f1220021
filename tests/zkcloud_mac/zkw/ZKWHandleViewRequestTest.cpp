/*
 * Checks how a view request, given as a type, an id and parameters, becomes a route, a content id,
 * a yes or no on claiming it, and finally an alert or a command for a new window. The table tests
 * call the handler directly and need no session. The fixture's tests call navigate, which puts its
 * work on the main queue, so they find nothing right after the call and look for the result after
 * pumpPending. What reaches the starter is kept in a vector, and the checks read the route and
 * options from it.
 */
#include "zkw/ZKWHandleViewRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "support/RunLoopPump.h"
#include "ui/Application.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "uiNavigation/ZKPNavigationCommand.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "zkcloud_mac/support/FakeSignOnManager.h"
#include "zkcloud_mac/support/FakeWindowController.h"

namespace {

using Params = std::optional<base::Dictionary>;

TEST(ZKWHandleViewRequest, RoutesFollowTheFirstRuleThatApplies) {
    // Type and id are optional because an absent id and an empty one are separate inputs, both
    // covered by the table below.
    struct Case {
        std::optional<std::string> type;
        std::optional<std::string> id;
        Params parameters;
        const char* route;
    };
    // The rows pin which source of the id wins. For a report, rptDef "X" beats the id
    // "ProfitAndLoss"; an id equal to the type gives the bare type, even with rptDef present. A
    // missing type falls back to invoice. For a path, newWindow=true goes only where it directly
    // follows the question mark and ends there or at an ampersand:
    // "a?newWindow=true&b=1&newWindow=true" keeps its second copy and gives
    // "a?&b=1&newWindow=true", while "newWindow=truex" stays whole.
    const Case cases[] = {
        {"invoice", "12", {}, "invoice?txnId=12"},
        {"report", "ProfitAndLoss", base::Dictionary{{"rptDef", base::Value("X")}}, "report?rptId=X"},
        {"report", "ProfitAndLoss", {}, "report?rptId=ProfitAndLoss"},
        {"path", "sales/customers", {}, "sales/customers"},
        {"path", "sales?newWindow=true", {}, "sales?"},
        {"path", "a?newWindow=true&b=1&newWindow=true", {}, "a?&b=1&newWindow=true"},
        {"path", "a?newWindow=truex", {}, "a?newWindow=truex"},
        {"invoice", std::nullopt, base::Dictionary{{"nameId", base::Value("7")}}, "invoice?nameId=7"},
        {"invoice", "", {}, "invoice"},
        {std::nullopt, std::nullopt, {}, "invoice"},
        {std::nullopt, std::nullopt, base::Dictionary{{"nameId", base::Value("9")}}, "invoice?nameId=9"},
        {"homepage", "homepage", {}, "homepage"},
        {"report", "report", base::Dictionary{{"rptDef", base::Value("X")}}, "report"},
    };
    const ZKWHandleViewRequest handler;
    for (const Case& c : cases) {
        EXPECT_EQ(handler.relativePathForType(c.type, c.id, c.parameters), c.route)
            << c.type.value_or("nil") << " " << c.id.value_or("nil");
    }
}

TEST(ZKWHandleViewRequest, ContentIdIsTheIdExceptForReportsAndEmptyIds) {
    const ZKWHandleViewRequest handler;
    EXPECT_EQ(handler.contentIdForType("invoice", "12"), "12");
    EXPECT_EQ(handler.contentIdForType("path", "importzelkaradesktop"), "importzelkaradesktop");
    const std::string report = handler.contentIdForType("report", "ProfitAndLoss");
    ASSERT_TRUE(report.starts_with("report+")) << report;
    // The generated part cannot be predicted, so the test fixes its length, 36 characters after
    // the prefix, and then checks that a second call gives another value.
    EXPECT_EQ(report.size(), std::string("report+").size() + 36);
    EXPECT_NE(handler.contentIdForType("report", "ProfitAndLoss"), report);  // every report view is new
    // An empty id cannot tell two views apart, so it takes the generated form with the type as
    // prefix, as a report does.
    EXPECT_TRUE(handler.contentIdForType("invoice", "").starts_with("invoice+"));
}

TEST(ZKWHandleViewRequest, OnlyUnavailablePathsAndNewWindowsOfSupportedTypesAreClaimed) {
    const ZKWHandleViewRequest handler;
    // The count is pinned, so adding or removing a supported type has to be matched here.
    EXPECT_EQ(ZKWHandleViewRequest::supportedTypes().size(), 27u);
    EXPECT_TRUE(ZKWHandleViewRequest::mainWindowTypes().empty());
    EXPECT_FALSE(handler.isMainWindowRequired("invoice"));
    struct Case {
        std::optional<std::string> type;
        std::optional<std::string> path;
        bool newWindow;
        bool claimed;
    };
    // The unavailable path is claimed with or without the flag, and even without a type. Other
    // requests need both the flag and a supported type, compared with case: "invoice" is claimed
    // with newWindow true but not with false, and "Invoice" is not claimed. The type "path" does
    // not qualify by itself, as "sales" shows. A missing path does not stop a supported type.
    const Case cases[] = {
        {"path", "importzelkaradesktop", false, true},
        {"path", "importzelkaradesktop", true, true},
        {std::nullopt, "importzelkaradesktop", false, true},
        {"invoice", "x", true, true},
        {"printchecks", std::nullopt, true, true},
        {"reconcileReport", std::nullopt, true, true},
        {"invoice", "x", false, false},
        {"customer", "x", true, false},
        {"Invoice", "x", true, false},
        {"path", "sales", true, false},
        {std::nullopt, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        // The id stays "1" and the last argument null, so type, path and flag alone make the
        // difference between rows.
        EXPECT_EQ(handler.canHandleView(c.type, "1", c.path, c.newWindow, nullptr), c.claimed)
            << c.type.value_or("nil") << " " << c.path.value_or("nil") << " " << c.newWindow;
    }
}

// A front company session with one window; navigation commands are recorded instead of begun.
class ViewRequestNavigationTest : public apptest::AppContextTest {
protected:
    // Shared state is reset first, and the fakes are installed before the manager is fetched and
    // asked for a window, so that the session is built from them.
    void SetUp() override {
        AppContextTest::SetUp();
        ui::Application::reset();
        ui::User::shared().reset();
        ZKNCompanyControllerServices services;
        services.makeSignOnManager = [] { return std::make_shared<zktest::NiceSignOnManager>(); };
        services.makeWindowController = [] { return std::make_shared<zktest::NiceWindowController>(); };
        ZKNCompanyControllerServices::install(std::move(services));
        manager = ZKNCompaniesManager::sharedInstance();
        (void)manager->frontCompanyController()->createZKWWindowController();
        // A command of another class would be recorded as a null pointer by the cast, so a test
        // must check an entry before reading it.
        ZKPNavigationCommand::setStarter([this](const std::shared_ptr<ZKPNavigationCommand>& command) {
            started.push_back(std::dynamic_pointer_cast<OpenZKWWindowNavigationCommand>(command));
        });
    }
    // The queue is drained while the starter and the manager still exist. The starter captures
    // this fixture, so it has to be removed before the fixture goes.
    void TearDown() override {
        zktest::pumpPending();
        ZKPNavigationCommand::setStarter({});
        manager->terminate();
        manager.reset();
        ZKNCompaniesManager::cleanup();
        ZKNCompanyControllerServices::install({});
        ui::User::shared().reset();
        ui::Application::reset();
        AppContextTest::TearDown();
    }

    std::shared_ptr<ZKNCompaniesManager> manager;
    std::vector<std::shared_ptr<OpenZKWWindowNavigationCommand>> started;
    const std::optional<net::URL> base = net::URL::parse("https://host:8443/app/");
};

TEST_F(ViewRequestNavigationTest, AnUnavailablePathShowsTheAlertInsteadOfAWindow) {
    // The answer is lined up before the alert appears, so the sheet finds its click waiting when
    // the queue runs.
    ui::User::shared().willClick("OK");
    ZKWHandleViewRequest().navigate(base, "path", "importzelkaradesktop", "main", std::nullopt);
    EXPECT_TRUE(ui::User::shared().records().empty());  // on the main queue, later
    zktest::pumpPending();
    EXPECT_TRUE(started.empty());
    ASSERT_EQ(ui::User::shared().records().size(), 1u);
    const auto& shown = ui::User::shared().records().back();
    EXPECT_EQ(shown.kind, "sheet");
    EXPECT_EQ(shown.messageText, "Sorry. This feature is unavailable, but we hope to have it done soon.");
    EXPECT_EQ(shown.informativeText, "");
    EXPECT_EQ(shown.buttons, std::vector<std::string>{"OK"});
}

TEST_F(ViewRequestNavigationTest, ANewWindowCommandGetsTheRouteAndParameters) {
    const base::Dictionary parameters{{"rptDef", base::Value("X")}, {"from", base::Value("2024")}};
    // Two requests are queued back to back; the checks below also rely on their commands arriving
    // in the same order.
    ZKWHandleViewRequest().navigate(base, "report", "ProfitAndLoss", "ignored", parameters);
    ZKWHandleViewRequest().navigate(base, "path", "sales/customers?newWindow=true", std::nullopt, std::nullopt);
    EXPECT_TRUE(started.empty());
    zktest::pumpPending();
    ASSERT_EQ(started.size(), 2u);
    ASSERT_TRUE(started[0] && started[1]);
    EXPECT_EQ(started[0]->zkwDeepLink(), "report?rptId=X");
    // The parameters travel whole beside the route: "from" does not appear in "report?rptId=X",
    // and rptDef is still passed on although the route has used it.
    EXPECT_EQ(started[0]->queryStringParameters(), parameters);
    EXPECT_TRUE(started[0]->openInNewWindow());
    EXPECT_TRUE(started[0]->makeWindowKey());
    EXPECT_EQ(started[1]->zkwDeepLink(), "sales/customers?");
    // Missing parameters stay missing; they do not turn into an empty dictionary.
    EXPECT_EQ(started[1]->queryStringParameters(), std::nullopt);
    EXPECT_TRUE(ui::User::shared().records().empty());
}

TEST_F(ViewRequestNavigationTest, ARouteThatIsNoURLIsLoggedAndOpensNothing) {
    zktest::LogCapture log;
    // The space makes this route unusable as a URL. The next request has a well-formed route but
    // no base, and it ends in the same log line, which names the route.
    ZKWHandleViewRequest().navigate(base, "path", "sales customers", std::nullopt, std::nullopt);
    ZKWHandleViewRequest().navigate(std::nullopt, "invoice", "12", std::nullopt, std::nullopt);
    zktest::pumpPending();
    EXPECT_TRUE(started.empty());
    const std::string text = log.text();
    EXPECT_NE(text.find("Invalid for navigation url: sales customers"), std::string::npos) << text;
    EXPECT_NE(text.find("Invalid for navigation url: invoice?txnId=12"), std::string::npos) << text;
}

}  // namespace
