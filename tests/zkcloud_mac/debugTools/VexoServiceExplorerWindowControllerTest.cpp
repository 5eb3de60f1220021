/*
 * Checks the explorer window against the local test service: login notifications set its company
 * line, and the service chosen in the pop-up is called and its answer shown. A call sets the
 * waiting label at once and the outcome arrives later, so the tests pump until it is there. Making
 * the window key rebuilds the pop-up and resets the label, so a choice has to be made after that.
 */
#include "debugTools/VexoServiceExplorerWindowController.h"

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "login/ZKNSignOnNotifications.h"
#include "oauth/OAuthMobileApp.h"
#include "ui/PopUpButton.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "zkcloud_mac/zkw/services/vexoTestSupport.h"
#include "zkw/services/VexoDashboardInsightsService.h"

namespace vexotest {
namespace {

class ExplorerTest : public VexoServiceTest {
protected:
    // The explorer is released while the companies manager still exists, and the base fixture goes
    // last.
    void TearDown() override {
        explorer.reset();
        ZKNCompaniesManager::sharedInstance()->terminate();
        ZKNCompaniesManager::cleanup();
        VexoServiceTest::TearDown();
    }
    // A signed-in context whose company's service lives at baseUri.
    std::shared_ptr<ZKPUserCompanyContext> signedIn(std::optional<std::string> baseUri) {
        // This context is separate from shell->context, so a test can vary the address and the
        // login status freely. std::nullopt gives a company without an address.
        auto context = std::make_shared<ZKPUserCompanyContext>();
        auto realm = apptest::makeRealm(kRealmId, "Ruby Tools");
        realm->service()->setBaseUri(std::move(baseUri));
        context->setCurrentRealm(realm);
        context->setLoginStatus(1);
        return context;
    }
    std::shared_ptr<VexoServiceExplorerWindowController> open() {
        explorer = VexoServiceExplorerWindowController::make();
        (void)explorer->window();
        return explorer;
    }

    std::shared_ptr<VexoServiceExplorerWindowController> explorer;
};

TEST_F(ExplorerTest, CompanyLineFollowsSignInAndSignOut) {
    // Status 2 is set before opening, so the line starts out empty and the later text must come
    // from the notification.
    shell->context->setLoginStatus(2);
    open();
    EXPECT_EQ(explorer->companyNameField()->stringValue(), "");
    auto context = signedIn("https://app.zelkara-online.example/app/zkw-42/");
    base::NotificationCenter::defaultCenter().post(kZKPN_LOGIN_SUCCESSFUL, context);
    zktest::pumpPending();
    // The short name is the last part of the address path, with the closing slash ignored:
    // ".../app/zkw-42/" gives "zkw-42".
    EXPECT_EQ(explorer->companyNameField()->stringValue(), std::string("Ruby Tools (zkw-42, ") + kRealmId + ")");
    base::NotificationCenter::defaultCenter().post(kZKPN_LOGOUT_SUCCESSFUL);
    zktest::pumpPending();
    EXPECT_EQ(explorer->companyNameField()->stringValue(), "");
    EXPECT_FALSE(explorer->userCompanyContext());
}

TEST_F(ExplorerTest, CompanyLineCases) {
    EXPECT_EQ(VexoServiceExplorerWindowController::companyLine(nullptr), "");
    EXPECT_EQ(VexoServiceExplorerWindowController::companyLine(signedIn(std::nullopt)),
              std::string("Ruby Tools (unknown, ") + kRealmId + ")");
    // The address is valid here, so the empty line results from status 3 alone.
    auto signedOut = signedIn("https://host/inst");
    signedOut->setLoginStatus(3);
    EXPECT_EQ(VexoServiceExplorerWindowController::companyLine(signedOut), "");
}

TEST_F(ExplorerTest, PopUpIsRebuiltWhenTheWindowBecomesKey) {
    open();
    auto popup = explorer->requestURLPopUpButton();
    const auto titles = popup->itemTitles();
    // Asserted, because the lines below index the list up to 5.
    ASSERT_EQ(titles.size(), 6u);
    // rfind with position 0 can match at the start alone, so this tests a prefix and leaves the
    // rest of the address open.
    EXPECT_EQ(titles[0].rfind("VAVAccountsService (https://", 0), 0u);
    EXPECT_EQ(titles[5].rfind("ActivityFeedV2Service (", 0), 0u);
    // Selection and label are both moved off their initial state, so that the rebuild has
    // something to undo: index 3 must return to 0.
    popup->selectItemAtIndex(3);
    explorer->responseLabel()->setStringValue("something else");
    explorer->window()->makeKeyAndOrderFront();
    zktest::pumpPending();
    EXPECT_EQ(popup->indexOfSelectedItem(), 0);
    EXPECT_EQ(popup->itemTitles(), titles);
    EXPECT_EQ(explorer->responseLabel()->stringValue(), "Waiting for you to do something.");
}

TEST_F(ExplorerTest, CallShowsTheJSONOrTheErrorUnderItsLabel) {
    open();
    service.reply("GET", "/vexoOAuthService/dashboardInsights/accountBalances", json(R"({"balance": 12})"));
    explorer->requestURLPopUpButton()->selectItemAtIndex(2);  // VexoDashboardInsightsService
    explorer->tryServiceAction();
    // Read before any pumping, while the request is still under way.
    EXPECT_EQ(explorer->responseLabel()->stringValue(), "Retrieving data from the server...");
    ASSERT_TRUE(zktest::pumpUntil([&] { return explorer->response() != nullptr; }));
    EXPECT_EQ(explorer->responseLabel()->stringValue(), "JSON response from server:");
    EXPECT_NE(explorer->responseTextView()->string().find("balance"), std::string::npos);

    service.reply("GET", "/vexoOAuthService/dashboardInsights/accountBalances", json("{}", 500));
    explorer->tryServiceAction();
    EXPECT_EQ(explorer->responseTextView()->string(), "") << "the previous answer is gone";
    // The wait is on the label, since it is what tells a failed call from an answered one.
    ASSERT_TRUE(zktest::pumpUntil([&] { return explorer->responseLabel()->stringValue() == "Error! Message:"; }));
    EXPECT_NE(explorer->responseTextView()->string().find("Code=500"), std::string::npos);

    auto mock = std::make_shared<VexoServiceResponse>(base::Value(base::Dictionary{{"k", base::Value("v")}}),
                                                      "VexoDashboardInsightsService", true);
    // Handing the response straight to the callback needs no request. The true passed to its
    // constructor is what selects the mock label.
    explorer->serviceRetrievedResponse(explorer->services()[2], mock);
    EXPECT_EQ(explorer->responseLabel()->stringValue(), "Mock JSON data:");
}

}  // namespace
}  // namespace vexotest
