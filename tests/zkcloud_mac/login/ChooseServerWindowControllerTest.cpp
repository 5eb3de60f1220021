#include "login/ChooseServerWindowController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "config/OAuthManagerInterface.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPEndpointTable.h"
#include "login/MRUList.h"
#include "net/ZKPRESTService.h"
#include "support/RunLoopPump.h"
#include "ui/Application.h"
#include "ui/ArrayController.h"
#include "ui/Button.h"
#include "ui/TextField.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "data_provider/ZKPDataManagerInterface.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "utilities/ZKPUtilities.h"
#include "zkcloud_mac/support/FakeSignOnManager.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkcloud_mac/support/FakeWindowController.h"

namespace {

std::vector<std::string> gLog;

// A company window that logs its messages and calls.
std::shared_ptr<zktest::NiceWindowController> loggingWindow() {
    auto made = std::make_shared<zktest::NiceWindowController>("window", ui::Window::make("Company", {0, 0, 400, 300}));
    made->log = &gLog;
    return made;
}

// The sign-in manager: a new environment starts a sign-in against the configured host.
class LoggingSignIn : public OAuthManagerInterface {
public:
    void environmentChanged() override {
        gLog.push_back("sign-in at " + ZKPAppConfig::sharedInstance()->getServerUrl().value_or("(none)"));
    }
};

class RecordingDataManager : public ZKPDataManagerInterface {
public:
    void closeLocalCache() override {}
    void setRefreshDuration(double seconds) override { durations.push_back(seconds); }
    std::vector<double> durations;
};

class ChooseServerWindowControllerTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        AppContextTest::SetUp();
        gLog.clear();
        ui::Application::reset();
        ZKPAppConfig::sharedInstance()->setupDefaults();
        ZKNCompanyControllerServices services;
        services.makeSignOnManager = [] {
            auto sso = std::make_shared<zktest::NiceSignOnManager>();
            ON_CALL(*sso, logout).WillByDefault([] { gLog.push_back("sign-out"); });
            return sso;
        };
        services.makeWindowController = [] { return loggingWindow(); };
        ZKNCompanyControllerServices::install(std::move(services));
        company = CompanyController::make<ZKNCompanyController>();
        ZKNCompaniesManager::sharedInstance()->setCompanyControllers({company});
        OAuthManagerInterface::setShared(signIn);
        ZKPDataManagerInterface::setShared(data);
        changed = base::NotificationCenter::defaultCenter().addObserver(kZKW_ENVIRONMENT_CHANGED, nullptr, [](const base::Notification&) {
            gLog.push_back("environment changed, content host " + ZKPAppConfig::sharedInstance()->ipdHostUrl().value_or("(none)"));
        });
    }
    void TearDown() override {
        changed = {};
        if (chooser) chooser->close();
        chooser.reset();
        company->closeWindowsExceptFor(nullptr);
        company.reset();
        ZKNCompaniesManager::cleanup();
        ZKNCompanyControllerServices::install({});
        ZKPDataManagerInterface::setShared(nullptr);
        ZKPRESTService::setUseOldHTTPCode(false);
        ui::Application::reset();
        AppContextTest::TearDown();
    }
    void open() {
        chooser = ChooseServerWindowController::make();
        chooser->showWindow();
    }
    static std::string url(std::string_view key) { return ZKPAppConfig::sharedInstance()->localizedURLForKey(key).value_or(""); }
    void typeKey(const std::string& characters) { chooser->keyDown(ui::Event::keyDown(characters)); }
    std::string selectedName() const {
        const auto selected = chooser->environmentServersAC()->selectedObject();
        return selected.asDictionary() ? selected.asDictionary()->get(ZKN_KEY_serverName).stringValue() : std::string();
    }

    base::Clock::VirtualScope clock;
    std::shared_ptr<LoggingSignIn> signIn = std::make_shared<LoggingSignIn>();
    std::shared_ptr<RecordingDataManager> data = std::make_shared<RecordingDataManager>();
    std::shared_ptr<ZKNCompanyController> company;
    std::shared_ptr<ChooseServerWindowController> chooser;
    base::ObserverToken changed;
};

TEST_F(ChooseServerWindowControllerTest, ThirteenRecordsResolvedThroughTheEndpointTable) {
    const auto servers = ChooseServerWindowController::environmentServersArray();
    std::vector<std::string> names;
    for (const auto& server : servers) names.push_back(server.asDictionary()->get(ZKN_KEY_serverName).stringValue());
    EXPECT_EQ(names, (std::vector<std::string>{"Stage", "DevInt", "QA", "RTB", "DevLocal1", "DevLocal2", "DevLocal3", "Perf",
                                               "Silver-develop", "Silver-release", "Silver-master", "Golden", "Prod"}));
    const auto& stage = *servers[0].asDictionary();
    EXPECT_EQ(stage.get(KEY_hostUrl).stringValue(), url(STAGE_HOST_URL));
    EXPECT_EQ(stage.get(KEY_ipdHostUrl).stringValue(), url(IPD_HOST_STAGE));
    EXPECT_EQ(stage.get(KEY_testDriveInvoicePDFUrl).stringValue(), url("TEST_DRIVE_PDF_INVOICE_URL_STAGE"));
    EXPECT_EQ(stage.get(KEY_transactionEmailLogoUrl).stringValue(), url("TRANSACTION_EMAIL_LOGO_URL_STAGE"));
    EXPECT_EQ(servers[7].asDictionary()->get(KEY_ipdHostUrl).stringValue(), url(IPD_HOST_QA2));
    EXPECT_EQ(servers[7].asDictionary()->get(KEY_testDriveEstimatePDFUrl).stringValue(), url("TEST_DRIVE_PDF_ESTIMATE_URL_QA"));
    // A Silver record has the name and the host only.
    EXPECT_EQ(servers[10].asDictionary()->keys(), (std::vector<std::string>{std::string(ZKN_KEY_serverName), std::string(KEY_hostUrl)}));
}

TEST_F(ChooseServerWindowControllerTest, FirstOpeningSelectsQAAndOKStoresTheSettingsOnly) {
    const auto server = ZKPAppConfig::sharedInstance()->getServerUrl();
    open();
    EXPECT_EQ(chooser->initialServerSelection(), 2);
    EXPECT_EQ(selectedName(), "QA");
    EXPECT_EQ(chooser->reliabilityView()->stringValue(), "100");
    EXPECT_EQ(chooser->refreshDurationView()->stringValue(), "300");
    EXPECT_EQ(chooser->clusterNumber()->stringValue(), "2");
    EXPECT_EQ(chooser->useOldHTTPlib()->state(), ui::ControlState::Off);

    chooser->reliabilityView()->setStringValue("87.5");
    chooser->refreshDurationView()->setStringValue("");
    chooser->clusterNumber()->setStringValue("7");
    chooser->useOldHTTPlib()->setState(ui::ControlState::On);
    chooser->done();
    EXPECT_TRUE(ZKPUtilities::getPersistentBoolWithKey(ZKP_KEY_NETWORK_RELIABILITY_AVAILABLE));
    EXPECT_EQ(ZKPUtilities::getPersistentDoubleWithKey(ZKP_KEY_NETWORK_RELIABILITY), 87.5);
    EXPECT_EQ(ZKPUtilities::getPersistentDoubleWithKey(ZKP_KEY_DATA_REFRESH_DURATION), 0);
    EXPECT_EQ(data->durations, std::vector<double>{0});
    EXPECT_EQ(ZKPUtilities::getPersistentLongWithKey(KEY_clusterNumber), 7);
    EXPECT_TRUE(ZKPUtilities::getPersistentBoolWithKey(KEY_USE_OLD_HTTP_LIB));
    EXPECT_EQ(ZKPAppConfig::sharedInstance()->defaultCDMVersion(), std::optional<std::string>("V3"));
    EXPECT_FALSE(ZKPUtilities::hasPersistentDataWithKey(KEY_SELECTED_SERVER_AVAILABLE));
    EXPECT_EQ(ZKPAppConfig::sharedInstance()->getServerUrl(), server);
    EXPECT_TRUE(gLog.empty());
    EXPECT_FALSE(chooser->window()->isVisible());

    // The next opening shows what was stored; a stored refresh of 0 shows as 300.
    open();
    EXPECT_EQ(chooser->reliabilityView()->stringValue(), "87.5");
    EXPECT_EQ(chooser->refreshDurationView()->stringValue(), "300");
    EXPECT_EQ(chooser->useOldHTTPlib()->state(), ui::ControlState::On);
}

TEST_F(ChooseServerWindowControllerTest, OpeningWritesNoDataSwitchAndCancelKeepsItUnset) {
    ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::nullopt);
    open();
    EXPECT_EQ(chooser->useV3services()->state(), ui::ControlState::On);
    EXPECT_EQ(ZKPAppConfig::sharedInstance()->defaultCDMVersion(), std::nullopt);
    chooser->cancel();
    EXPECT_EQ(ZKPAppConfig::sharedInstance()->defaultCDMVersion(), std::nullopt);
    EXPECT_FALSE(ZKPUtilities::hasPersistentDataWithKey(ZKP_KEY_NETWORK_RELIABILITY_AVAILABLE));

    ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::string("V2"));
    open();
    EXPECT_EQ(chooser->useV3services()->state(), ui::ControlState::Off);
    chooser->done();
    EXPECT_EQ(ZKPAppConfig::sharedInstance()->defaultCDMVersion(), std::optional<std::string>("V2"));
}

TEST_F(ChooseServerWindowControllerTest, ChoosingProdEndsTheOldSessionsBeforeTheNewSignIn) {
    ASSERT_TRUE(company->createZKWWindowController());
    ASSERT_TRUE(company->createZKWWindowController());
    const auto mru = MRUList::path();
    ASSERT_TRUE(mru);
    ASSERT_TRUE(base::Files::writeAtomically(*mru, base::Data::fromString("list")));
    ZKPAppConfig::sharedInstance()->setServerUrl(url(QAINT_HOST_URL));
    ZKPAppConfig::sharedInstance()->setIpdHostUrl(url(IPD_HOST_QA1));
    gLog.clear();
    open();
    chooser->environmentServersAC()->setSelectionIndex(12);
    chooser->done();
    EXPECT_EQ(gLog, (std::vector<std::string>{"window.close", "window.close", "sign-out", "sign-in at " + url(PROD_HOST_URL),
                                              "environment changed, content host " + url(IPD_HOST_QA1)}));
    EXPECT_TRUE(company->zkwWindowControllers().empty());
    EXPECT_EQ(ZKPUtilities::getPersistentLongWithKey(KEY_SELECTED_SERVER), 12);
    EXPECT_TRUE(ZKPUtilities::getPersistentBoolWithKey(KEY_SELECTED_SERVER_AVAILABLE));
    EXPECT_FALSE(base::Files::exists(*mru));
    EXPECT_EQ(ZKPAppConfig::sharedInstance()->getServerUrl(), url(PROD_HOST_URL));
    EXPECT_EQ(ZKPAppConfig::sharedInstance()->ipdHostUrl(), url(IPD_HOST_PROD));
    EXPECT_EQ(ZKPAppConfig::sharedInstance()->testDriveSalesReceiptPDFUrl(), url("TEST_DRIVE_PDF_SALESRECEIPT_URL_PROD"));

    // The next opening starts from the stored choice; Silver clears the six content addresses.
    open();
    EXPECT_EQ(selectedName(), "Prod");
    chooser->environmentServersAC()->setSelectionIndex(10);
    chooser->done();
    EXPECT_EQ(ZKPAppConfig::sharedInstance()->getServerUrl(), url(SILVER_MASTER_HOST_URL));
    EXPECT_EQ(ZKPAppConfig::sharedInstance()->ipdHostUrl(), std::nullopt);
    EXPECT_EQ(ZKPAppConfig::sharedInstance()->transactionEmailIconUrl(), std::nullopt);
    EXPECT_EQ(ZKPAppConfig::sharedInstance()->testDriveInvoicePDFUrl(), std::nullopt);
}

TEST_F(ChooseServerWindowControllerTest, TypeSelectRunsForOneSecondOnTheVirtualClock) {
    open();
    typeKey("d");
    EXPECT_EQ(selectedName(), "DevInt");
    base::Clock::advance(0.5);
    typeKey("e");
    EXPECT_EQ(selectedName(), "DevInt");
    EXPECT_EQ(chooser->typeSelectString(), "de");
    base::Clock::advance(0.9);  // the second key restarted the second
    EXPECT_EQ(chooser->typeSelectString(), "de");
    base::Clock::advance(0.2);
    EXPECT_EQ(chooser->typeSelectString(), "");
    EXPECT_FALSE(chooser->hasTypeSelectTimer());
    typeKey("s");
    EXPECT_EQ(selectedName(), "Stage");
    base::Clock::advance(1.0);
    typeKey("x");  // no match: the selection stays
    EXPECT_EQ(selectedName(), "Stage");
    base::Clock::advance(1.0);
    typeKey("P");
    EXPECT_EQ(selectedName(), "Perf");
}

}  // namespace
