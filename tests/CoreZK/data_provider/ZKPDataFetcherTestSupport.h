/*
 * Supplies the fixture and the two recorders with which fetcher transfers are tested end to end.
 * FetcherTest signs in a company, points the configuration at a local service and installs a
 * RecordingProvider as the shared data provider and a RecordingDelegate as the listener. Delegate
 * callbacks and the two cache notifications end up in one event list, so a test can check their
 * order relative to each other. SetUp() and TearDown() can be called again within a test to start
 * afresh; configure() has to come after SetUp(), which itself applies an empty configuration.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/CacheTestSupport.h"
#include "CoreZK/support/AccountingTestConfiguration.h"
#include "app/ZKPAppContext.h"
#include "base/NotificationCenter.h"
#include "base/ObserverToken.h"
#include "base/Thread.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataFetcher.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "net/TrustSettings.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "oauth/OAuthMobileApp.h"
#include "oauth/OAuthRealmInfo.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "support/V2OpsService.h"

namespace fetchertest {

inline constexpr const char* kRealm = "4620";

// The cache writer and last-update-time store of the fetcher: records what it is given.
class RecordingProvider : public ZKPFinancialDataProvider {
public:
    struct Mark {
        std::optional<std::string> type;
        std::optional<base::Date> time;
    };

    std::vector<std::shared_ptr<ZKPPaymentMethod>> getAllPaymentMethods() const override { return {}; }
    // The write is recorded before the answer is given, so `writes` also holds those refused
    // through writeAnswer. With conflictPerWrite set, the first entity of each non-empty write is
    // reported; the checks keep a null list and front() on an empty one from being used.
    bool updateEntitiesCache(const ZKPEntityList& entities, ZKPEntityList* conflicts) const override {
        std::lock_guard lock(mutex);
        writes.push_back(entities);
        if (conflicts && conflictPerWrite && !entities.empty()) conflicts->push_back(entities.front());
        return writeAnswer;
    }
    // An absent type is looked up under the empty string. A type without an entry yields nullopt,
    // which is how a test expresses that it was never fetched.
    OptionalDate getLastUpdateTimeFor(const OptionalString& type) const override {
        std::lock_guard lock(mutex);
        auto it = times.find(type.value_or(""));
        return it == times.end() ? std::nullopt : std::optional(it->second);
    }
    // Goes into two places: `marks` keeps the history of calls, `times` the value that later
    // lookups return. A call without a time is recorded in `marks` but leaves the stored time as
    // it was.
    bool setLastUpdateTimeFor(const OptionalString& type, const OptionalDate& time,
                              const OptionalDate&) const override {
        std::lock_guard lock(mutex);
        marks.push_back({type, time});
        if (time) times[type.value_or("")] = *time;
        return true;
    }

    // The provider's interface is const, so the lock and the recorded state have to be mutable for
    // the overrides to change them.
    mutable std::mutex mutex;
    mutable std::vector<ZKPEntityList> writes;
    mutable std::vector<Mark> marks;
    mutable std::map<std::string, base::Date> times;
    bool writeAnswer = true;
    bool conflictPerWrite = false;
};

// What the fetcher told its delegate and posted, in order; every call is checked to come on the main thread.
class RecordingDelegate : public ZKPDataFetcherDelegate {
public:
    // Records the question before answering, so "asked" is present even when `allow` is false and
    // the transfer is refused.
    bool fetcherCanStartDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override {
        add("asked");
        return allow;
    }
    // Null data is stored as well, so `received` has one entry per "received" event and at(0)
    // belongs to the first of them.
    void fetcherReceivedData(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                             const std::shared_ptr<base::Object>& data) override {
        received.push_back(data);
        add(std::string("received ") + (data ? data->className() : "null"));
    }
    void fetcherCompletedDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override {
        add("completed");
    }
    // Both parts of the outcome go into the text: code 26 gives "failed 26", and a cancellation
    // without an error gives "failed none cancelled".
    void fetcherDataTransferFailed(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                   const std::optional<base::Error>& e, bool wasCancelled) override {
        error = e;
        add("failed " + (e ? std::to_string(e->code()) : std::string("none")) +
            (wasCancelled ? " cancelled" : ""));
    }
    // The conflicts are expected as an array inside a ValueData object. Anything else is counted
    // as 0, so a wrong type shows up as "conflicts 0" in the event list.
    void fetcherDataTransferHadConflicts(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                         const std::shared_ptr<base::Object>& conflicts) override {
        auto list = std::dynamic_pointer_cast<ZKPDataFetcher::ValueData>(conflicts);
        add("conflicts " + std::to_string(list && list->value.asArray() ? list->value.asArray()->size() : 0));
    }
    void fetcherDataTransferFailedWithError(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                            const base::Dictionary&) override {
        add("failed with errors");
    }

    // `onMain` can only go from true to false: one event from another thread is enough, and later
    // ones on the main thread do not restore it.
    void add(std::string event) {
        onMain = onMain && base::Thread::isMainThread();
        events.push_back(std::move(event));
    }
    // Matches by prefix, so "failed 21", "failed none cancelled" and "failed with errors" all
    // count as an end. A conflict report does not, since completion still follows it.
    bool ended() const {
        for (const auto& e : events)
            if (e == "completed" || e.starts_with("failed")) return true;
        return false;
    }

    bool allow = true;
    bool onMain = true;
    std::vector<std::string> events;
    std::vector<std::shared_ptr<base::Object>> received;
    std::optional<base::Error> error;
};

// A signed-in company (realm 4620, service "zkl") whose older operation service and v2 data services are
// the local test service; the fetcher's cache writer is a RecordingProvider. The two cache notifications
// are recorded among the delegate's events ("stale <types>", "reload <types>").
class FetcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto context = ZKPAppContext::sharedInstance();
        context->setCurrentUserName("u");
        context->setCurrentAuthId("auth-1");
        auto realm = cachetest::realm(kRealm, "Acme");
        auto app = std::make_shared<OAuthMobileApp>();
        app->setName(std::string("zkp"));
        app->setAppInstanceId(std::string("app-77"));
        realm->replaceApps({app});
        context->setCurrentRealm(realm);
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        configure({});
        ops.reset();
        // An empty script after reset() clears what an earlier round within the same test had set.
        ops.setScript({});
        service.install(ops);
        // Created before the observers are registered, so that a notification has a delegate to
        // write to.
        delegate = std::make_shared<RecordingDelegate>();
        provider = std::make_shared<RecordingProvider>();
        ZKPFinancialDataProvider::setSharedInstance(provider);
        for (std::string_view name : {ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, ZKPN_DATA_RELOAD_REQUIRED})
            observers.push_back(base::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this, name](const base::Notification& n) {
                    // The sender tells which entity types changed. "(none)" marks a sender that is
                    // not such a list, "[]" an empty list, and otherwise the types follow, as in
                    // "stale customer item".
                    auto list = std::dynamic_pointer_cast<ZKPUpdatedEntitiesList>(n.senderObject());
                    std::string text = name == ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE ? "stale" : "reload";
                    if (!list)
                        text += " (none)";
                    else if (list->checkEmpty())
                        text += " []";
                    else
                        for (const auto& [type, info] : list->updatedEntitiesList()) text += " " + type;
                    delegate->add(text);
                }));
    }
    void TearDown() override {
        // Lets work that is still queued run while the observers, the provider and the services
        // exist, before they are taken down below.
        zktest::pumpPending(0.05);
        observers.clear();
        ZKPFinancialDataProvider::resetSharedInstance();
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        configuration.reset();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        ZKPAppContext::cleanup();
    }
    // A platform configuration holding the keys, with the server URL of the local service.
    void configure(const base::Dictionary& keys) {
        // Reset first, because a plain assignment would construct the new configuration while the
        // old one still existed.
        configuration.reset();
        configuration = std::make_unique<accountingtest::TestPlatformConfiguration>(keys);
        // The HTTP client and REST service are dropped after the keys change, so instances set up
        // under the previous configuration are not carried over. The server URL is set last, on
        // the configuration now in force.
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
    }
    // Starts the fetcher's transfer with the delegate and runs until it ended.
    void run(const std::shared_ptr<ZKPDataFetcher>& fetcher) {
        // Needs a delegate that has not ended yet; with a used one the wait below would finish
        // immediately. A timeout fails the test but returns only from this function, so the
        // caller's next lines still run.
        fetcher->setDelegate(delegate);
        fetcher->performDataTransfer();
        ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->ended(); }));
        // The wait above stops at "completed", but the last reload notification comes after it.
        // This short pause lets it reach the event list.
        zktest::pumpPending(0.05);
    }

    std::unique_ptr<accountingtest::TestPlatformConfiguration> configuration;
    zktest::V2OpsService ops{kRealm};  // outlives the service's handlers
    zktest::TestService service;
    std::shared_ptr<RecordingProvider> provider;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::vector<base::ObserverToken> observers;
};

}  // namespace fetchertest
