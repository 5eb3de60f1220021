#include "ftu/FTUManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPAppContext.h"
#include "base/DispatchQueue.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDBManager.h"
#include "net/TrustSettings.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "oauth/OAuthRealmInfo.h"
#include "support/RunLoopPump.h"
#include "support/TestBundle.h"
#include "support/TestService.h"
#include "utilities/ZKPUtilities.h"

namespace {

using zktest::TestService;

base::Value stored(std::string_view key) { return ZKPUtilities::getPersistentDataWithKey(key); }

class FTUManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FTUManager::cleanup();
        FTUManager::setForOffering(std::nullopt, {});
        FTUManager::setCacheOperations({[this] { record("close"); }, [this] { record("open"); },
                                        [this] { record("delete"); }});
    }
    void TearDown() override {
        zktest::pumpPending();
        FTUManager::cleanup();
        FTUManager::setCacheOperations({});
        FTUManager::setForOffering(std::nullopt, {});
        ZKPAppContext::cleanup();
    }
    void record(const char* operation) {
        std::lock_guard lock(mutex);
        operations.push_back(operation);
    }
    std::vector<std::string> takeOperations() {
        std::lock_guard lock(mutex);
        return std::exchange(operations, {});
    }

    zktest::TestBundle bundle{base::Dictionary{{"CFBundleShortVersionString", base::Value("3.1")}}};
    std::shared_ptr<FTUManager> manager = std::make_shared<FTUManager>();
    std::mutex mutex;
    std::vector<std::string> operations;
};

TEST_F(FTUManagerTest, FirstUseEndsAndOnlyTheVersionTestStartsAgainWithANewVersion) {
    EXPECT_TRUE(manager->isFirstTimeUse());
    EXPECT_TRUE(manager->isFirstTimeUseOfCurrentVersion());
    manager->setCurrentFlow("signup");
    manager->setCurrentFlowStep(2);
    EXPECT_EQ(manager->currentFlow(), "signup");
    EXPECT_EQ(manager->currentFlowStep(), 2);

    manager->setNoLongerFirstTimeUse();
    EXPECT_FALSE(manager->isFirstTimeUse());
    EXPECT_FALSE(manager->isFirstTimeUseOfCurrentVersion());
    EXPECT_EQ(stored(kFTUAppVersionKey).stringValue(), "3.1");
    EXPECT_EQ(manager->currentFlow(), std::nullopt);
    EXPECT_EQ(manager->currentFlowStep(), 0);
    EXPECT_FALSE(ZKPUtilities::hasPersistentDataWithKey(kFTUCurrentFlowStepKey));

    zktest::TestBundle next{base::Dictionary{{"CFBundleShortVersionString", base::Value("3.2")}}};
    EXPECT_FALSE(manager->isFirstTimeUse());
    EXPECT_TRUE(manager->isFirstTimeUseOfCurrentVersion());

    // A delegate decides on the stored version; one without an answer leaves it to the manager.
    struct Decider : FTUManagerDelegate {
        std::optional<bool> isFirstTimeUseOfVersion(const std::string& version) override {
            seen = version;
            return answer;
        }
        std::optional<bool> answer;
        std::string seen;
    };
    auto decider = std::make_shared<Decider>();
    manager->setDelegate(decider);
    EXPECT_TRUE(manager->isFirstTimeUseOfCurrentVersion());
    decider->answer = false;
    EXPECT_FALSE(manager->isFirstTimeUseOfCurrentVersion());
    EXPECT_EQ(decider->seen, "3.1");
    manager->setDelegate(nullptr);

    manager->resetFTUOfCurrentVersion();
    EXPECT_EQ(stored(kFTUAppVersionKey).stringValue(), "0");
    EXPECT_FALSE(manager->isFirstTimeUse());
    EXPECT_TRUE(manager->isFirstTimeUseOfCurrentVersion());
}

TEST_F(FTUManagerTest, CountersCountUntilFrozenAndFlowsAreRemovedTogether) {
    EXPECT_FALSE(manager->isKeySet("Invoice"));
    EXPECT_EQ(manager->countUseOfKey("Invoice"), 0);
    EXPECT_EQ(manager->countUseOfKey("Invoice"), 1);
    EXPECT_EQ(manager->countUseOfKey("Invoice"), 2);
    EXPECT_TRUE(manager->isKeySet("Invoice"));
    EXPECT_EQ(manager->keyValue("Invoice"), 3);
    EXPECT_EQ(stored("FTUInvoice").integerValue(), 3);
    manager->setNoLongerCountingUseOfKey("Invoice");
    EXPECT_EQ(manager->countUseOfKey("Invoice"), -1);
    EXPECT_EQ(manager->countUseOfKey("Invoice"), -1);
    EXPECT_EQ(manager->keyValue("Invoice"), -1);
    manager->resetUseOfKey("Invoice");
    EXPECT_FALSE(manager->isKeySet("Invoice"));
    EXPECT_EQ(manager->keyValue("Invoice"), 0);

    manager->setCurrentFlow("tour");
    manager->setCurrentFlowStep(4);
    manager->setCurrentFlow(std::nullopt);
    EXPECT_FALSE(ZKPUtilities::hasPersistentDataWithKey(kFTUCurrentFlowKey));
    EXPECT_FALSE(ZKPUtilities::hasPersistentDataWithKey(kFTUCurrentFlowStepKey));
    EXPECT_EQ(manager->screenName(), "signup_sui");
    EXPECT_EQ(manager->categoryName(), "signup");
}

TEST_F(FTUManagerTest, ADiceRollStoresTheLiveSideOnceAndZeroForAnUnknownExperiment) {
    FTUManager::setForOffering("zkw-desktop", base::Dictionary{{"banner", base::Value(2)}});
    struct Case {
        const char* experiment;
        std::int64_t side;
    } cases[] = {{"unknown", 0}, {"banner", 2}};
    for (const Case& c : cases) {
        EXPECT_FALSE(manager->isExperimentSet(c.experiment)) << c.experiment;
        EXPECT_EQ(manager->diceRollForExperiment(c.experiment), c.side) << c.experiment;
        EXPECT_TRUE(manager->isExperimentSet(c.experiment)) << c.experiment;
        EXPECT_EQ(stored(std::string("FTUDiceRoll") + c.experiment), base::Value(c.side)) << c.experiment;
    }
    manager->forceDiceRollForExperiment("banner", 5);
    EXPECT_EQ(manager->diceRollForExperiment("banner"), 5);
    EXPECT_EQ(stored("FTUDiceRollbanner").integerValue(), 5);
    EXPECT_EQ(manager->getABExperimentsDictionary(),
              (base::Dictionary{{"banner", base::Value(5)}, {"unknown", base::Value(0)}}));
}

TEST_F(FTUManagerTest, ResetKeepsTheSidesOrGoesBackToTheDefaults) {
    FTUManager::setForOffering("zkw-desktop", base::Dictionary{{"a", base::Value(0)}, {"b", base::Value(0)}});
    manager->forceDiceRollForExperiment("a", 1);
    manager->forceDiceRollForExperiment("b", 2);
    manager->setNoLongerFirstTimeUse();
    (void)manager->countUseOfKey("Invoice");
    ZKPUtilities::addPersistentBoolWithKey("OtherKey", true);

    manager->resetFTU(true);
    EXPECT_TRUE(manager->isFirstTimeUse());
    EXPECT_FALSE(manager->isKeySet("Invoice"));
    EXPECT_TRUE(ZKPUtilities::getPersistentBoolWithKey("OtherKey"));
    EXPECT_EQ(stored("FTUDiceRolla").integerValue(), 1);
    EXPECT_EQ(stored("FTUDiceRollb").integerValue(), 2);
    EXPECT_EQ(manager->getABExperimentsDictionary(), (base::Dictionary{{"a", base::Value(1)}, {"b", base::Value(2)}}));
    EXPECT_EQ(takeOperations(), (std::vector<std::string>{"close", "delete"}));

    manager->resetFTU(false);
    EXPECT_FALSE(manager->isExperimentSet("a"));
    EXPECT_FALSE(manager->isExperimentSet("b"));
    EXPECT_EQ(manager->getABExperimentsDictionary(), (base::Dictionary{{"a", base::Value(0)}, {"b", base::Value(0)}}));
    EXPECT_EQ(takeOperations(), (std::vector<std::string>{"close", "delete"}));
}

TEST_F(FTUManagerTest, SwitchingTheFirstUseDatabaseClosesTheCacheAndReopensItOnlyDuringFirstUse) {
    auto context = ZKPAppContext::sharedInstance();
    manager->setUsingFTUDatabase(false);
    EXPECT_TRUE(takeOperations().empty());

    manager->setUsingFTUDatabase(true);
    EXPECT_TRUE(manager->isUsingFTUDatabase());
    EXPECT_TRUE(context->isRunningDemo());
    EXPECT_EQ(takeOperations(), (std::vector<std::string>{"close", "open"}));
    manager->setUsingFTUDatabase(true);
    EXPECT_TRUE(takeOperations().empty());

    manager->setNoLongerFirstTimeUse();
    manager->setUsingFTUDatabase(false);
    EXPECT_FALSE(manager->isUsingFTUDatabase());
    EXPECT_FALSE(context->isRunningDemo());
    EXPECT_EQ(takeOperations(), std::vector<std::string>{"close"});

    manager->resetDemoDB();
    EXPECT_EQ(takeOperations(), (std::vector<std::string>{"close", "delete", "open"}));
}

TEST_F(FTUManagerTest, RepliesThatBringNoTestsAreLoggedAndChangeNothing) {
    FTUManager::setForOffering("zkw-desktop", base::Dictionary{{"banner", base::Value(1)}});
    struct Case {
        const char* body;
        const char* logged;
    } cases[] = {
        {"not json", "Error when parsing JSON: "},
        {"\"a scalar\"", "Error when parsing JSON: "},
        {"", "Error when parsing JSON: "},
        {R"([{"abTests":{}}])", "Unexpected AB Test json [{\"abTests\":{}}]"},
        {R"({"tests":{"banner":0}})", "Unexpected AB Test json {\"tests\":{\"banner\":0}}"},
        {R"({"abTests":{"error":"suite unknown"}})", "AB Test error \"suite unknown\""},
        {R"({"abTests":{"tests":[1]}})", "AB Test error "},
    };
    for (const Case& c : cases) {
        zktest::LogCapture log;
        manager->handleABTestReply(base::Data::fromString(c.body));
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << c.body << "\n" << log.text();
        EXPECT_FALSE(manager->isExperimentSet("banner")) << c.body;
        EXPECT_EQ(manager->getABExperimentsDictionary(), (base::Dictionary{{"banner", base::Value(1)}}));
    }
    zktest::LogCapture log;
    manager->operationFailed(503, std::nullopt);
    EXPECT_NE(log.text().find("Data transfer failed with code: 503"), std::string::npos) << log.text();
    EXPECT_EQ(manager->performanceTimer(), nullptr);
}

// The A/B suite request, against the local service.
class FTUABTestTest : public FTUManagerTest {
protected:
    void SetUp() override {
        FTUManagerTest::SetUp();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        ZKPAppConfig::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
    }
    void TearDown() override {
        FTUManagerTest::TearDown();
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
    }
    TestService service;
};

TEST_F(FTUABTestTest, TheSharedManagerAsksForTheUnstoredExperimentsAndKeepsStoredSides) {
    FTUManager::setForOffering("zkw-desktop", base::Dictionary{{"stored", base::Value(1)},
                                                               {"fresh", base::Value(0)},
                                                               {"untold", base::Value(3)}});
    ZKPUtilities::addPersistentLongWithKey("FTUDiceRollstored", 2);
    service.reply("GET", "/mobile/abtest/v1/suite/*",
                  TestService::Reply::text(R"({"abTests":{"tests":{"stored":0,"fresh":1}}})", 200, "application/json"));

    // Made by the cache's first question; the request goes out later, from the main queue.
    auto shared = FTUManagerInterface::shared();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared, FTUManager::sharedInstance());
    EXPECT_EQ(FTUManagerInterface::installed(), shared);
    EXPECT_EQ(service.requestCount(), 0u);

    ASSERT_TRUE(zktest::pumpUntil([&] { return FTUManager::sharedInstance()->isExperimentSet("fresh"); }));
    ASSERT_EQ(service.requestCount(), 1u);
    auto request = service.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/mobile/abtest/v1/suite/zkw-desktop;test=fresh;test=untold");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_TRUE(FTUManager::sharedInstance()->abTestOperation());
    EXPECT_EQ(FTUManager::sharedInstance()->replyQueue()->label(), "com.zelkara.desktop.FTUManager.abTests");

    EXPECT_EQ(stored("FTUDiceRollfresh").integerValue(), 1);
    EXPECT_EQ(stored("FTUDiceRollstored").integerValue(), 2);  // the reply's side is ignored
    EXPECT_FALSE(FTUManager::sharedInstance()->isExperimentSet("untold"));
    EXPECT_EQ(FTUManager::sharedInstance()->getABExperimentsDictionary(),
              (base::Dictionary{{"stored", base::Value(2)}, {"fresh", base::Value(1)}, {"untold", base::Value(3)}}));

    FTUManager::cleanup();
    EXPECT_EQ(FTUManagerInterface::installed(), nullptr);
}

TEST_F(FTUABTestTest, NoRequestWhenEverySideIsStoredOrThereIsNoOffering) {
    manager->getABTestValues();
    FTUManager::setForOffering("zkw-desktop", base::Dictionary{{"a", base::Value(0)}});
    ZKPUtilities::addPersistentLongWithKey("FTUDiceRolla", 4);
    manager->getABTestValues();
    zktest::pumpPending();
    EXPECT_EQ(manager->abTestOperation(), nullptr);
    EXPECT_EQ(manager->getABExperimentsDictionary(), (base::Dictionary{{"a", base::Value(4)}}));
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(FTUABTestTest, TheDemoCompanyFetchesNothing) {
    ZKPAppContext::sharedInstance()->setIsRunningDemo(true);
    FTUManager::setForOffering("zkw-desktop", base::Dictionary{{"a", base::Value(0)}});
    (void)FTUManager::sharedInstance();
    zktest::pumpPending();
    EXPECT_EQ(service.requestCount(), 0u);
}

// The cache database manager asks the shared manager which database a demo opening takes.
TEST_F(FTUManagerTest, TheDemoCacheIsTheFirstUseDatabaseWhileFirstUseRuns) {
    auto context = ZKPAppContext::sharedInstance();
    context->setCurrentUserName("u");
    context->setCurrentAuthId("auth-1");
    auto realm = std::make_shared<OAuthRealmInfo>();
    realm->setId("demo-realm");
    context->setCurrentRealm(realm);
    context->setIsRunningDemo(true);
    auto db = ZKPDBManager::sharedInstance();
    EXPECT_EQ(db->getDBFileName(), db->getFirstTimeUseDBPath());
    FTUManager::sharedInstance()->setNoLongerFirstTimeUse();
    EXPECT_EQ(db->getDBFileName(), db->getDemoDBPath());
    ZKPDBManager::cleanup();
}

}  // namespace
