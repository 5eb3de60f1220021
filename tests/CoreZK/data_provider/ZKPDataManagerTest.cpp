#include "data_provider/ZKPDataManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/NotificationCenter.h"
#include "config/ZKPAppConfig.h"
#include "error_handling/ZKPError.h"
#include "net/ZKPRESTService.h"
#include "support/RunLoopPump.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "utilities/ZKPForegroundAppTimer.h"
#include "utilities/ZKPUtilities.h"

namespace {

// What the fake fetchers were asked, in order.
struct Call {
    std::string fetcherClass;
    std::string operation;
    base::Value argument;
    std::shared_ptr<ZKPDataFetcherDelegate> delegate;
};
std::vector<Call> gCalls;

class FakeFetcher : public ZKPDataFetcherProtocol {
public:
    const std::string& uniqueId() const override { return id_; }
    bool isRefresher() const override { return refresher_; }
    void setRefresher(bool refresher) override { refresher_ = refresher; }

    void record(std::string op, const Delegate& d, base::Value arg = {}) {
        gCalls.push_back({className(), std::move(op), std::move(arg), d});
    }
    static base::Value entityArg(const Entity& e) { return e ? base::Value(e) : base::Value(); }

    void refreshLocalCache(const Delegate& d) override { record("refreshLocalCache", d); }
    void getAllData(const Delegate& d) override { record("getAllData", d); }
    void fetchNonTransactionFTUData(const Delegate& d) override { record("fetchNonTransactionFTUData", d); }
    void fetchTransactionFTUData(const Delegate& d) override { record("fetchTransactionFTUData", d); }
    void fetchPaidInvoices(const Delegate& d) override { record("fetchPaidInvoices", d); }
    void deleteCompanyLogo(const Delegate& d) override { record("deleteCompanyLogo", d); }
    void fetchCompanyLogoUrl(const Delegate& d) override { record("fetchCompanyLogoUrl", d); }
    void fetchEntityDetails(const Entity& e, bool deps, const Delegate& d) override {
        record(deps ? "fetchEntityDetails+deps" : "fetchEntityDetails", d, entityArg(e));
    }
    void fetchGeolocationWithAddress(const Entity& e, const Delegate& d) override {
        record("fetchGeolocationWithAddress", d, entityArg(e));
    }
    void fetchGeolocationsForAddresses(const base::Value& v, const Delegate& d) override {
        record("fetchGeolocationsForAddresses", d, v);
    }
    void uploadNewInvoice(const Entity& e, const Delegate& d) override { record("uploadNewInvoice", d, entityArg(e)); }
    void uploadNewSalesReceipt(const Entity& e, const Delegate& d) override { record("uploadNewSalesReceipt", d, entityArg(e)); }
    void uploadNewEstimate(const Entity& e, const Delegate& d) override { record("uploadNewEstimate", d, entityArg(e)); }
    void uploadNewReceivePayment(const Entity& e, const Delegate& d) override { record("uploadNewReceivePayment", d, entityArg(e)); }
    void uploadNewPurchase(const Entity& e, const Delegate& d) override { record("uploadNewPurchase", d, entityArg(e)); }
    void uploadNewCustomer(const Entity& e, const Delegate& d) override { record("uploadNewCustomer", d, entityArg(e)); }
    void uploadUpdatedCustomer(const Entity& e, const Delegate& d) override { record("uploadUpdatedCustomer", d, entityArg(e)); }
    void deleteCustomer(const Entity& e, const Delegate& d) override { record("deleteCustomer", d, entityArg(e)); }
    void uploadNewAttachable(const Entity& e, const Delegate& d) override { record("uploadNewAttachable", d, entityArg(e)); }
    void fetchTemporaryDownloadUrisForAttachablesWithIds(const base::Value& v, const Delegate& d) override {
        record("fetchTemporaryDownloadUrisForAttachablesWithIds", d, v);
    }
    void emailTransaction(const Entity&, const std::string& subject, const std::string& message,
                          const Delegate& d) override {
        record("emailTransaction", d, base::Value(subject + "|" + message));
    }
    Entity fetchRegisterForAccount(const Entity& e, const Delegate& d) override {
        record("fetchRegisterForAccount", d, entityArg(e));
        return e;
    }
    void uploadEntities(const base::Value& v, const Delegate& d, bool refresh) override {
        record(refresh ? "uploadEntities+refresh" : "uploadEntities", d, v);
    }

private:
    std::string id_ = ZKPUtilities::generateUniqueToken();
    bool refresher_ = false;
};

#define ZK_FAKE_FETCHER(Name)                                                       \
    class Name : public FakeFetcher {                                               \
    public:                                                                         \
        std::string className() const override { return #Name; }                    \
    };                                                                              \
    const base::Class& Name##Class = base::ClassBuilder<Name>(#Name);

ZK_FAKE_FETCHER(ZKPV3DataFetcher)
ZK_FAKE_FETCHER(ZKPV3DemoDataFetcher)
ZK_FAKE_FETCHER(ZKPDemoDataFetcher)
ZK_FAKE_FETCHER(ZKPDataFetcher)
ZK_FAKE_FETCHER(ZKPTabletDataFetcher)
#undef ZK_FAKE_FETCHER

class Client : public ZKPDataManagerDelegate {
public:
    bool canStart = true;
    bool withFailedWithError = false;
    bool withConflicts = false;
    std::vector<std::string> events;
    std::optional<base::Error> failure;
    std::optional<base::Dictionary> failureInfo;

    bool dataTransferCanStart() override {
        events.push_back("canStart");
        return canStart;
    }
    void dataReceived(const std::shared_ptr<base::Object>&) override { events.push_back("received"); }
    void dataTransferComplete() override { events.push_back("complete"); }
    void dataTransferFailed(const std::optional<base::Error>& error, bool cancelled) override {
        events.push_back(cancelled ? "failed-cancelled" : "failed");
        failure = error;
    }
    bool implementsDataTransferHadConflicts() const override { return withConflicts; }
    void dataTransferHadConflicts(const std::shared_ptr<base::Object>&) override { events.push_back("conflicts"); }
    bool implementsDataTransferFailedWithError() const override { return withFailedWithError; }
    void dataTransferFailedWithError(const base::Dictionary& info) override {
        events.push_back("failedWithError");
        failureInfo = info;
    }
};

class ZKPDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        reachability = std::make_shared<sys::ScriptableReachabilityBackend>();
        reachability->setFlags("0.0.0.0", sys::kReachabilityReachable);
        sys::Reachability::setBackend(reachability);
        ZKPAppContext::cleanup();
        ZKPAppContext::sharedInstance()->setLoginStatus(1);
        setV3(true);
        manager = ZKPDataManager::sharedInstance();
    }
    void TearDown() override {
        zktest::pumpPending();
        ZKPDataManager::cleanup();
        ZKPRESTService::cleanup();
        ZKPAppContext::cleanup();
        ZKPAppConfig::cleanup();
        sys::Reachability::setBackend(nullptr);
    }
    static void setV3(bool v3) { ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::string(v3 ? "V3" : "V2")); }
    std::shared_ptr<FakeFetcher> start(const std::shared_ptr<Client>& client) {
        return std::dynamic_pointer_cast<FakeFetcher>(manager->getDataFetcherForDelegate(client));
    }

    std::shared_ptr<sys::ScriptableReachabilityBackend> reachability;
    std::shared_ptr<ZKPDataManager> manager;
};

TEST_F(ZKPDataManagerTest, InstallsItselfAsTheSharedInterface) {
    EXPECT_EQ(ZKPDataManagerInterface::shared(), std::static_pointer_cast<ZKPDataManagerInterface>(manager));
}

TEST_F(ZKPDataManagerTest, ChoosesTheFetcherByDemoDataServicesAndRequest) {
    struct Case {
        bool demo, v3, tablet, geocoding;
        std::string expected;
    };
    for (const Case& c : {Case{true, true, false, true, "ZKPV3DemoDataFetcher"},
                          Case{true, true, false, false, "ZKPV3DemoDataFetcher"},
                          Case{true, false, false, true, "ZKPDemoDataFetcher"},
                          Case{false, true, false, true, "ZKPDataFetcher"},
                          Case{false, true, true, true, "ZKPTabletDataFetcher"},
                          Case{false, true, false, false, "ZKPV3DataFetcher"},
                          Case{false, false, false, false, "ZKPDataFetcher"},
                          Case{false, false, true, false, "ZKPTabletDataFetcher"}}) {
        SCOPED_TRACE(c.expected + (c.geocoding ? " geocoding" : "") + (c.demo ? " demo" : ""));
        gCalls.clear();
        ZKPAppContext::sharedInstance()->setIsRunningDemo(c.demo);
        setV3(c.v3);
        manager->setUseTabletDataFetcher(c.tablet);
        if (c.geocoding)
            manager->fetchGeolocationWithAddress(nullptr, nullptr);
        else
            manager->getAllData(nullptr);
        ASSERT_EQ(gCalls.size(), 1u);
        EXPECT_EQ(gCalls[0].fetcherClass, c.expected);
    }
}

TEST_F(ZKPDataManagerTest, EachForwarderReachesANewFetcherWithItsArgumentsAndTheManagerAsDelegate) {
    auto client = std::make_shared<Client>();
    // Any object stands for an entity.
    auto e = std::static_pointer_cast<base::Object>(std::make_shared<base::ErrorObject>(ZKPError(1)));
    const base::Value ids(base::Array{base::Value("1"), base::Value("2")});
    using Forward = std::function<void(ZKPDataManager&)>;
    struct Case {
        std::string operation;
        Forward call;
        base::Value argument;
    };
    const std::vector<Case> cases = {
        {"refreshLocalCache", [&](ZKPDataManager& m) { m.refreshLocalCache(client); }, {}},
        {"getAllData", [&](ZKPDataManager& m) { m.getAllData(client); }, {}},
        {"fetchNonTransactionFTUData", [&](ZKPDataManager& m) { m.fetchNonTransactionFTUData(client); }, {}},
        {"fetchTransactionFTUData", [&](ZKPDataManager& m) { m.fetchTransactionFTUData(client); }, {}},
        {"fetchPaidInvoices", [&](ZKPDataManager& m) { m.fetchPaidInvoices(client); }, {}},
        {"deleteCompanyLogo", [&](ZKPDataManager& m) { m.deleteCompanyLogo(client); }, {}},
        {"fetchCompanyLogoUrl", [&](ZKPDataManager& m) { m.fetchCompanyLogoUrl(client); }, {}},
        {"fetchEntityDetails+deps", [&](ZKPDataManager& m) { m.fetchEntityDetails(e, true, client); }, base::Value(e)},
        {"uploadNewInvoice", [&](ZKPDataManager& m) { m.uploadNewInvoice(e, client); }, base::Value(e)},
        {"uploadNewSalesReceipt", [&](ZKPDataManager& m) { m.uploadNewSalesReceipt(e, client); }, base::Value(e)},
        {"uploadNewEstimate", [&](ZKPDataManager& m) { m.uploadNewEstimate(e, client); }, base::Value(e)},
        {"uploadNewReceivePayment", [&](ZKPDataManager& m) { m.uploadNewReceivePayment(e, client); }, base::Value(e)},
        {"uploadNewPurchase", [&](ZKPDataManager& m) { m.uploadNewPurchase(e, client); }, base::Value(e)},
        {"uploadNewCustomer", [&](ZKPDataManager& m) { m.uploadNewCustomer(e, client); }, base::Value(e)},
        {"uploadUpdatedCustomer", [&](ZKPDataManager& m) { m.uploadUpdatedCustomer(e, client); }, base::Value(e)},
        {"deleteCustomer", [&](ZKPDataManager& m) { m.deleteCustomer(e, client); }, base::Value(e)},
        {"uploadNewAttachable", [&](ZKPDataManager& m) { m.uploadNewAttachable(e, client); }, base::Value(e)},
        {"fetchTemporaryDownloadUrisForAttachablesWithIds",
         [&](ZKPDataManager& m) { m.fetchTemporaryDownloadUrisForAttachablesWithIds(ids, client); }, ids},
        {"emailTransaction", [&](ZKPDataManager& m) { m.emailTransaction(e, "S", "M", client); }, base::Value("S|M")},
        {"fetchRegisterForAccount", [&](ZKPDataManager& m) { EXPECT_EQ(m.fetchRegisterForAccount(e, client), e); },
         base::Value(e)},
        {"uploadEntities+refresh", [&](ZKPDataManager& m) { m.uploadEntities(ids, client, true); }, ids},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        gCalls.clear();
        const auto before = manager->registeredTransferCount();
        c.call(*manager);
        ASSERT_EQ(gCalls.size(), 1u);
        EXPECT_EQ(gCalls[0].fetcherClass, "ZKPV3DataFetcher");
        EXPECT_EQ(gCalls[0].operation, c.operation);
        EXPECT_EQ(gCalls[0].argument, c.argument);
        EXPECT_EQ(gCalls[0].delegate.get(), static_cast<ZKPDataFetcherDelegate*>(manager.get()));
        EXPECT_EQ(manager->registeredTransferCount(), before + 1);
    }
}

TEST_F(ZKPDataManagerTest, RefreshPeriodDefaultsTo300) {
    for (auto [given, expected] : {std::pair{0.0, 300.0}, {-5.0, 300.0}, {60.0, 60.0}}) {
        manager->setRefreshDuration(given);
        EXPECT_EQ(manager->refreshDuration(), expected);
    }
}

TEST_F(ZKPDataManagerTest, TicksStartOneRefreshOnlyPastTheGuards) {
    auto refresher = start(std::make_shared<Client>());
    refresher->setRefresher(true);
    manager->refreshTimerFired();
    EXPECT_TRUE(gCalls.empty()) << "a refresh is running";
    manager->removeTuple(refresher);

    struct Case {
        std::string name;
        std::function<void()> set, reset;
    };
    auto context = ZKPAppContext::sharedInstance();
    const std::vector<Case> guards = {
        {"signed out", [&] { context->setLoginStatus(2); }, [&] { context->setLoginStatus(1); }},
        {"demo", [&] { context->setIsRunningDemo(true); }, [&] { context->setIsRunningDemo(false); }},
        {"read-only", [&] { context->setInReadOnlyOfflineMode(true); }, [&] { context->setInReadOnlyOfflineMode(false); }},
        {"offline",
         [&] {
             reachability->setFlags("0.0.0.0", 0);
             sys::Reachability::setBackend(reachability);
         },
         [&] { reachability->setFlags("0.0.0.0", sys::kReachabilityReachable); }},
    };
    for (const Case& g : guards) {
        SCOPED_TRACE(g.name);
        g.set();
        manager->refreshTimerFired();
        EXPECT_TRUE(gCalls.empty());
        g.reset();
    }
    manager->refreshTimerFired();
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].operation, "refreshLocalCache");
    EXPECT_EQ(gCalls[0].fetcherClass, "ZKPV3DataFetcher");
}

TEST_F(ZKPDataManagerTest, CancelledTransfersReachNoClientAndLeaveTheCancelledMap) {
    auto client = std::make_shared<Client>();
    auto first = start(client);
    manager->cancelQueuedTransfers();
    EXPECT_EQ(manager->registeredTransferCount(), 0u);
    EXPECT_EQ(manager->cancelledTransferCount(), 1u);
    EXPECT_TRUE(manager->getTupleForFetcher(first).has_value());
    EXPECT_TRUE(manager->fetcherCanStartDataTransfer(first));
    manager->fetcherReceivedData(first, nullptr);
    manager->fetcherCompletedDataTransfer(first);
    zktest::pumpPending();
    EXPECT_TRUE(client->events.empty());
    EXPECT_EQ(manager->cancelledTransferCount(), 0u);

    auto a = start(client);
    manager->cancelQueuedTransfers();
    auto b = start(client);
    manager->cancelQueuedTransfers();
    EXPECT_FALSE(manager->getTupleForFetcher(a).has_value());
    EXPECT_TRUE(manager->getTupleForFetcher(b).has_value());
}

TEST_F(ZKPDataManagerTest, FailureReachesTheClientByWhatItImplements) {
    for (bool withInfo : {false, true}) {
        SCOPED_TRACE(withInfo);
        auto client = std::make_shared<Client>();
        client->withFailedWithError = withInfo;
        auto fetcher = start(client);
        base::Dictionary info;
        info.set(std::string(ZKP_RESPONSE_TRANSFER_CANCELLED_KEY), base::Value(false));
        info.set(std::string(ZKP_RESPONSE_ERROR_KEY),
                 base::Value(base::Array{base::Value(std::make_shared<base::ErrorObject>(ZKPError(7))),
                                         base::Value(std::make_shared<base::ErrorObject>(ZKPError(9)))}));
        manager->fetcherDataTransferFailedWithError(fetcher, info);
        zktest::pumpPending();
        if (withInfo) {
            EXPECT_EQ(client->events, std::vector<std::string>{"failedWithError"});
            EXPECT_EQ(client->failureInfo, info);
        } else {
            EXPECT_EQ(client->events, std::vector<std::string>{"failed"});
            ASSERT_TRUE(client->failure.has_value());
            EXPECT_EQ(client->failure->code(), 7);
        }
        EXPECT_FALSE(manager->getTupleForFetcher(fetcher).has_value());
    }
}

TEST_F(ZKPDataManagerTest, ARefusalEndsTheRegistration) {
    auto client = std::make_shared<Client>();
    client->canStart = false;
    auto fetcher = start(client);
    EXPECT_FALSE(manager->fetcherCanStartDataTransfer(fetcher));
    EXPECT_FALSE(manager->getTupleForFetcher(fetcher).has_value());
}

TEST_F(ZKPDataManagerTest, ARefresherRefusedOnAFetcherThreadArmsTheTimerOnTheMainThread) {
    auto client = std::make_shared<Client>();
    client->canStart = false;
    auto fetcher = start(client);
    fetcher->setRefresher(true);
    std::thread([&] { EXPECT_FALSE(manager->fetcherCanStartDataTransfer(fetcher)); }).join();
    EXPECT_EQ(manager->refreshTimer()->timer(), nullptr);
    zktest::pumpPending();
    EXPECT_NE(manager->refreshTimer()->timer(), nullptr);
}

TEST_F(ZKPDataManagerTest, AConflictLeavesTheTransferRegisteredUntilItCompletes) {
    auto client = std::make_shared<Client>();
    client->withConflicts = true;
    auto fetcher = start(client);
    manager->fetcherDataTransferHadConflicts(fetcher, nullptr);
    zktest::pumpPending();
    EXPECT_TRUE(manager->getTupleForFetcher(fetcher).has_value());
    manager->fetcherCompletedDataTransfer(fetcher);
    zktest::pumpPending();
    EXPECT_EQ(client->events, (std::vector<std::string>{"conflicts", "complete"}));
    EXPECT_FALSE(manager->getTupleForFetcher(fetcher).has_value());
}

TEST_F(ZKPDataManagerTest, NoPermissionFailurePostsFeatureNoPermission) {
    std::vector<std::int64_t> posted;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_FEATURE_NO_PERMISSION, nullptr, [&](const base::Notification& n) {
            auto error = std::dynamic_pointer_cast<base::ErrorObject>(n.senderObject());
            posted.push_back(error ? error->error.code() : -1);
        });
    manager->dataTransferFailed(ZKPError(29), true);
    EXPECT_TRUE(posted.empty());
    manager->dataTransferFailed(ZKPError(28), false);
    EXPECT_TRUE(posted.empty());
    manager->dataTransferFailed(ZKPError(29), false);
    EXPECT_EQ(posted, std::vector<std::int64_t>{30});
}

}  // namespace
