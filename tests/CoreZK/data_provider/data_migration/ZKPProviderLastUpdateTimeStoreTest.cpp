// A cache whose migrations list names a clearing handler, opened with the store the product installs: the
// handler's entity types lose their synchronisation marks in the company's cache, and the next refresh
// asks the local test service for them in full while the other types are asked for their changes only.
#include "data_provider/data_migration/ZKPProviderLastUpdateTimeStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../CacheTestSupport.h"
#include "CoreZK/data_transfer/V3FetcherOutcomeDelegate.h"
#include "Stalwick/config/ConfigTestSupport.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "data_transfer/ZKPV3DataFetcher.h"
#include "error_handling/ZKPError.h"
#include "ftu/FTUManager.h"
#include "net/TrustSettings.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "support/V3BatchService.h"

namespace {

using zktest::TestService;
using zktest::V3BatchService;

using EndDelegate = v3test::OutcomeDelegate;

// What one batch item asks for: the entity of a query ("FROM <name>"), or the entities of a change query.
struct Asked {
    std::string query;
    std::string changesOf;
};

Asked asked(const V3BatchService::Item& item) {
    Asked made;
    if (item.query) {
        made.query = *item.query;
        return made;
    }
    const std::string key = "\"Entities\":\"";
    if (auto at = item.json.find(key); at != std::string::npos)
        made.changesOf = item.json.substr(at + key.size(), item.json.find('"', at + key.size()) - at - key.size());
    return made;
}

std::string entityOfQuery(const std::string& query) {
    const std::string from = "FROM ";
    const auto at = query.find(from);
    if (at == std::string::npos) return {};
    const auto start = at + from.size();
    return query.substr(start, query.find(' ', start) - start);
}

class ClearingMigrationTest : public cachetest::DBManagerTest {
protected:
    void SetUp() override {
        DBManagerTest::SetUp();
        ZKPLastUpdateTimeStore::setShared(std::make_shared<ZKPProviderLastUpdateTimeStore>());
        ZKPDataAccessor::cleanUpAccessors();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        ZKPAppConfig::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
        const std::string url = ZKPAppConfig::sharedInstance()->v3ServiceBaseURL() + "/batch";
        batch = std::make_unique<V3BatchService>(url.substr(service.url("").size()));
        // Nothing has changed on the service: every query and every change query answers none.
        batch->setScript([](const V3BatchService::Call& call) {
            std::vector<std::string> items;
            for (const auto& item : call.items) {
                const Asked what = asked(item);
                items.push_back(what.query.find("COUNT(*)") != std::string::npos
                                    ? V3BatchService::countItem(item.bId, 0)
                                : what.query.empty() ? V3BatchService::cdcItem(item.bId, what.changesOf, {})
                                                     : V3BatchService::queryItem(item.bId, entityOfQuery(what.query), {}));
            }
            return V3BatchService::batch(items);
        });
        service.install(*batch);
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) {
            ZKPV3DataFetcher::consumingQueue()->sync([] {});
            ZKPV3DataFetcher::persistenceQueue()->sync([] {});
            ZKPDBManager::sharedInstance()->operationQueue()->waitUntilAllOperationsAreFinished();
            zktest::pumpPending(0.05);
        }
        ZKPDataAccessor::cleanUpAccessors();
        ZKPLastUpdateTimeStore::setShared(nullptr);
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        resources.reset();
        DBManagerTest::TearDown();
    }

    // The shipped resources, with one more migration after the shipped ones that names the handler.
    void shipWithClearingMigration(const std::string& handler) {
        const char* source = std::getenv("ZK_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const std::string shipped = std::string(source) + "/resources";
        resources = std::make_unique<configtest::TemporaryResources>();
        auto names = base::Files::list(shipped);
        ASSERT_TRUE(names.has_value());
        for (const auto& name : *names) {
            if (base::Files::isDirectory(shipped + "/" + name)) continue;
            auto content = base::Files::readFile(shipped + "/" + name);
            ASSERT_TRUE(content.has_value()) << name;
            std::string text(content->view());
            if (name == "data_migrations.xml") {
                const auto end = text.find("</dataMigrations>");
                ASSERT_NE(end, std::string::npos);
                text.insert(end, "<dataMigration name=\"Clearing\" version=\"900\" handlerClassName=\"" + handler + "\"/>");
            }
            resources->write(name, text);
        }
    }
    // A refresh of the open cache with the shipped profile, to its end: what each batch item asked for.
    std::vector<Asked> refresh() {
        auto delegate = std::make_shared<EndDelegate>();
        const std::size_t before = batch->callCount();
        auto fetcher = ZKPV3DataFetcher::dataFetcher();  // held until the transfer ends
        fetcher->refreshLocalCache(delegate);
        EXPECT_TRUE(zktest::pumpUntil([&] { return !delegate->outcome.empty(); }, 60));
        EXPECT_EQ(delegate->outcome, "completed");
        std::vector<Asked> items;
        for (const auto& call : batch->calls())
            if (call.number >= before)
                for (const auto& item : call.items) items.push_back(asked(item));
        return items;
    }
    static bool queried(const std::vector<Asked>& items, const std::string& entity) {
        for (const auto& item : items)
            if (entityOfQuery(item.query) == entity && item.query.find("COUNT(*)") == std::string::npos) return true;
        return false;
    }
    static bool askedForChanges(const std::vector<Asked>& items, const std::string& entity) {
        for (const auto& item : items)
            if (item.changesOf == entity) return true;
        return false;
    }

    std::unique_ptr<V3BatchService> batch;  // outlives the service's handlers
    TestService service;
    std::unique_ptr<configtest::TemporaryResources> resources;
};

TEST_F(ClearingMigrationTest, TheHandlersTypesAreFetchedInFullAfterTheOpen) {
    // A company cache of the shipped schema after a completed refresh: marks for the types it fetched.
    auto db = ZKPDBManager::sharedInstance();
    ASSERT_TRUE(db->openOrCreateDB(nullptr));
    const base::Date fetched(1.7e9);
    for (const char* type : {"invoice", "estimate", "sales_receipt", "payment", "customer", "item"})
        ASSERT_TRUE(ZKPDataAccessor::setLastUpdateTimeForData(fetched, std::string(type), fetched)) << type;
    ASSERT_TRUE(ZKPDataAccessor::setLastSyncCompletionTimestamp(base::Clock::now()));
    ZKPDBManager::cleanup();

    // A newer client's migrations: one that clears the marks of the transactions.
    shipWithClearingMigration("ZKPTransactionClearUpdateTimesMigration");
    db = ZKPDBManager::sharedInstance();
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(db->openOrCreateDB(&error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 28) << "the cache needs data fetched again";
    EXPECT_EQ(db->dataVersion(), base::Decimal::fromInt64(900));
    for (const char* type : {"invoice", "estimate", "sales_receipt", "payment"})
        EXPECT_FALSE(ZKPDataAccessor::hasDataBeenFetched(std::string(type))) << type;
    for (const char* type : {"customer", "item"})
        EXPECT_EQ(ZKPDataAccessor::getLastUpdateTimeForData(std::string(type)), fetched) << type;

    const auto next = refresh();
    for (const char* entity : {"Invoice", "Estimate", "SalesReceipt", "Payment"}) {
        EXPECT_TRUE(queried(next, entity)) << entity << " in full";
        EXPECT_FALSE(askedForChanges(next, entity)) << entity;
    }
    for (const char* entity : {"Customer", "Item"}) {
        EXPECT_TRUE(askedForChanges(next, entity)) << entity << " changes only";
        EXPECT_FALSE(queried(next, entity)) << entity;
    }
}

}  // namespace
