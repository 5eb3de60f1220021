/*
 * Runs bank-feed code against a local test service, with a fake review model and cache refreshes
 * that stay open until a test ends them. SetUp replaces process-wide singletons and points them at
 * that service, and TearDown undoes this in an order that lets queued work finish first. Helper
 * state is touched on the processing queue, while notifications arrive as the main queue is pumped
 * and are collected in received. Tests therefore seed state, act through the queue, pump, and then
 * compare the notifications or the recorded requests.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/model/accounting/dtx/ZKPDTXReviewModelFake.h"
#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPAppContext.h"
#include "base/DispatchQueue.h"
#include "base/NotificationCenter.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataFetcherProtocol.h"
#include "data_provider/ZKPDataManager.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPDTXDataManager.h"
#include "data_provider/data_accessor/ZKPDTXDataManagerNotification.h"
#include "data_provider/data_accessor/ZKPDTXDataProcessorHelper.h"
#include "model/accounting/ZKPAccount.h"
#include "net/TrustSettings.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "support/BankFeedService.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"

namespace bankfeedtest {

// A cache refresh that only records who asked; the test ends it.
class RefreshFetcher : public ZKPDataFetcherProtocol {
public:
    // Gives the name ZKPV3DataFetcher, not that of this class, so code that looks at the name sees
    // that fetcher.
    std::string className() const override { return "ZKPV3DataFetcher"; }
    const std::string& uniqueId() const override { return id_; }
    bool isRefresher() const override { return refresher_; }
    void setRefresher(bool refresher) override { refresher_ = refresher; }
    // Stores the delegate without calling it, so the refresh stays pending until the test answers
    // through the delegate.
    void refreshLocalCache(const Delegate& delegate) override {
        refresher_ = true;
        // The parameter hides the member of the same name, so this-> is needed.
        this->delegate = delegate;
    }
    Delegate delegate;

private:
    // The object's address keeps ids distinct among live fetchers. The fixture holds each one it
    // makes until TearDown, so no address is reused during a test.
    std::string id_ = "refresh-" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
    bool refresher_ = false;
};

// The signed-in company (realm 123) with its cache holding the ledger accounts a1 and a2, the bank-feed
// service on the local test service, the fake review model, and cache refreshes recorded.
class BankFeedTest : public accessortest::AccessorTest {
protected:
    using Helper = ZKPDTXDataProcessorHelper;
    using NotificationPtr = std::shared_ptr<ZKPDTXDataManagerNotification>;
    using TransactionList = Helper::TransactionList;

    // The base opens the cache first, because the accounts are written to it at the end. The
    // singletons are dropped before they are configured, since settings made earlier would be lost
    // with the old instances.
    void SetUp() override {
        AccessorTest::SetUp();
        auto context = ZKPAppContext::sharedInstance();
        context->setLoginStatus(1);
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        ZKPAppConfig::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
        ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::string("V3"));
        const std::string company = ZKPAppConfig::sharedInstance()->kexPassThroughURL() + "/v1/company/123";
        // Cuts the service's base URL off the front to leave the path the handlers serve, ending
        // in /v1/company/123. The cut goes by length alone, so the pass-through URL must begin
        // with that base, which is why the server URL is set beforehand.
        bankFeed = std::make_unique<zktest::BankFeedService>(company.substr(service.url("").size()));
        service.install(*bankFeed);
        // Each fetcher is both kept and returned, so a test can reach the one the manager uses.
        // The lambda captures the fixture, so TearDown has to remove it.
        ZKPDataManager::setFetcherFactory([this](std::string_view) -> ZKPDataManager::Fetcher {
            auto fetcher = std::make_shared<RefreshFetcher>();
            refreshes.push_back(fetcher);
            return fetcher;
        });
        model = std::make_shared<dtxfake::FakeReviewModel>();
        // Installed before the data manager is dropped, so a manager created from here on finds
        // the fake in place.
        ZKPDTXReviewModel::install(model);
        ZKPDTXDataManager::cleanup();
        auto accounts = ZKPAccountDA::accessor();
        ASSERT_TRUE(accounts);
        for (const char* text : {R"({"Id":"a1","Name":"Checking","Active":true,"AccountType":"Bank"})",
                                 R"({"Id":"a2","Name":"Savings","Active":true,"AccountType":"Bank"})"})
            ASSERT_TRUE(accounts->updateOneEntity(accessortest::json(text)));
        // Records notifications in order of arrival. The block captures the fixture and must not
        // outlive it.
        token = base::NotificationCenter::defaultCenter().addObserver(
            ZKPN_DTX_RECONCILIATION_STATE_CHANGED, nullptr,
            [this](const base::Notification& n) { received.push_back(n.objectAs<ZKPDTXDataManagerNotification>()); });
    }
    void TearDown() override {
        // Dropped first, so that notifications delivered by the pump below no longer reach
        // received.
        token = {};
        zktest::pumpPending(0.05);
        // An empty synchronous block waits for the work queued ahead of it, so none of that work
        // runs while the singletons are torn down.
        Helper::processingQueue()->sync([] {});
        ZKPDTXDataManager::cleanup();
        ZKPDTXReviewModel::install(nullptr);
        // The cache connection goes with the data manager, so the base must be told before its own
        // TearDown would use the handle to switch tracing off.
        forgetConnection();
        ZKPDataManager::cleanup();
        ZKPDataManager::setFetcherFactory(nullptr);
        refreshes.clear();
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        AccessorTest::TearDown();
    }

    static std::shared_ptr<ZKPDTXAccount> account(const std::string& id) {
        auto made = std::make_shared<ZKPDTXAccount>();
        made->setZkwAccountId(id);
        made->setName("Checking");
        return made;
    }
    // The open balance is -10 for each transaction; a test that needs another amount sets it on
    // the result.
    static std::shared_ptr<ZKPDTXTransaction> txn(const std::string& id, const std::string& accountId = "a1") {
        auto made = std::make_shared<ZKPDTXTransaction>();
        made->setEntityId(id);
        made->setZkwAccountId(accountId);
        made->setOpenBalance(base::Decimal::fromString("-10"));
        return made;
    }
    // A null entry shows as "null" and a missing id as "?", so a comparison of whole lists also
    // shows where the gaps are.
    static std::vector<std::string> ids(const TransactionList& list) {
        std::vector<std::string> out;
        for (const auto& t : list) out.push_back(t ? t->entityId().value_or("?") : "null");
        return out;
    }

    // Runs the block on the processing queue, then delivers what it posted.
    template <class F>
    void onQueue(F block) {
        // The block has finished when sync returns, so it may capture locals by reference. Calling
        // this from the processing queue itself would deadlock.
        Helper::processingQueue()->sync(block);
        zktest::pumpPending(0.05);
    }
    // Account a1's helper state with the given for-review transactions.
    std::shared_ptr<dtxfake::FakeState> stateWith(const TransactionList& unaccepted, const TransactionList& accepted = {}) {
        onQueue([&] {
            Helper::sharedInstance()->processFetchAllUnacceptedDTXTransactionsForAccounts({account("a1")}, unaccepted,
                                                                                          std::nullopt);
        });
        auto state = internal("a1");
        if (state && !accepted.empty()) onQueue([&] { state->setAcceptedTransactions(accepted); });
        // Seeding may post notifications of its own; clearing them lets a test count from zero.
        received.clear();
        return state;
    }
    // The lookup runs on the processing queue so that it does not race with the helper's work. The
    // result is null if the account's state is not a FakeState or there is none.
    std::shared_ptr<dtxfake::FakeState> internal(const std::string& accountId) {
        std::shared_ptr<dtxfake::FakeState> state;
        Helper::processingQueue()->sync([&] {
            state = std::dynamic_pointer_cast<dtxfake::FakeState>(Helper::sharedInstance()->getInternalAccountWithId(accountId));
        });
        return state;
    }
    // Runs the main queue until `count` notifications have arrived.
    void waitForNotifications(std::size_t count) {
        ASSERT_TRUE(zktest::pumpUntil([&] {
            // Lets the queue finish before each count, so notifications posted from there can be
            // delivered by the next turn of the pump.
            Helper::processingQueue()->sync([] {});
            return received.size() >= count;
        }));
        // One more round after the count is reached lets surplus notifications arrive, so a later
        // check for an exact number can catch them.
        Helper::processingQueue()->sync([] {});
        zktest::pumpPending(0.05);
    }
    std::vector<zktest::TestService::Request> bankFeedRequests() const {
        std::vector<zktest::TestService::Request> out;
        for (auto& request : service.requests())
            if (request.path.starts_with(bankFeed->companyPath())) out.push_back(std::move(request));
        return out;
    }
    std::vector<std::string> requestedResources() const {
        std::vector<std::string> out;
        // The extra 1 skips the slash after the company path, so a path of that prefix plus "/abc"
        // gives "abc". Each path must have at least that slash.
        for (const auto& request : bankFeedRequests()) out.push_back(request.path.substr(bankFeed->companyPath().size() + 1));
        return out;
    }

    // Members are destroyed in reverse order, so this has to stay declared above service.
    std::unique_ptr<zktest::BankFeedService> bankFeed;  // outlives the service's handlers
    zktest::TestService service;
    std::shared_ptr<dtxfake::FakeReviewModel> model;
    std::vector<std::shared_ptr<RefreshFetcher>> refreshes;
    base::ObserverToken token;
    std::vector<NotificationPtr> received;
};

}  // namespace bankfeedtest
