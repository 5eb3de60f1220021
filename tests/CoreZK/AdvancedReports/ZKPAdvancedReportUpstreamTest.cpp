/*
 * Checks how one report uses the results of another. A downstream probe registers for two keys of
 * an upstream probe filed in the shared factory, and then either requests their values or hears of
 * their changes through its hooks. Changes start on the upstream serial queue and are delivered on
 * the downstream one, so the fixture lets both queues settle between steps. The tests report
 * upstream begins, finishes, cancels and expiries by hand and look at which request or hook
 * received them.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReport.h"
#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "AdvancedReports/ZKPMutableAdvancedReportFilter.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"

namespace {

using State = ZKPAdvancedReportResultState;

// The upstream side: keys "u1" and "u2", Idle at first; calculations start and the test reports them.
class UpstreamProbeReport : public ZKPAdvancedReport {
public:
    std::string className() const override { return "UpstreamProbeReport"; }
    const ResultKeySet& allResultKeys() const override {
        static const ResultKeySet keys{"u1", "u2"};
        return keys;
    }
    ZKPAdvancedReportResultKlass reportResultKlass() const override {
        return [] { return std::make_shared<ZKPAdvancedReportResult>(); };
    }
    // Records the start and leaves the key Calculating until a test reports its end. Tests read
    // begun after settle(), when the queues have run what they held.
    void beginCalculationForResultWithKey(const std::string& key) override {
        std::lock_guard lock(mutex);
        begun.push_back(key);
    }
    std::mutex mutex;
    std::vector<std::string> begun;
};

// The factory finds reports by a class object and not by a C++ type. It is made here, ahead of the
// downstream class that names it.
const base::Class& upstreamClass = base::ClassBuilder<UpstreamProbeReport, ZKPAdvancedReport>("UpstreamProbeReport");

// The downstream side: key "d"; registers for "u1" and "u2" of the upstream report filed as "up".
class DownstreamProbeReport : public ZKPAdvancedReport {
public:
    std::string className() const override { return "DownstreamProbeReport"; }
    const ResultKeySet& allResultKeys() const override {
        static const ResultKeySet keys{"d"};
        return keys;
    }
    ZKPAdvancedReportResultKlass reportResultKlass() const override {
        return [] { return std::make_shared<ZKPAdvancedReportResult>(); };
    }
    // Both registrations name the same class and cache key, so they lead to one upstream report,
    // yet each key is registered on its own.
    void setupUpstreamReports() override {
        registerForUpstreamReportResultKey("u1", upstreamClass, "up", nullptr);
        registerForUpstreamReportResultKey("u2", upstreamClass, "up", nullptr);
    }
    // Runs on this report's own queue and not on the upstream one, so hooks needs no lock. A value
    // taken by a waiting request does not come here.
    void upstreamResultReadyOnReport(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key,
                                     const std::shared_ptr<ZKPAdvancedReportResult>& result) override {
        EXPECT_TRUE(serialQueue()->isCurrent());
        EXPECT_EQ(report->className(), "UpstreamProbeReport");
        EXPECT_TRUE(result);
        hooks.push_back("ready " + key);
    }
    void upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>&, const std::string& key) override {
        EXPECT_TRUE(serialQueue()->isCurrent());
        hooks.push_back("expired " + key);
    }
    std::vector<std::string> hooks;  // touched on the serial queue
};

// Filled by the block from recordInto. The calls are counted, so a test can tell a block that ran
// twice, or not at all, from one that ran once.
struct Completion {
    int calls = 0;
    std::string key;
    UpstreamResultRequestInfo::ResultsByKey results;
};

class ZKPAdvancedReportUpstreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The downstream report comes first because its setup registers for "up"; the lookup
        // below, with the same class and cache key, then finds the report those registrations use.
        down_ = ZKPAdvancedReport::makeWithCacheKey<DownstreamProbeReport>("down");
        up_ = std::static_pointer_cast<UpstreamProbeReport>(
            ZKPAdvancedReportFactory::sharedInstance()->reportOfClass(upstreamClass, "up", false));
        ASSERT_NE(up_, nullptr);
        settle();
    }
    // Settles while both pointers are still set, then lets the downstream report go first, since
    // its registrations hold the upstream one. The factory is cleaned up last, as each test counts
    // on an "up" report that starts Idle with nothing begun.
    void TearDown() override {
        settle();
        down_.reset();
        up_.reset();
        ZKPAdvancedReportFactory::cleanup();
    }
    // Lets both serial queues run what they hold and what that queued in turn.
    void settle() {
        // One round carries an upstream change to the downstream queue. A request goes the other
        // way and its answer comes back, which takes further rounds. Neither queue may be
        // suspended here.
        for (int i = 0; i < 4; ++i) {
            up_->serialQueue()->sync([] {});
            down_->serialQueue()->sync([] {});
        }
    }
    // Begin and finish, each heard downstream before the next (a state is read at delivery).
    void makeValid(const std::string& key) {
        // Reports the begin directly instead of asking for the result, so begun stays empty and
        // whatever a test finds there comes from a downstream request.
        up_->reportProcessingDidBeginForKey(key);
        settle();
        up_->reportProcessingDidFinishForKey(key, {});
        settle();
    }
    std::vector<std::string> hooks() {
        settle();
        std::vector<std::string> copy;
        // Copies on the queue that writes the vector, so the read cannot overlap with a hook.
        down_->serialQueue()->sync([&] { copy = down_->hooks; });
        return copy;
    }
    // The block keeps a reference to the completion, which therefore has to outlive the request
    // that holds the block.
    UpstreamResultRequestInfo::CompletionBlock recordInto(Completion& completion) {
        return [this, &completion](const std::string& key, const UpstreamResultRequestInfo::ResultsByKey& results) {
            EXPECT_TRUE(down_->serialQueue()->isCurrent());
            ++completion.calls;
            completion.key = key;
            completion.results = results;
        };
    }

    std::shared_ptr<DownstreamProbeReport> down_;
    std::shared_ptr<UpstreamProbeReport> up_;
};

TEST_F(ZKPAdvancedReportUpstreamTest, RegistrationsHoldTheUpstreamReportAndAreWithdrawnAtTeardown) {
    auto info = down_->upstreamReportInfoForKey("u1");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->report(), up_);
    // Each key has an info of its own that names that key alone, although both infos lead to the
    // same report.
    EXPECT_EQ(info->keys(), (std::set<std::string, std::less<>>{"u1"}));
    EXPECT_EQ(down_->upstreamReportInfoForKey("u2")->report(), up_);
    EXPECT_EQ(down_->upstreamReportInfoForKey("nope"), nullptr);
    // A shared key the factory does not know (or whose class is not built) registers nothing.
    down_->registerForGlobalSharedUpstreamResultKey("unknown");
    down_->registerForGlobalSharedUpstreamResultKey(std::string(kSharedResultKey_SectionedItemHierarchy));
    EXPECT_EQ(down_->upstreamReportInfoForKey("unknown"), nullptr);
    EXPECT_EQ(down_->upstreamReportInfoForKey(kSharedResultKey_SectionedItemHierarchy), nullptr);
    std::size_t clients = 0;
    // Read on the upstream queue, which also orders the count after registrations already queued
    // there.
    up_->serialQueue()->sync([&] { clients = up_->serializedNotificationClientCount(); });
    // One client for each registered key, even though both belong to the same downstream report.
    EXPECT_EQ(clients, 2u);
    // The info leads to the upstream report and could keep it alive, which would spoil the expiry
    // check below.
    info.reset();

    auto upQueue = up_->serialQueue();
    std::weak_ptr<ZKPAdvancedReport> weakUp = up_;
    up_.reset();
    EXPECT_FALSE(weakUp.expired());  // the registrations keep it
    // Runs out downstream blocks that may still hold the report, so that the reset below really
    // destroys it.
    down_->serialQueue()->sync([] {});
    down_.reset();
    // The first sync lets the withdrawals run; the second covers what they queued in turn, so no
    // block is left holding the report.
    upQueue->sync([] {});
    upQueue->sync([] {});
    EXPECT_TRUE(weakUp.expired());  // withdrawn, then let go
    // TearDown() settles both queues through these pointers, so the fixture is filled again before
    // the test ends.
    down_ = ZKPAdvancedReport::makeWithCacheKey<DownstreamProbeReport>("down");
    up_ = std::static_pointer_cast<UpstreamProbeReport>(
        ZKPAdvancedReportFactory::sharedInstance()->reportOfClass(upstreamClass, "up", false));
}

TEST_F(ZKPAdvancedReportUpstreamTest, ALaterRegistrationForAKeyTakesThePlaceOfTheEarlierOne) {
    down_->internalRegisterForUpstreamReportResultKey("u1", up_, nullptr);
    settle();
    std::size_t clients = 0;
    up_->serialQueue()->sync([&] { clients = up_->serializedNotificationClientCount(); });
    // Two from the setup, plus the new one, less the one it replaced. A leftover registration
    // would make this 3 and "ready u1" would be heard twice.
    EXPECT_EQ(clients, 2u);  // the earlier one was withdrawn
    makeValid("u1");
    EXPECT_EQ(hooks(), std::vector<std::string>{"ready u1"});  // heard once
}

TEST_F(ZKPAdvancedReportUpstreamTest, ARequestWhoseKeysAreAllValidCompletesDuringTheRequestStepWithCopies) {
    makeValid("u1");
    makeValid("u2");
    settle();
    Completion completion;
    down_->requestUpstreamResultsWithKeys({"u1", "u2"}, "d", false, recordInto(completion));
    // A single sync instead of settle() shows that the block runs within the request step, with no
    // trip to the upstream queue and back.
    down_->serialQueue()->sync([] {});  // the request step alone
    EXPECT_EQ(completion.calls, 1);
    EXPECT_EQ(completion.key, "d");
    ASSERT_EQ(completion.results.size(), 2u);
    for (const auto& [key, value] : completion.results) {
        EXPECT_TRUE(value->isValid()) << key;
        EXPECT_TRUE(value->timestamp()) << key;  // copies
    }
    settle();
    // Further deliveries do not run the block again.
    EXPECT_EQ(completion.calls, 1);
}

TEST_F(ZKPAdvancedReportUpstreamTest, ASecondRequestForTheSameDownstreamKeyRunsOnlyItsOwnClosure) {
    Completion first, second;
    down_->requestUpstreamResultsWithKeys({"u1"}, "d", false, recordInto(first));
    // Uses the same downstream key "d" before the first request is answered, so it takes that
    // request's place.
    down_->requestUpstreamResultsWithKeys({"u1"}, "d", false, recordInto(second));
    settle();
    // Two requests lead to one upstream start, because a key that is already Calculating is not
    // started again.
    EXPECT_EQ(up_->begun, std::vector<std::string>{"u1"});  // the request started the upstream calculation
    up_->reportProcessingDidFinishForKey("u1", {});
    settle();
    // The replaced block is dropped without a call, so a caller cannot count on each block being
    // run.
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(second.results.at("u1")->isValid());
    EXPECT_TRUE(hooks().empty());  // the request took the value
}

TEST_F(ZKPAdvancedReportUpstreamTest, UpstreamChangesNoRequestTakesReachTheHooks) {
    up_->reportProcessingDidBeginForKey("u1");  // Calculating: no hook
    // Without a settle after each step, a delivery could read the state of a later step, and a
    // hook would be missing or repeated.
    settle();
    up_->reportProcessingDidFinishForKey("u1", {});  // Valid: ready
    settle();
    up_->reportResultExpiredForKey("u1");  // Expired: expired
    settle();
    up_->reportProcessingDidBeginForKey("u1");
    settle();
    up_->reportProcessingCanceledForKey("u1");  // Canceled: expired
    settle();
    up_->requestStatusForResultKey("u2", false);  // Idle: no hook
    // Expired and Canceled reach the same hook, so the hook alone does not tell which of the two
    // happened.
    EXPECT_EQ(hooks(), (std::vector<std::string>{"ready u1", "expired u1", "expired u1"}));
}

TEST_F(ZKPAdvancedReportUpstreamTest, SimultaneousValidityWaitsForAKeyThatBeganRecalculating) {
    // Set up before the first value is made, so its timestamp comes from the virtual clock as
    // well, and the test decides how far apart the two results are.
    base::Clock::VirtualScope clock;
    makeValid("u1");
    settle();
    Completion completion;
    down_->requestUpstreamResultsWithKeys({"u1", "u2"}, "d", true, recordInto(completion));
    settle();  // "u1" is taken as a copy; "u2" starts
    // "u1" is already Valid and is not started again.
    EXPECT_EQ(up_->begun, std::vector<std::string>{"u2"});
    EXPECT_EQ(completion.calls, 0);

    // "u2" becomes Valid, and "u1" starts again before the downstream report hears of either.
    base::Clock::advance(1);
    // Holding the downstream queue lets both upstream changes happen before either is delivered.
    // The request then holds a Valid copy of "u1" and finds "u2" Valid, while "u1" itself is
    // Calculating again.
    down_->serialQueue()->suspend();
    up_->reportProcessingDidFinishForKey("u2", {});
    up_->reportProcessingDidBeginForKey("u1");
    // Waits for the upstream queue alone, since settle() would also wait for the suspended
    // downstream one.
    up_->serialQueue()->sync([] {});
    down_->serialQueue()->resume();
    settle();
    EXPECT_EQ(completion.calls, 0);  // waits for the recalculated "u1"

    up_->reportProcessingDidFinishForKey("u1", {});
    settle();
    EXPECT_EQ(completion.calls, 1);
    ASSERT_EQ(completion.results.size(), 2u);
    EXPECT_TRUE(completion.results.at("u1")->isValid());
    EXPECT_TRUE(completion.results.at("u2")->isValid());
}

TEST_F(ZKPAdvancedReportUpstreamTest, WithoutSimultaneousValidityTheLastValidValueStands) {
    makeValid("u1");
    settle();
    Completion completion;
    // Same keys as in the test above but with false, so the values need not be Valid at the same
    // moment.
    down_->requestUpstreamResultsWithKeys({"u1", "u2"}, "d", false, recordInto(completion));
    settle();
    up_->reportProcessingDidBeginForKey("u1");  // not Valid: the stored value stays
    settle();
    up_->reportProcessingDidFinishForKey("u2", {});
    settle();
    // Completes although "u1" is still Calculating upstream: the copy taken before it began again
    // counts.
    EXPECT_EQ(completion.calls, 1);
    EXPECT_EQ(completion.results.size(), 2u);
}

TEST_F(ZKPAdvancedReportUpstreamTest, ARequestNamingAnUnregisteredKeyIsRefusedAndItsKeyCanceled) {
    (void)down_->resultForKey("d", true);
    settle();
    // Makes sure "d" is running first, so that the Canceled state below is the work of the refused
    // request.
    ASSERT_EQ(down_->resultCollectionForKey("d", false)->state(), ZKPAdvancedReportResultStateCalculating);
    Completion completion;
    // One unregistered key refuses the whole request, "u1" included. Cancelling "d" keeps it from
    // staying Calculating for results that will not come.
    down_->requestUpstreamResultsWithKeys({"u1", "nope"}, "d", false, recordInto(completion));
    settle();
    makeValid("u1");
    settle();
    EXPECT_EQ(completion.calls, 0);
    EXPECT_EQ(down_->resultCollectionForKey("d", false)->state(), ZKPAdvancedReportResultStateCanceled);
    EXPECT_TRUE(up_->begun.empty());  // nothing was asked of the upstream report
    // The new "u1" value reaches the hook, which shows that no part of the refused request was
    // left waiting to take it.
    EXPECT_EQ(hooks(), std::vector<std::string>{"ready u1"});
}

TEST_F(ZKPAdvancedReportUpstreamTest, UpstreamReadsFiltersAndPrivateCacheKeys) {
    EXPECT_EQ(down_->upstreamResultForKey("u1", false)->state(), ZKPAdvancedReportResultStateIdle);
    EXPECT_EQ(down_->upstreamResultCollectionForKey("u2", false)->state(), ZKPAdvancedReportResultStateIdle);
    EXPECT_EQ(down_->upstreamResultForKey("nope", true), nullptr);
    // For a key without a registration even the collection is null, unlike resultCollectionForKey
    // on a report, so callers have to check.
    EXPECT_EQ(down_->upstreamResultCollectionForKey("nope", true), nullptr);

    auto filter = std::make_shared<ZKPMutableAdvancedReportFilter>();
    // "nope" is passed over and does not keep the filter from the report behind "u1".
    down_->updateFilterOnUpstreamReportsForKeys(filter, {"u1", "nope"});
    settle();
    EXPECT_EQ(up_->currentFilter(), filter);

    char identity[32];
    snprintf(identity, sizeof identity, "%llx",
             static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(down_.get())));
    // Joins the report's own cache key with its address, so two live reports with the same cache
    // key still get different private keys.
    EXPECT_EQ(down_->cacheKeyForPrivateUpstreamInstance(), std::string("down_Upstream_") + identity);
}

#if ZK_DCHECK_IS_ON
TEST_F(ZKPAdvancedReportUpstreamTest, TheUpstreamLockIsNeverTakenUnderAnUpstreamReportsResultLock) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The upstream lock has to come before an upstream report's result lock; taking them the other
    // way round could leave two threads waiting for each other. The settle belongs inside the
    // statement so that queued work runs before the child process is done.
    EXPECT_DEATH(
        {
            up_->reportProcessingDidBeginForKey("u1");
            up_->reportProcessingDidFinishForKey("u1", [this](const auto&) {
                (void)down_->upstreamResultForKey("u1", false);  // under the upstream report's result lock
            });
            settle();
        },
        "after an upstream report's result lock");
}
#endif

}  // namespace
