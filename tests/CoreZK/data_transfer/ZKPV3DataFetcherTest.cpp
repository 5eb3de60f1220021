/*
 * Runs a V3 data fetcher against a test service and checks what reaches the delegate, the
 * notifications, the request log and the cache tables. A test scripts the batch replies, gives the
 * fetcher's request generator a sync profile as JSON, starts a refresh or an upload, and pumps the
 * main run loop until the recording delegate has heard an end. It then drains the fetcher's queues
 * before it reads rows, the sync stamp or the posted codes, because saves and completions hop
 * between queues. App config, HTTP client, REST service and the throttle's sleeper are
 * process-wide, so the fixture resets them around its tests. A few tests at the throttle and the
 * group bookkeeping call the fetcher directly, without the service.
 */
#include "data_transfer/ZKPV3DataFetcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/NotificationCenter.h"
#include "base/ObserverToken.h"
#include "base/Thread.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "data_provider/ZKPDataManager.h"
#include "data_provider/ZKPDataManagerDelegate.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "data_provider/ZKPV3ResponseProcessor.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "data_transfer/ZKPV3Operation.h"
#include "data_transfer/ZKPV3RequestGenerator.h"
#include "data_transfer/ZKPV3ResponseError.h"
#include "error_handling/ZKPError.h"
#include "error_handling/ZKPResponseErrorBase.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/protocol/ZKPResponseError.h"
#include "net/TrustSettings.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "support/V3BatchService.h"

namespace {

using accessortest::json;
using zktest::TestService;
using zktest::V3BatchService;
using Call = V3BatchService::Call;

// Entity times are this value plus a few seconds, so the newest time a test writes, and with it
// the expected paging start or stored mark, can be read off the offsets.
constexpr double kT0 = 1700000000.0;

// What the fetcher told its delegate, in order; every call is checked to come on the main thread.
class RecordingDelegate : public ZKPDataFetcherDelegate {
public:
    bool fetcherCanStartDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override { return true; }
    void fetcherReceivedData(const std::shared_ptr<ZKPDataFetcherProtocol>&, const std::shared_ptr<base::Object>& data) override {
        // add() takes the mutex itself and std::mutex is not recursive, so the event goes in
        // before the lock for the data is taken.
        add("received");
        std::lock_guard lock(mutex);
        received.push_back(data);
    }
    void fetcherCompletedDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override {
        // The hook runs before the event is recorded. A test that polls ended() therefore finds
        // the hook's snapshot finished, and the snapshot shows the cache as it was when the
        // fetcher reported completion.
        if (onCompleted) onCompleted();
        add("completed");
    }
    void fetcherDataTransferFailed(const std::shared_ptr<ZKPDataFetcherProtocol>&, const std::optional<base::Error>& error,
                                   bool wasCancelled) override {
        {
            // The inner block frees the mutex before add() locks it again; holding it across that
            // call would deadlock.
            std::lock_guard lock(mutex);
            if (error) errors.push_back(*error);
        }
        // A missing error is written as code 0. An error with code 8 on a cancelled transfer gives
        // "failed 8 cancelled", and without the cancel flag "failed 8".
        add("failed " + std::to_string(error ? error->code() : 0) + (wasCancelled ? " cancelled" : ""));
    }
    void fetcherDataTransferHadConflicts(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                         const std::shared_ptr<base::Object>&) override {
        add("conflicts");
    }
    void fetcherDataTransferFailedWithError(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                            const base::Dictionary& info) override {
        // Counts just the list elements that hold an ErrorObject, so "errors 1" means one error
        // was stored, whatever else the list carried. A missing key or a value that is not an
        // array gives "errors 0".
        std::size_t count = 0;
        if (const base::Value* list = info.find(ZKP_RESPONSE_ERROR_KEY); list && list->asArray())
            for (const base::Value& element : *list->asArray())
                if (auto object = element.asObjectOf<base::ErrorObject>()) {
                    std::lock_guard lock(mutex);
                    errors.push_back(object->error);
                    ++count;
                }
        add("errors " + std::to_string(count));
    }
    // Lets a test choose the route of its errors: with true the fetcher may hand over the whole
    // list, with false a failed save arrives through fetcherDataTransferFailed instead.
    bool implementsFetcherDataTransferFailedWithError() const override { return allErrors; }

    void add(std::string event) {
        std::lock_guard lock(mutex);
        // The flag is sticky: one call off the main thread turns it false for good, so a single
        // check at the end of a test covers the calls before it.
        onMain = onMain && base::Thread::isMainThread();
        events.push_back(std::move(event));
    }
    // True once "completed" or an event beginning with "failed" is in the list. "errors N",
    // "received" and "conflicts" do not count as an end, since the fetcher still reports
    // completion after them. A transfer can also report "failed" and then "completed", so tests
    // drain the queues before they compare the whole list.
    bool ended() {
        std::lock_guard lock(mutex);
        return std::any_of(events.begin(), events.end(),
                           [](const std::string& e) { return e == "completed" || e.starts_with("failed"); });
    }
    // Returns a copy and leaves the list as it is. A second transfer on the same delegate would
    // look ended from the start, which is why a test that refreshes twice puts in a new delegate.
    std::vector<std::string> takeEvents() {
        std::lock_guard lock(mutex);
        return events;
    }

    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<base::Error> errors;
    std::vector<std::shared_ptr<base::Object>> received;
    std::function<void()> onCompleted;
    bool allErrors = true;
    bool onMain = true;
};

// Fixture for the tests that go through the service. It owns the scripted batch endpoint, the
// delegate and the logs of notifications, and inherits the cache database from AccessorTest.
class V3DataFetcherTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        // The singletons are dropped before the server URL is set, so that what a former test
        // configured is gone and the config built afresh is the one that gets this service's
        // address.
        ZKPAppConfig::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
        const std::string url = ZKPAppConfig::sharedInstance()->v3ServiceBaseURL() + "/batch";
        // The batch handler wants a path, while the config yields a full URL. Cutting off as many
        // characters as service.url("") has leaves the path under the service's root, so the
        // handler follows the config's own notion of the V3 base.
        batch = std::make_unique<V3BatchService>(url.substr(service.url("").size()));
        service.install(*batch);
        // Requested waits are noted instead of slept, which keeps a throttled parse from slowing a
        // test. The lambda holds the fixture's address, so TearDown has to take it out again.
        ZKPV3DataFetcher::setSleeper([this](double seconds) { sleeps.push_back(seconds); });
        observers.push_back(base::NotificationCenter::defaultCenter().addObserver(
            ZKPN_INTERNAL_FETCHER_DONE_SAVING_DATA, nullptr, [this](const base::Notification& n) {
                // A notification without an object stands for a save that ended without error and
                // is logged as 0. The length of the log matters too: tests compare the whole
                // vector, so a second notification would fail them.
                auto error = std::static_pointer_cast<ZKPError>(n.object);
                doneSaving.push_back(error ? error->code() : 0);
                // Sticky the other way round from the delegate's flag: one delivery on the main
                // thread sets it for the rest of the test.
                doneSavingOnMain = doneSavingOnMain || base::Thread::isMainThread();
            }));
        for (std::string_view name : {ZKPN_OBTAINED_TOTAL_ENTITIES_COUNT, ZKPN_OBTAINED_SOME_ENTITIES_FROM_CLOUD,
                                      ZKPN_DATA_TRANSFER_COMPLETE, ZKPN_DATA_RELOAD_REQUIRED})
            observers.push_back(base::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this, name](const base::Notification& n) {
                    // The two notifications that carry a number are logged with it, such as
                    // "ZKPN_OBTAINED_TOTAL_ENTITIES_COUNT 42"; the other two are logged as the
                    // bare name. Tests rely on this when they match by prefix or by the exact
                    // text.
                    std::string text(name);
                    if (name == ZKPN_OBTAINED_TOTAL_ENTITIES_COUNT || name == ZKPN_OBTAINED_SOME_ENTITIES_FROM_CLOUD)
                        text += " " + std::to_string(std::static_pointer_cast<base::Value>(n.object)->integerValue());
                    posted.push_back(text);
                }));
    }
    void TearDown() override {
        // Held replies are let go first, so that transfers still waiting for one can finish while
        // the fixture is whole. Only then can the queues be drained and the observers, which write
        // into this object, be removed.
        batch->releaseAll();
        settle();
        observers.clear();
        // An empty function puts the real wait back. The base fixture is torn down last because
        // the steps before it may still touch its data manager.
        ZKPV3DataFetcher::setSleeper({});
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        AccessorTest::TearDown();
    }
    // Lets the queued saves and their completions end.
    void settle() {
        // Work started on one queue can put more work on another: a parsed reply leads to a save,
        // the save to a database operation, and its completion to the main thread. One pass could
        // stop between two such steps, so the chain is walked three times.
        for (int i = 0; i < 3; ++i) {
            // An empty block run with sync serves as a barrier: it waits its turn behind blocks
            // already queued there. The persistence queue gets one before and one after the
            // database operations, as saves lead to operations and finished operations may report
            // back.
            ZKPV3DataFetcher::consumingQueue()->sync([] {});
            ZKPV3DataFetcher::persistenceQueue()->sync([] {});
            manager->operationQueue()->waitUntilAllOperationsAreFinished();
            ZKPV3DataFetcher::persistenceQueue()->sync([] {});
            zktest::pumpPending(0.05);
        }
    }
    std::shared_ptr<ZKPV3DataFetcher> fetcherWithProfile(const std::string& profile) {
        auto fetcher = ZKPV3DataFetcher::dataFetcher();
        // The profile has to be in place before the transfer starts, as the requests are generated
        // from it. The text must parse to a JSON object, because the result of asDictionary() is
        // dereferenced without a check.
        fetcher->requestGenerator()->setSyncProfile(*json(profile).asDictionary());
        return fetcher;
    }
    // Runs a refresh until its delegate heard the end, then lets the queues drain.
    void refresh(const std::shared_ptr<ZKPV3DataFetcher>& fetcher) {
        fetcher->refreshLocalCache(delegate);
        // In a helper, ASSERT_TRUE leaves just the helper. After a timeout the failure is
        // recorded, settle() is skipped, and the calling test goes on to its own checks.
        ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->ended(); }));
        settle();
    }
    // Each item answered by `answer` (its position, the item, the call).
    void answerItems(std::function<std::string(std::size_t, const V3BatchService::Item&, const Call&)> answer) {
        // Builds one reply item per request item in the request's order. The script outlives this
        // call, so `answer` is captured by value, and whatever a test's own lambda captures by
        // reference must live until the transfer has ended.
        batch->setScript([answer](const Call& call) {
            std::vector<std::string> items;
            for (std::size_t i = 0; i < call.items.size(); ++i) items.push_back(answer(i, call.items[i], call));
            return V3BatchService::batch(items);
        });
    }
    std::vector<std::string> customerIds() { return rows("SELECT id FROM customer_table_v3 ORDER BY id"); }
    std::optional<base::Date> syncStamp() { return ZKPDataAccessor::getLastSyncCompletionTimestamp(); }
    // The bId the fetcher gave to an item, with both positions counted from 0. at() throws when
    // the request or item was not sent, so a wrong position fails the test instead of reading past
    // the end.
    std::string bIdOf(std::size_t call, std::size_t item) { return batch->calls().at(call).items.at(item).bId; }

    // Makes a query reply item of type Customer from pairs of id and last update time. The number
    // of pairs is what a paged operation compares with its page size, so it also decides whether a
    // next page is asked for.
    static std::string customers(const std::string& bId, const std::vector<std::pair<std::string, double>>& list) {
        std::vector<std::string> entities;
        for (const auto& [id, time] : list) entities.push_back(V3BatchService::customer(id, time));
        return V3BatchService::queryItem(bId, "Customer", entities);
    }

    std::unique_ptr<V3BatchService> batch;  // outlives the service's handlers
    TestService service;
    // Held by shared pointer and replaceable, so one test can give its second refresh a clean
    // record.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::vector<base::ObserverToken> observers;
    // Error codes in order of arrival, 0 for success. An upload without refresh leaves it empty.
    std::vector<std::int64_t> doneSaving;
    std::atomic<bool> doneSavingOnMain{false};  // the data manager's observer then waits for the database queue
    std::vector<std::string> posted;
    std::vector<double> sleeps;
};

// Three rules of one group travel as three items of a single request. Item positions 0, 1 and 2
// follow the order of the rules, which lets a test answer one of them differently.
constexpr const char* kThreeCustomerRules = R"({"dataRefreshRuleGroups": [{"rules": [
    {"clientClassName":"ZKPCustomer","filter":"Active = true"},
    {"clientClassName":"ZKPCustomer","filter":"Active = false"},
    {"clientClassName":"ZKPCustomer","filter":"Job = true"}]}]})";

TEST_F(V3DataFetcherTest, AFaultedSecondItemCostsOnlyThatItemAndIsReportedWithItsOperationId) {
    answerItems([](std::size_t i, const auto& item, const Call&) {
        // Item 1 gets a fault while its neighbours become c0 and c2. The gap in the saved ids
        // shows that a fault neither stops the items after it nor shifts them onto another
        // operation.
        if (i == 1) return V3BatchService::faultItem(item.bId, "6240", "Duplicate Name Exists Error");
        return customers(item.bId, {{"c" + std::to_string(i), kT0 + static_cast<double>(i)}});
    });
    auto fetcher = fetcherWithProfile(kThreeCustomerRules);
    refresh(fetcher);

    EXPECT_EQ(customerIds(), (std::vector<std::string>{"c0", "c2"}));
    EXPECT_EQ(delegate->takeEvents(), (std::vector<std::string>{"errors 1", "completed"}));
    ASSERT_EQ(delegate->errors.size(), 1u);
    // The delegate gets a plain base::Error; responseErrorOf() gives back the response error it
    // carries. The cast tells a V3 fault from the other kinds, and a null result ends the test
    // before it is dereferenced.
    auto v3 = std::dynamic_pointer_cast<ZKPV3ResponseError>(ZKPV3DataFetcher::responseErrorOf(delegate->errors[0]));
    ASSERT_TRUE(v3);
    // The error names its operation by the bId that was sent, so a receiver can tell which of the
    // three queries failed.
    EXPECT_EQ(v3->operationId(), bIdOf(0, 1));
    ASSERT_EQ(v3->v3Errors().size(), 1u);
    EXPECT_EQ(v3->v3Errors()[0]->code(), "6240");
    EXPECT_TRUE(syncStamp());  // faults of single items still stamp the sync
    EXPECT_EQ(doneSaving, std::vector<std::int64_t>{0});
    EXPECT_TRUE(delegate->onMain);
    // dataFetcher() hands out rising indexes, one step per fetcher. The check holds because no
    // other fetcher is made between the one under test and this call.
    EXPECT_EQ(fetcher->index() + 1, ZKPV3DataFetcher::dataFetcher()->index());
}

// The two count queries' answers and the notifications expected from them. `totals` holds complete
// log entries, name and number, so an empty vector means that nothing may be announced.
struct CountCase {
    const char* name;
    std::int64_t first;
    std::int64_t second;
    std::vector<std::string> totals;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class V3DataFetcherCountTest : public V3DataFetcherTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(V3DataFetcherCountTest, CountQueriesAnnounceTheirTotalUnlessItIsZero) {
    const CountCase& c = GetParam();
    // The first rule's item gets `first` and the other `second`. With 40 and 2 the fetcher
    // announces a single 42, the sum over both classes, not one number per query; with 0 and 0 it
    // stays silent.
    answerItems([&c](std::size_t i, const auto& item, const Call&) {
        return V3BatchService::countItem(item.bId, i == 0 ? c.first : c.second);
    });
    refresh(fetcherWithProfile(R"({"dataRefreshRuleGroups": [{"rules": [
        {"clientClassName":"ZKPCustomer","countQuery":true},
        {"clientClassName":"ZKPVendor","countQuery":true}]}]})"));
    // Other notifications share the log, so the totals are picked out by prefix before the
    // comparison. Comparing the whole vector also catches a total that is posted twice.
    std::vector<std::string> totals;
    for (const auto& p : posted)
        if (p.starts_with(ZKPN_OBTAINED_TOTAL_ENTITIES_COUNT)) totals.push_back(p);
    EXPECT_EQ(totals, c.totals);
    EXPECT_TRUE(customerIds().empty());
    EXPECT_EQ(delegate->takeEvents(), std::vector<std::string>{"completed"});
    // Nothing changed: none of the data-changed notifications.
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "ZKPN_DATA_RELOAD_REQUIRED"), 0);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "ZKPN_DATA_TRANSFER_COMPLETE"), 0);
}

INSTANTIATE_TEST_SUITE_P(Totals, V3DataFetcherCountTest,
                         ::testing::Values(CountCase{"Zero", 0, 0, {}},
                                           CountCase{"FortyTwo", 40, 2, {"ZKPN_OBTAINED_TOTAL_ENTITIES_COUNT 42"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(V3DataFetcherTest, AnUploadWithoutRefreshReadsTheWrittenEntityBackOnceAndStampsNothing) {
    // The sole item is answered as a write that returns the entity with the id c9. The uploaded
    // customer had a name but no id set here, so finding c9 later shows that the entity came from
    // the reply.
    batch->setScript([](const Call& call) {
        return V3BatchService::batch({V3BatchService::writeItem(call.items.at(0).bId, "Customer",
                                                                V3BatchService::customer("c9", kT0))});
    });
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setName(std::string("Customer c9"));
    auto fetcher = ZKPV3DataFetcher::dataFetcher();
    fetcher->uploadEntity(customer, delegate, false);
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->ended(); }));
    settle();

    // "received" comes before "completed", so a delegate has the saved entity in hand when it
    // learns of the end.
    EXPECT_EQ(delegate->takeEvents(), (std::vector<std::string>{"received", "completed"}));
    ASSERT_EQ(delegate->received.size(), 1u);
    auto saved = std::dynamic_pointer_cast<ZKPCustomer>(delegate->received[0]);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->internalId(), "c9");
    EXPECT_EQ(saved->name(), "Customer c9");
    // One request, the write alone, under the entity's create-operation id.
    ASSERT_EQ(batch->callCount(), 1u);
    const Call call = batch->calls()[0];
    EXPECT_EQ(call.method, "POST");
    ASSERT_EQ(call.items.size(), 1u);
    EXPECT_FALSE(call.items[0].query);
    // Two different ids are checked: requestId() is the entity's create-operation id, while the
    // "requestid" field of the URL carries the fetcher's uniqueId().
    EXPECT_EQ(fetcher->requestId(), customer->createOperationId());
    EXPECT_TRUE(std::any_of(call.query.begin(), call.query.end(),
                            [&](const auto& f) { return f.first == "requestid" && f.second == fetcher->uniqueId(); }));
    // An upload alone says nothing about the rest of the company's data. It therefore leaves the
    // sync stamp unset and posts no done-saving notification, while the data-changed notification
    // still goes out once.
    EXPECT_FALSE(fetcher->isRefresher());
    EXPECT_FALSE(syncStamp());
    EXPECT_TRUE(doneSaving.empty());
    // A write item never moves the stored mark.
    EXPECT_EQ(ZKPDataAccessor::getLastUpdateTimeForData(std::string("customer")), base::Date(0));
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "ZKPN_DATA_TRANSFER_COMPLETE"), 1);
}

TEST_F(V3DataFetcherTest, AnUploadWithRefreshTravelsSecondInTheFirstGroupAndStampsTheSync) {
    answerItems([](std::size_t i, const auto& item, const Call&) {
        // The reply is scripted by position, so it relies on the write being item 1. The queries
        // at 0 and 2 return c0 and c2, and the write returns c9.
        if (i == 1) return V3BatchService::writeItem(item.bId, "Customer", V3BatchService::customer("c9", kT0 + 9));
        return customers(item.bId, {{"c" + std::to_string(i), kT0 + static_cast<double>(i)}});
    });
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setName(std::string("Customer c9"));
    auto fetcher = fetcherWithProfile(R"({"dataRefreshRuleGroups": [{"rules": [
        {"clientClassName":"ZKPCustomer","filter":"Active = true"},
        {"clientClassName":"ZKPCustomer","filter":"Active = false"}]}]})");
    fetcher->uploadEntity(customer, delegate, true);
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->ended(); }));
    settle();

    ASSERT_EQ(batch->callCount(), 1u);
    const auto items = batch->calls()[0].items;
    ASSERT_EQ(items.size(), 3u);
    // The order query, write, query shows that the upload was inserted at position 1 of the group
    // made from the two rules, not appended after them. The name in the item's JSON ties the write
    // to this customer.
    EXPECT_TRUE(items[0].query);
    EXPECT_FALSE(items[1].query);
    EXPECT_NE(items[1].json.find("Customer c9"), std::string::npos) << items[1].json;
    EXPECT_TRUE(items[2].query);
    // The upload's entity is handed over even though a refresh ran with it, and the two together
    // report a single completion.
    EXPECT_EQ(delegate->takeEvents(), (std::vector<std::string>{"received", "completed"}));
    EXPECT_EQ(customerIds(), (std::vector<std::string>{"c0", "c2", "c9"}));
    EXPECT_TRUE(fetcher->isRefresher());
    EXPECT_TRUE(syncStamp());
    EXPECT_EQ(doneSaving, std::vector<std::int64_t>{0});
}

TEST_F(V3DataFetcherTest, ThreeOnePageGroupsGoOutAtOnceAndCompleteOnceAfterTheThirdSave) {
    // Holds back the reply to the first call, which keeps the transfer open however quickly the
    // other two are answered. Completion before the release would mean that a group had been
    // forgotten.
    batch->hold(0);
    answerItems([](std::size_t, const auto& item, const Call& call) {
        // Ids come from the call number, not from the rule. The expected rows stay c0, c1 and c2
        // whichever group's request arrives first.
        return customers(item.bId, {{"c" + std::to_string(call.number), kT0}});
    });
    std::vector<std::string> rowsAtCompletion;
    // Reads the table inside the completion callback. A completion reported before the last save
    // was written would show fewer than three ids here, which a look after settle() could no
    // longer reveal.
    delegate->onCompleted = [&] { rowsAtCompletion = customerIds(); };
    auto fetcher = fetcherWithProfile(R"({"dataRefreshRuleGroups": [
        {"rules": [{"clientClassName":"ZKPCustomer","filter":"Active = true"}]},
        {"rules": [{"clientClassName":"ZKPCustomer","filter":"Active = false"}]},
        {"rules": [{"clientClassName":"ZKPCustomer","filter":"Job = true"}]}]})");
    fetcher->refreshLocalCache(delegate);
    // All three requests are out while the first reply is still held.
    ASSERT_TRUE(batch->waitForCalls(3));
    EXPECT_EQ(fetcher->operationGroups().size(), 3u);
    batch->release(0);
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->ended(); }));
    settle();

    EXPECT_EQ(delegate->takeEvents(), std::vector<std::string>{"completed"});
    EXPECT_EQ(rowsAtCompletion, (std::vector<std::string>{"c0", "c1", "c2"}));
    EXPECT_EQ(batch->callCount(), 3u);
    // Finished groups are taken out of the list, and the count of waiting saves returns to 0.
    // Together with the single 0 in doneSaving this shows that the last group, not each group,
    // closed the transfer.
    EXPECT_TRUE(fetcher->operationGroups().empty());
    EXPECT_EQ(doneSaving, std::vector<std::int64_t>{0});
    EXPECT_TRUE(syncStamp());
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "ZKPN_DATA_RELOAD_REQUIRED"), 1);
    EXPECT_EQ(fetcher->persistenceQueueCount(), 0);
}

// On the cache of a first download, a customer that comes again has its contact rows replaced.
TEST_F(V3DataFetcherTest, ACustomerDownloadedAgainKeepsOneSetOfContactRows) {
    answerItems([](std::size_t, const auto& item, const Call&) { return customers(item.bId, {{"c1", kT0}}); });
    const char* profile = R"({"dataRefreshRuleGroups": [{"rules": [{"clientClassName":"ZKPCustomer"}]}]})";
    refresh(fetcherWithProfile(profile));
    ASSERT_EQ(delegate->takeEvents(), std::vector<std::string>{"completed"});
    // The old delegate has already recorded "completed", so the wait in refresh() would return at
    // once and the second transfer would go unobserved.
    delegate = std::make_shared<RecordingDelegate>();
    refresh(fetcherWithProfile(profile));
    ASSERT_EQ(delegate->takeEvents(), std::vector<std::string>{"completed"});

    EXPECT_EQ(batch->callCount(), 2u);
    EXPECT_EQ(customerIds(), std::vector<std::string>{"c1"});
    // Counts rows through their content: a second set of contact rows would return "c1|Customer"
    // twice and break the comparison with a one-element vector.
    for (const char* table : {"emailaddress_table_v3", "phonenumber_table_v3", "physicaladdress_table_v3"})
        EXPECT_EQ(rows(std::string("SELECT entityId, entityType FROM ") + table), std::vector<std::string>{"c1|Customer"})
            << table;
}

TEST_F(V3DataFetcherTest, OfTwoPagedOperationsOnlyTheOneWithAFullPageIsAskedAgainUnderItsBId) {
    answerItems([](std::size_t i, const auto& item, const Call& call) {
        // With a page size of 2, two customers make a full page and call for another request,
        // while one customer ends the operation. The follow-up gets a single customer, a3, so
        // paging stops after the second call.
        if (call.number == 0 && i == 0) return customers(item.bId, {{"a1", kT0}, {"a2", kT0 + 5}});
        if (call.number == 0) return customers(item.bId, {{"b1", kT0}});
        return customers(item.bId, {{"a3", kT0 + 9}});
    });
    auto fetcher = fetcherWithProfile(R"({"dataRefreshRuleGroups": [{"rules": [
        {"clientClassName":"ZKPCustomer","filter":"Active = true","pageSize":2},
        {"clientClassName":"ZKPCustomer","filter":"Active = false","pageSize":2}]}]})");
    refresh(fetcher);

    ASSERT_EQ(batch->callCount(), 2u);
    const Call next = batch->calls()[1];
    ASSERT_EQ(next.items.size(), 1u);
    // The follow-up keeps the bId of the operation it continues, so the reply to page two pairs
    // with the same operation as page one.
    EXPECT_EQ(next.items[0].bId, bIdOf(0, 0));
    ASSERT_TRUE(next.items[0].query);
    // The next page starts at the newest time of the page before, here a2's kT0 + 5, and includes
    // that time. Entities that share the boundary time are thus asked for again and not skipped.
    EXPECT_NE(next.items[0].query->find("LastUpdatedTime >= '" + V3BatchService::rfc3339(kT0 + 5) + "'"), std::string::npos)
        << *next.items[0].query;
    // Paging moves by time alone, so the query has no start position that could count from a
    // shifted base.
    EXPECT_EQ(next.items[0].query->find("STARTPOSITION"), std::string::npos);
    EXPECT_EQ(customerIds(), (std::vector<std::string>{"a1", "a2", "a3", "b1"}));
    EXPECT_EQ(delegate->takeEvents(), std::vector<std::string>{"completed"});
    // The refresh moved the stored mark to the newest time written.
    EXPECT_EQ(ZKPDataAccessor::getLastUpdateTimeForData(std::string("customer")), base::Date(kT0 + 9));
}

TEST_F(V3DataFetcherTest, AFullPageWithoutReadableTimesEndsItsOperationWithAnError) {
    answerItems([](std::size_t, const auto& item, const Call&) {
        // Two entities fill the page of two but carry no update times, so there is no time from
        // which a next page could start. Asking again from the same point could repeat without
        // end; the operation ends with an error instead, and the two entities it did get are
        // saved.
        return V3BatchService::queryItem(item.bId, "Customer",
                                         {R"({"Id":"n1","DisplayName":"N1"})", R"({"Id":"n2","DisplayName":"N2"})"});
    });
    refresh(fetcherWithProfile(
        R"({"dataRefreshRuleGroups": [{"rules": [{"clientClassName":"ZKPCustomer","pageSize":2}]}]})"));
    EXPECT_EQ(batch->callCount(), 1u);
    EXPECT_EQ(delegate->takeEvents(), (std::vector<std::string>{"errors 1", "completed"}));
    auto v3 = std::dynamic_pointer_cast<ZKPV3ResponseError>(ZKPV3DataFetcher::responseErrorOf(delegate->errors.at(0)));
    ASSERT_TRUE(v3);
    EXPECT_EQ(v3->operationId(), bIdOf(0, 0));
    EXPECT_EQ(customerIds(), (std::vector<std::string>{"n1", "n2"}));
}

// How many saves wait when a parse asks to go on, when relief comes, and how many waits are
// expected until then.
struct ThrottleCase {
    const char* name;
    int waiting;
    int sleepsBeforeRelief;  // the saves drop to 10 after this many sleeps (-1: never)
    std::size_t sleeps;
};
void PrintTo(const ThrottleCase& c, std::ostream* os) { *os << c.name; }

class V3DataFetcherThrottleTest : public ::testing::TestWithParam<ThrottleCase> {};

TEST_P(V3DataFetcherThrottleTest, ParsingWaitsWhileMoreThanFifteenSavesWaitUntilTenDoOrFourSecondsPass) {
    const ThrottleCase& c = GetParam();
    auto fetcher = std::make_shared<ZKPV3DataFetcher>();
    // Sets the starting count by hand, so the throttle is tested without real saves. Fifteen is
    // still let through at once; sixteen is the first number that waits.
    fetcher->addToPersistenceQueueCount(c.waiting);
    std::vector<double> slept;
    ZKPV3DataFetcher::setSleeper([&](double seconds) {
        slept.push_back(seconds);
        // Adding 10 - 16 = -6 brings the count to exactly ten, the level at which a waiting parse
        // goes on. Relief after the third wait therefore gives three waits. With -1 the sizes
        // never match and the count stays up.
        if (static_cast<int>(slept.size()) == c.sleepsBeforeRelief) fetcher->addToPersistenceQueueCount(10 - c.waiting);
    });
    // The answer is true in the timed-out case as well: after 8 waits of 0.5 s, 4 s together, the
    // parse goes on although sixteen saves still wait. The throttle delays parsing but does not
    // refuse it.
    EXPECT_TRUE(fetcher->checkIfParsingCanProceed());
    // The sleeper refers to locals of this test and is process-wide, so it is taken out before
    // they go out of scope.
    ZKPV3DataFetcher::setSleeper({});
    EXPECT_EQ(slept.size(), c.sleeps);
    EXPECT_TRUE(std::all_of(slept.begin(), slept.end(), [](double s) { return s == 0.5; }));
}

INSTANTIATE_TEST_SUITE_P(Waits, V3DataFetcherThrottleTest,
                         ::testing::Values(ThrottleCase{"FifteenGoOn", 15, -1, 0},
                                           ThrottleCase{"SixteenWaitUntilTen", 16, 3, 3},
                                           ThrottleCase{"SixteenForFourSecondsAtMost", 16, -1, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a sleeper the throttle really waits, and goes on once the saves are down to ten, long before its
// four seconds are up.
TEST(V3DataFetcherThrottleWaitTest, AWaitingParseGoesOnOnceTheSavesAreDownToTen) {
    auto fetcher = std::make_shared<ZKPV3DataFetcher>();
    fetcher->addToPersistenceQueueCount(16);
    const auto start = std::chrono::steady_clock::now();
    std::atomic<bool> answered{false};
    // The parse runs on its own thread because it blocks while too many saves wait; the count has
    // to be lowered from outside.
    std::thread parse([&] { answered = fetcher->checkIfParsingCanProceed(); });
    // 16 - 6 leaves ten. The checks hold whether the parse is already waiting or gets to its first
    // look at the count later.
    fetcher->addToPersistenceQueueCount(-6);
    parse.join();
    EXPECT_TRUE(answered);
    // Three seconds lie below the four-second bound, so a parse that missed the change and sat out
    // the full wait would fail here. The margin above the real delay leaves room for a slow
    // machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));  // the bound is 4 s
}

// A reply given to every attempt of the request, and a check of the one error that must reach the
// delegate.
struct FailureCase {
    const char* name;
    TestService::Reply reply;
    std::function<void(const base::Error&)> check;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class V3DataFetcherFailureTest : public V3DataFetcherTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(V3DataFetcherFailureTest, AFailedRequestEndsTheTransferWithTheErrorOfItsStatus) {
    // Has to exist before the refresh starts, so that the waits between attempts are scheduled on
    // it.
    base::Clock::VirtualScope clock;  // the request service's retry waits run on the virtual clock
    const FailureCase& c = GetParam();
    batch->setScript([&c](const Call&) { return c.reply; });
    auto fetcher = fetcherWithProfile(R"({"dataRefreshRuleGroups": [{"rules": [{"clientClassName":"ZKPCustomer"}]}]})");
    fetcher->refreshLocalCache(delegate);
    ASSERT_TRUE(zktest::pumpUntil([&] {
        if (delegate->ended()) return true;
        // Nothing else moves the virtual clock, so the polling itself pushes it by half a second
        // per look. Retry waits pass this way without real time, until the service gives up and
        // the delegate hears the end.
        base::Clock::advance(0.5);
        return delegate->ended();
    }));
    settle();
    const auto events = delegate->takeEvents();
    // A failed request reports a single "failed" and no "completed" after it, unlike faults inside
    // a readable reply, which end in "errors N" and "completed".
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].starts_with("failed ")) << events[0];
    ASSERT_EQ(delegate->errors.size(), 1u);
    // The check runs in its own function, so a failed ASSERT in it leaves the lambda and the
    // expectations below are still examined.
    c.check(delegate->errors[0]);
    EXPECT_TRUE(fetcher->didUnrecoverableErrorHappen());
    // The done-saving notification carries the general server error code in each of these cases,
    // while the delegate's error may have a more exact code, such as the one for a known retry
    // time.
    EXPECT_EQ(doneSaving, std::vector<std::int64_t>{ZKPError::kServerErrorCode});
    // The data manager's observer waits for the database queue, which on the main thread could
    // block it; the notification must come from another thread.
    EXPECT_FALSE(doneSavingOnMain);
    EXPECT_FALSE(syncStamp());
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, V3DataFetcherFailureTest,
    ::testing::Values(
        FailureCase{"UnavailableWithRetryAfter", V3BatchService::unavailable("Wed, 21 Oct 2026 07:28:00 GMT"),
                    [](const base::Error& e) {
                        auto r = std::dynamic_pointer_cast<ZKPServiceUnavailableResponseError>(
                            ZKPV3DataFetcher::responseErrorOf(e));
                        ASSERT_TRUE(r);
                        ASSERT_TRUE(r->serviceUnavailableError);
                        // The header's text is handed on unchanged, not turned into a date, and
                        // the error's code says that a retry time is known.
                        EXPECT_EQ(r->serviceUnavailableError->retryAfter(), "Wed, 21 Oct 2026 07:28:00 GMT");
                        EXPECT_EQ(e.code(), ZKPServiceUnavailableError::kRetryAfter);
                    }},
        FailureCase{"NotFoundWithoutRetryInformation", V3BatchService::notFound(),
                    [](const base::Error& e) {
                        auto r = std::dynamic_pointer_cast<ZKPServiceUnavailableResponseError>(
                            ZKPV3DataFetcher::responseErrorOf(e));
                        ASSERT_TRUE(r);
                        // Without retry information the response error keeps its kind but has no
                        // inner error; the reason stands in errorCode.
                        EXPECT_FALSE(r->serviceUnavailableError);
                        EXPECT_EQ(r->errorCode, ZKPServiceUnavailableError::kNoHeaders);
                    }},
        FailureCase{"NoAnswerIsCode21", V3BatchService::drop(),
                    [](const base::Error& e) {
                        auto r = ZKPV3DataFetcher::responseErrorOf(e);
                        ASSERT_TRUE(r);
                        // With no answer there is nothing to parse, so the error must be the
                        // general response error and not a V3 one.
                        EXPECT_FALSE(std::dynamic_pointer_cast<ZKPV3ResponseError>(r));
                        ASSERT_TRUE(std::dynamic_pointer_cast<ZKPResponseError>(r));
                        EXPECT_EQ(r->errorCode, 21);
                        EXPECT_EQ(r->httpResultCode, -2);
                    }},
        FailureCase{"ServerErrorIsAV3ErrorWithoutFaults", V3BatchService::json("{}", 500),
                    [](const base::Error& e) {
                        // The status decides here, not the body: "{}" is valid JSON without a
                        // fault list, so the result is a V3 error whose list is empty. Code that
                        // reads the first fault has to allow for that.
                        auto r = std::dynamic_pointer_cast<ZKPV3ResponseError>(ZKPV3DataFetcher::responseErrorOf(e));
                        ASSERT_TRUE(r);
                        EXPECT_TRUE(r->v3Errors().empty());
                        EXPECT_EQ(e.code(), ZKPError::kServerErrorCode);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(V3DataFetcherTest, ATopLevelFaultEndsTheTransferAndLaterRepliesAreIgnored) {
    // Keeps the second group's reply back until the first has ended the transfer, which makes the
    // late arrival certain and not a matter of timing.
    batch->hold(1);
    batch->setScript([](const Call& call) {
        if (call.number == 0) return V3BatchService::topLevelFault("3200", "AuthenticationFailed");
        // The late reply is well formed and would save a customer named by the id "late"; an empty
        // table afterwards shows that it was dropped because the transfer was over.
        return V3BatchService::batch({customers(call.items.at(0).bId, {{"late", kT0}})});
    });
    auto fetcher = fetcherWithProfile(R"({"dataRefreshRuleGroups": [
        {"rules": [{"clientClassName":"ZKPCustomer","filter":"Active = true"}]},
        {"rules": [{"clientClassName":"ZKPCustomer","filter":"Active = false"}]}]})");
    fetcher->refreshLocalCache(delegate);
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->ended(); }));
    batch->release(1);
    ASSERT_TRUE(batch->waitForCalls(2));
    settle();
    // The released reply still has to travel through the network code before it can reach the
    // fetcher's queues. Extra pumping and a second drain give a wrongly accepted reply the time to
    // show itself.
    zktest::pumpPending(0.2);
    settle();

    EXPECT_EQ(delegate->takeEvents(), (std::vector<std::string>{"errors 1", "completed"}));
    auto v3 = std::dynamic_pointer_cast<ZKPV3ResponseError>(ZKPV3DataFetcher::responseErrorOf(delegate->errors.at(0)));
    ASSERT_TRUE(v3);
    // A fault at the top level belongs to the reply as a whole, so no operation id is set. Its
    // code is still passed on from the fault.
    EXPECT_FALSE(v3->operationId());
    EXPECT_EQ(v3->v3Errors().at(0)->code(), "3200");
    EXPECT_TRUE(customerIds().empty());
    EXPECT_FALSE(syncStamp());
    EXPECT_EQ(doneSaving, std::vector<std::int64_t>{ZKPError::kServerErrorCode});
}

TEST_F(V3DataFetcherTest, ABodyThatIsNotJSONEndsTheTransferWithTheParsingMarker) {
    batch->setScript([](const Call&) { return V3BatchService::notJSON(); });
    refresh(fetcherWithProfile(R"({"dataRefreshRuleGroups": [{"rules": [{"clientClassName":"ZKPCustomer"}]}]})"));
    EXPECT_EQ(delegate->takeEvents(), (std::vector<std::string>{"errors 1", "completed"}));
    auto v3 = std::dynamic_pointer_cast<ZKPV3ResponseError>(ZKPV3DataFetcher::responseErrorOf(delegate->errors.at(0)));
    ASSERT_TRUE(v3);
    // Text that cannot be parsed has no fault code of its own, so the fetcher puts its marker
    // there. The delegate sees the same course as for a fault, "errors 1" and then "completed",
    // but the sync stays unstamped.
    EXPECT_EQ(v3->v3Errors().at(0)->code(), ZKP_V3_RESPONSE_PARSING_ERROR);
    EXPECT_FALSE(syncStamp());
}

// An item with one customer is short for a page size of 2, so it does not lead to a further
// request.
std::string oneCustomer(const std::string& bId, const std::string& id) {
    return V3BatchService::queryItem(bId, "Customer", {V3BatchService::customer(id, kT0)});
}

// A reply for the whole request, not for single items, since these cases concern replies in which
// no item list can be matched.
struct UnpairedCase {
    const char* name;
    std::function<TestService::Reply(const Call&)> reply;
};
void PrintTo(const UnpairedCase& c, std::ostream* os) { *os << c.name; }

class V3DataFetcherUnpairedTest : public V3DataFetcherTest, public ::testing::WithParamInterface<UnpairedCase> {};

// A reply that answers no outstanding group ends the transfer as a malformed one, writing nothing of it.
TEST_P(V3DataFetcherUnpairedTest, AReplyThatPairsWithNoGroupEndsTheTransferWithTheParsingMarker) {
    batch->setScript(GetParam().reply);
    refresh(fetcherWithProfile(R"({"dataRefreshRuleGroups": [{"rules": [
        {"clientClassName":"ZKPCustomer","filter":"Active = true"},
        {"clientClassName":"ZKPCustomer","filter":"Active = false"}]}]})"));

    EXPECT_EQ(delegate->takeEvents(), (std::vector<std::string>{"errors 1", "completed"}));
    auto v3 = std::dynamic_pointer_cast<ZKPV3ResponseError>(ZKPV3DataFetcher::responseErrorOf(delegate->errors.at(0)));
    ASSERT_TRUE(v3);
    EXPECT_EQ(v3->v3Errors().at(0)->code(), ZKP_V3_RESPONSE_PARSING_ERROR);
    EXPECT_TRUE(customerIds().empty());
    EXPECT_FALSE(syncStamp());
    EXPECT_EQ(doneSaving, std::vector<std::int64_t>{ZKPError::kServerErrorCode});
    // A single call shows that a reply that cannot be paired is neither asked for again nor taken
    // as a full page.
    EXPECT_EQ(batch->calls().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, V3DataFetcherUnpairedTest,
    ::testing::Values(UnpairedCase{"NoItemList", [](const Call&) { return V3BatchService::json("{}"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds the vendor's JSON by hand with both times set to `time`. LastUpdatedTime has to be
// readable, as the next page's query is built from it.
std::string vendor(const std::string& id, double time) {
    const std::string stamp = V3BatchService::rfc3339(time);
    return R"({"Id":")" + id + R"(","SyncToken":"0","DisplayName":"Vendor )" + id +
           R"(","Active":true,"MetaData":{"CreateTime":")" + stamp + R"(","LastUpdatedTime":")" + stamp + R"("}})";
}

// The first call's items: a customer query (operation 0) and a vendor query (operation 1), page size 2.
// The customer item is short, the vendor item a full page of two.
std::string customerItem(const std::string& bId) { return oneCustomer(bId, "c1"); }
// The newest time is v2's kT0 + 5, and two vendors fill the page, so the vendor operation goes on
// while the customer operation is finished.
std::string vendorItem(const std::string& bId) {
    return V3BatchService::queryItem(bId, "Vendor", {vendor("v1", kT0), vendor("v2", kT0 + 5)});
}

// Describes one way to arrange or damage the first reply and the rows and error that must follow.
// The vendor rows are the same in all cases, because the damage concerns the customer operation
// alone.
struct PairingCase {
    const char* name;
    // The first reply's items from the request's bIds (operation 0, operation 1).
    std::function<std::vector<std::string>(const std::string&, const std::string&)> items;
    std::vector<std::string> customers;
    std::vector<std::string> vendors;
    // The operation that got an error (by position), and a text of its message.
    std::optional<std::pair<std::size_t, std::string>> failed;
};
void PrintTo(const PairingCase& c, std::ostream* os) { *os << c.name; }

class V3DataFetcherPairingTest : public V3DataFetcherTest, public ::testing::WithParamInterface<PairingCase> {};

// Items pair with their operations by "bId" in any order; an operation without its one item gets an error
// of its own, the others are written, and nothing lands under another operation's type. Paging goes on
// with the operation the full page's item names.
TEST_P(V3DataFetcherPairingTest, EachOperationGetsItsOwnItemOrItsError) {
    const PairingCase& c = GetParam();
    batch->setScript([&c](const Call& call) {
        // The first reply is built from the bIds the fetcher really sent, so a case can reorder,
        // drop or repeat them. Later calls are answered with v3 for each item, a short page that
        // ends the paging.
        if (call.number == 0) return V3BatchService::batch(c.items(call.items.at(0).bId, call.items.at(1).bId));
        std::vector<std::string> items;
        for (const auto& item : call.items)
            items.push_back(V3BatchService::queryItem(item.bId, "Vendor", {vendor("v3", kT0 + 9)}));
        return V3BatchService::batch(items);
    });
    refresh(fetcherWithProfile(R"({"dataRefreshRuleGroups": [{"rules": [
        {"clientClassName":"ZKPCustomer","pageSize":2},
        {"clientClassName":"ZKPVendor","pageSize":2}]}]})"));

    EXPECT_EQ(customerIds(), c.customers);
    EXPECT_EQ(rows("SELECT id FROM vendor_table_v3 ORDER BY id"), c.vendors);
    // The vendor query's full page is followed by its next page alone, under its own bId.
    ASSERT_EQ(batch->callCount(), 2u);
    // A paired customer item is short and a failed customer operation is not asked again, so the
    // second request holds the vendor item alone in every case.
    ASSERT_EQ(batch->calls()[1].items.size(), 1u);
    EXPECT_EQ(batch->calls()[1].items[0].bId, bIdOf(0, 1));
    ASSERT_TRUE(batch->calls()[1].items[0].query);
    EXPECT_NE(batch->calls()[1].items[0].query->find("FROM Vendor"), std::string::npos);

    const auto events = delegate->takeEvents();
    // Cases without an expected error end here; the rest of the test reads the delegate's first
    // error, which would not exist for them.
    if (!c.failed) {
        EXPECT_EQ(events, std::vector<std::string>{"completed"});
        return;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"errors 1", "completed"}));
    auto v3 = std::dynamic_pointer_cast<ZKPV3ResponseError>(ZKPV3DataFetcher::responseErrorOf(delegate->errors.at(0)));
    ASSERT_TRUE(v3);
    // The error must name the operation left without its item, even when the reply held an item
    // with a foreign bId. In the UnknownBId case the report is for operation 0, not for "x1".
    EXPECT_EQ(v3->operationId(), bIdOf(0, c.failed->first));
    ASSERT_EQ(v3->v3Errors().size(), 1u);
    EXPECT_EQ(v3->v3Errors()[0]->code(), ZKP_V3_RESPONSE_PARSING_ERROR);
    EXPECT_NE(v3->v3Errors()[0]->message().value_or("").find(c.failed->second), std::string::npos);
    EXPECT_EQ(delegate->errors.at(0).code(), 54);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, V3DataFetcherPairingTest,
    ::testing::Values(
        PairingCase{"InOrder",
                    [](const std::string& a, const std::string& b) {
                        return std::vector<std::string>{customerItem(a), vendorItem(b)};
                    },
                    {"c1"}, {"v1", "v2", "v3"}, std::nullopt},
        PairingCase{"Reversed",
                    [](const std::string& a, const std::string& b) {
                        // The vendor item comes first here. Pairing by position would write
                        // vendors as customers; pairing by bId gives the same rows as the ordered
                        // reply.
                        return std::vector<std::string>{vendorItem(b), customerItem(a)};
                    },
                    {"c1"}, {"v1", "v2", "v3"}, std::nullopt},
        PairingCase{"OneMissing",
                    [](const std::string&, const std::string& b) { return std::vector<std::string>{vendorItem(b)}; },
                    {}, {"v1", "v2", "v3"}, std::pair<std::size_t, std::string>{0, "no item"}},
        PairingCase{"UnknownBId",
                    [](const std::string&, const std::string& b) {
                        // The customer item carries "x1", which no operation has. Its customer is
                        // written nowhere, and operation 0 counts as unanswered.
                        return std::vector<std::string>{customerItem("x1"), vendorItem(b)};
                    },
                    {}, {"v1", "v2", "v3"}, std::pair<std::size_t, std::string>{0, "no item"}},
        PairingCase{"RepeatedBId",
                    [](const std::string& a, const std::string& b) {
                        // Two items claim operation 0, one with c1 and one with c2. Neither is
                        // preferred: the operation gets an error and both customers stay out of
                        // the table.
                        return std::vector<std::string>{customerItem(a), vendorItem(b), oneCustomer(a, "c2")};
                    },
                    {}, {"v1", "v2", "v3"}, std::pair<std::size_t, std::string>{0, "more than one item"}}),
    [](const auto& info) { return std::string(info.param.name); });

// In a full refresh every group starts with the primary operations, so a reply that lacks an item can look
// like the reply of a smaller group: it answers the request it came back to.
TEST_F(V3DataFetcherTest, AReplyAnswersTheGroupOfItsRequestEvenWhenItLooksLikeAnothers) {
    // Answers just the first item of whatever is asked. For the group with the customer query
    // alone that is complete; for the group that also holds the vendor query it lacks one item.
    batch->setScript([](const Call& call) { return V3BatchService::batch({oneCustomer(call.items.at(0).bId, "c1")}); });
    refresh(fetcherWithProfile(R"({"dataRefreshRuleGroups": [
        {"isPrimary":true,"rules": [{"clientClassName":"ZKPCustomer"}]},
        {"rules": [{"clientClassName":"ZKPVendor"}]}]})"));

    ASSERT_EQ(batch->callCount(), 2u);
    const auto calls = batch->calls();
    // Both requests go out together and may arrive in either order, so the larger one is found by
    // its item count.
    const auto& larger = calls[0].items.size() == 2 ? calls[0] : calls[1];
    ASSERT_EQ(larger.items.size(), 2u);
    EXPECT_EQ(delegate->takeEvents(), (std::vector<std::string>{"errors 1", "completed"}));
    auto v3 = std::dynamic_pointer_cast<ZKPV3ResponseError>(ZKPV3DataFetcher::responseErrorOf(delegate->errors.at(0)));
    ASSERT_TRUE(v3);
    // The missing vendor item is charged to the larger request. If its reply had been taken for
    // the smaller group's, no operation would have been reported as unanswered.
    EXPECT_EQ(v3->operationId(), larger.items[1].bId);
    // Both replies bring the same customer, and it ends up as one row.
    EXPECT_EQ(customerIds(), std::vector<std::string>{"c1"});
    EXPECT_TRUE(syncStamp());
}

TEST_F(V3DataFetcherTest, AFailedSaveEndsTheTransferUnstampedWithTheFailureToTheDelegate) {
    // Dropping the table makes the save itself fail while request, reply and parsing go well, so
    // the failure can only come from the persistence step.
    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE customer_table_v3"));
    answerItems([](std::size_t, const auto& item, const Call&) { return customers(item.bId, {{"c1", kT0}}); });
    // Turns off the delegate's call for the full list, so the failure has to come through
    // fetcherDataTransferFailed.
    delegate->allErrors = false;
    refresh(fetcherWithProfile(R"({"dataRefreshRuleGroups": [{"rules": [{"clientClassName":"ZKPCustomer"}]}]})"));

    const auto events = delegate->takeEvents();
    // The wait in refresh() ends at "failed"; "completed" is picked up by the drain that follows
    // it.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].starts_with("failed ")) << events[0];
    EXPECT_EQ(events[1], "completed");
    EXPECT_FALSE(syncStamp());
    EXPECT_EQ(doneSaving, std::vector<std::int64_t>{ZKPError::kServerErrorCode});
    // The stored mark stays at its start value. Had it moved to kT0, a later refresh could skip
    // the customer that was not saved.
    EXPECT_EQ(ZKPDataAccessor::getLastUpdateTimeForData(std::string("customer")), base::Date(0));
}

// An action that takes the company away from a running transfer, and whether the delegate must be
// told of a cancel.
struct SwitchCase {
    const char* name;
    std::function<void()> act;
    bool cancelled;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class V3DataFetcherSwitchTest : public V3DataFetcherTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(V3DataFetcherSwitchTest, AfterTheTransferLostItsCompanyNoPageIsSentAndNothingSaved) {
    const SwitchCase& c = GetParam();
    batch->hold(0);
    answerItems([](std::size_t, const auto& item, const Call& call) {
        // Two customers for a page size of 2 make a full page, so a transfer that carried on would
        // send a second request. Call 0 gives p0a and p0b with times kT0 and kT0 + 1.
        return customers(item.bId, {{"p" + std::to_string(call.number) + "a", kT0 + static_cast<double>(call.number)},
                                    {"p" + std::to_string(call.number) + "b", kT0 + 1 + static_cast<double>(call.number)}});
    });
    auto fetcher = fetcherWithProfile(
        R"({"dataRefreshRuleGroups": [{"rules": [{"clientClassName":"ZKPCustomer","pageSize":2}]}]})");
    fetcher->refreshLocalCache(delegate);
    // The action must strike while the request is out and its reply is still held; before that
    // there would be no transfer in flight to interrupt.
    ASSERT_TRUE(batch->waitForCalls(1));
    forgetConnection();  // a company switch closes the cache
    c.act();
    batch->release(0);
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->ended(); }));
    settle();
    // Gives a wrongly sent second page time to arrive at the service before the calls are counted.
    zktest::pumpPending(0.2);

    EXPECT_EQ(batch->callCount(), 1u);
    const auto events = delegate->takeEvents();
    ASSERT_EQ(events.size(), 1u);
    // The three actions end with the same code; the cancel flag alone tells a cancelled request
    // from a lost company.
    EXPECT_EQ(events[0], std::string("failed 8") + (c.cancelled ? " cancelled" : ""));
    EXPECT_EQ(doneSaving, std::vector<std::int64_t>{ZKPError::kServerErrorCode});
    // The count goes back to 0 even though nothing was saved. A save left in it would hold up
    // later parsing through the throttle.
    EXPECT_EQ(fetcher->persistenceQueueCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, V3DataFetcherSwitchTest,
    ::testing::Values(
        SwitchCase{"CompanySwitch",
                   [] {
                       ZKPAppContext::sharedInstance()->setCurrentRealm(cachetest::realm("456", "Other"));
                       ZKPDBManager::cleanup();
                   },
                   false},
        SwitchCase{"SignOut", [] { ZKPAppContext::sharedInstance()->setCurrentRealm(nullptr); }, false},
        SwitchCase{"Cancel", [] { ZKPRESTService::sharedInstance()->cancelAllOperations(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(V3DataFetcherGroupsTest, GroupBookkeepingPairsByBIdAndCountAndKeepsTheEnvelopeInOrder) {
    auto op = [](const char* id) {
        auto o = std::make_shared<ZKPV3Operation>();
        o->setId(id);
        return o;
    };
    // Group a has two operations and b has one, so a reply can be matched or refused by its number
    // of items as well as by its bIds.
    const ZKPV3DataFetcher::Operations a{op("A1"), op("A2")}, b{op("B1")};
    const ZKPV3DataFetcher::OperationGroups groups{a, b};
    auto response = [](const char* text) { return json(text); };
    EXPECT_EQ(ZKPV3DataFetcher::operationsForResponse(response(R"({"BatchItemResponse":[{"bId":"B1"}]})"), groups), b);
    // A1 belongs to group a, but one item does not cover its two operations, so a partial reply
    // matches no group.
    EXPECT_FALSE(ZKPV3DataFetcher::operationsForResponse(response(R"({"BatchItemResponse":[{"bId":"A1"}]})"), groups));
    EXPECT_EQ(ZKPV3DataFetcher::operationsForResponse(
                  response(R"({"BatchItemResponse":[{"bId":"A1"},{"bId":"A2"}]})"), groups),
              a);
    // Without the list a response answers only an empty group.
    EXPECT_FALSE(ZKPV3DataFetcher::operationsForResponse(response("{}"), groups));
    EXPECT_EQ(ZKPV3DataFetcher::operationsForResponse(response("{}"), {{}}), ZKPV3DataFetcher::Operations{});

    // Swaps a group for the operations that still have pages to fetch: a becomes {A2}, and b keeps
    // its place. An empty replacement removes the group, which is how a finished one leaves the
    // list.
    EXPECT_EQ(ZKPV3DataFetcher::replaceOperations(a, {a[1]}, groups),
              (ZKPV3DataFetcher::OperationGroups{{a[1]}, b}));
    EXPECT_EQ(ZKPV3DataFetcher::replaceOperations(a, {}, groups), ZKPV3DataFetcher::OperationGroups{b});
    // Puts the new operations into group 0 at position 1, giving A1, B1, A2. An upload that
    // travels with a refresh shows the same second place in its request.
    EXPECT_EQ(ZKPV3DataFetcher::addOperations(b, 0, 1, groups),
              (ZKPV3DataFetcher::OperationGroups{{a[0], b[0], a[1]}, b}));

    // No operations give no payload at all, not an envelope with an empty list.
    EXPECT_FALSE(ZKPV3DataFetcher::jsonPayloadForOperations({}));
    auto envelope = json(*ZKPV3DataFetcher::jsonPayloadForOperations(a));
    // The batch request has the item list as its one key, and the items keep the order of the
    // operations.
    ASSERT_EQ(envelope.asDictionary()->size(), 1u);
    const base::Array* items = envelope.asDictionary()->find("BatchItemRequest")->asArray();
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].asDictionary()->find("bId")->stringValue(), "A1");
    EXPECT_EQ((*items)[1].asDictionary()->find("bId")->stringValue(), "A2");
}

}  // namespace
