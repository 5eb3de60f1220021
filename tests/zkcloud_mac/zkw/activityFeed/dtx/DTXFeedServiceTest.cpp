/*
 * Runs the DTX feed service against a scripted HTTP reply and checks the one number it hands to a
 * notifications controller, the sum of the unmatched counts over the accounts. A fake controller
 * stores each report, and refresh() turns the asynchronous call into a plain vector that a test
 * can compare. An empty vector means an empty record list, which is a different outcome from a
 * single record with count 0. The fixture switches the service on in its configuration before each
 * test, so a test that needs it off does that itself.
 */
#include "zkw/activityFeed/dtx/DTXFeedService.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "zkcloud_mac/zkw/services/vexoTestSupport.h"
#include "zkw/activityFeed/ZKNNotificationsControllerInterface.h"
#include "zkw/activityFeed/dtx/DTXFeedDTO.h"
#include "zkw/activityFeed/mock/MockFeedService.h"

namespace vexotest {
namespace {

constexpr const char* kAccountsPath = "/v1/company/9130357766/olbaccounts";

// Reduces the records to their counts on arrival, so tests compare plain integers. reports and
// sources grow together, one entry per call.
class FakeFeedController : public ZKNNotificationsControllerInterface {
public:
    std::vector<std::vector<std::int64_t>> reports;  // the counts of each report
    std::vector<std::int64_t> sources;
    // Setting this to true is how a test forces a fetch although a banking item of today is
    // stored.
    bool refreshRequired = false;
    void processNotifications(const base::Array& records, std::int64_t feedSource) override {
        std::vector<std::int64_t> counts;
        for (const auto& r : records) counts.push_back(r.asObjectOf<DTXFeedDTO>()->numUnacceptedTransactions());
        reports.push_back(counts);
        sources.push_back(feedSource);
    }
    bool isRefreshRequired() const override { return refreshRequired; }
};

class DTXFeedServiceTest : public VexoServiceTest {
protected:
    void SetUp() override {
        VexoServiceTest::SetUp();
        enable(true);
    }
    void enable(bool on) {
        configure(std::nullopt, base::Dictionary{{"DTXFeedService", base::Value(base::Dictionary{{"isEnabled", base::Value(on)}})}});
    }
    // One refresh; waits for its report.
    std::vector<std::int64_t> refresh() {
        // Taken before the call, so the wait recognises the new report even when earlier refreshes
        // have left theirs in the list.
        const std::size_t before = controller->reports.size();
        dtx->callDTXFeedService(controller);
        EXPECT_TRUE(zktest::pumpUntil([&] { return controller->reports.size() == before + 1; }));
        return controller->reports.empty() ? std::vector<std::int64_t>{} : controller->reports.back();
    }
    std::shared_ptr<DTXFeedService> dtx = std::make_shared<DTXFeedService>();
    std::shared_ptr<FakeFeedController> controller = std::make_shared<FakeFeedController>();
};

TEST_F(DTXFeedServiceTest, UnmatchedCountsAreSummedIntoOneRecord) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max(), kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* name;
        std::string body;
        std::int64_t count;
    };
    // In the first case 2 + 0 + 5 gives 7. In "odd elements" the bare 3 and the object without a
    // count add nothing, which leaves 4. In "too few" the true sum lies one below the 64-bit
    // minimum, so the result stays at kMin instead of wrapping round to a positive number.
    const std::vector<Case> cases{
        {"three accounts", R"({"vavAccounts": [{"unmatchedCount": 2}, {"unmatchedCount": 0}, {"unmatchedCount": 5}]})", 7},
        {"no accounts member", R"({"other": 1})", 0},
        {"odd elements", R"({"vavAccounts": [{"unmatchedCount": 4}, 3, {"name": "x"}]})", 4},
        {"accounts not an array", R"({"vavAccounts": {"unmatchedCount": 4}})", 0},
        // Sums beyond the 64-bit range saturate.
        {"too many", R"({"vavAccounts": [{"unmatchedCount": 9223372036854775807}, {"unmatchedCount": 1}]})", kMax},
        {"too few", R"({"vavAccounts": [{"unmatchedCount": -9223372036854775807}, {"unmatchedCount": -2}]})", kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.reply("GET", kAccountsPath, json(c.body));
        EXPECT_EQ(refresh(), std::vector<std::int64_t>{c.count});
    }
    EXPECT_EQ(service.lastRequest(kAccountsPath)->queryValue("includePartners"), std::optional<std::string>("true"));
    // One entry per case, so each refresh reported exactly once and under the DTX source.
    EXPECT_EQ(controller->sources, std::vector<std::int64_t>(cases.size(), ZKNNotificationsControllerInterface::kFeedSourceDTX));
}

TEST_F(DTXFeedServiceTest, FailuresAndSwitchesReportAnEmptyList) {
    // The body is valid JSON without accounts, so the empty list comes from the status 500 and not
    // from the content.
    service.reply("GET", kAccountsPath, json("{}", 500));
    EXPECT_TRUE(refresh().empty());
    enable(false);
    // Counted after the service is switched off; the equal count below shows that it reports
    // without sending a request.
    const std::size_t requests = service.requestCount();
    EXPECT_TRUE(refresh().empty());
    EXPECT_EQ(service.requestCount(), requests);
}

TEST_F(DTXFeedServiceTest, ABankingItemOfTodayStopsTheCountUntilARefreshIsForced) {
    service.reply("GET", kAccountsPath, json(R"({"vavAccounts": [{"unmatchedCount": 1}]})"));
    // The date is the present moment of the test clock, which makes the stored banking item one of
    // today.
    ASSERT_TRUE(shell->context->writeUserCompanyData(base::Value(base::Clock::now()), "LatestBankingActivityDate"));
    const std::size_t requests = service.requestCount();
    EXPECT_TRUE(refresh().empty());
    EXPECT_EQ(service.requestCount(), requests);
    controller->refreshRequired = true;
    EXPECT_EQ(refresh(), std::vector<std::int64_t>{1});
}

TEST_F(DTXFeedServiceTest, AGoneControllerHearsNothing) {
    service.reply("GET", kAccountsPath, json(R"({"vavAccounts": []})"));
    dtx->callDTXFeedService(controller);
    // Taken before the reset, so the test can tell whether the pending request keeps the
    // controller alive.
    std::weak_ptr<FakeFeedController> weak = controller;
    controller.reset();
    // The request has to reach the service first; the extra half second then gives the reply time
    // to come back to a controller that is gone.
    ASSERT_TRUE(zktest::pumpUntil([&] { return service.lastRequest(kAccountsPath).has_value(); }));
    zktest::pumpPending(0.5);
    EXPECT_FALSE(weak.lock());
    EXPECT_FALSE(dtx->notificationsController());
}

TEST_F(DTXFeedServiceTest, CountRecordArchivesUnderItsOwnKey) {
    auto archive = base::Archiver::archivedData(base::Value(std::make_shared<DTXFeedDTO>(7)));
    ASSERT_TRUE(archive);
    auto back = base::Unarchiver::unarchivedObjectOfClass<DTXFeedDTO>(*archive);
    ASSERT_TRUE(back && *back);
    EXPECT_EQ((*back)->numUnacceptedTransactions(), 7);
    // The key is pinned letter for letter, because an archive written under one spelling cannot be
    // read under another.
    EXPECT_EQ(DTXFeedDTO::kCountKey, "numUnaccpetedTransactions");
}

TEST_F(DTXFeedServiceTest, MockReadersAnswerAnEmptyListWithoutTheirResource) {
    for (auto reader : std::vector<std::shared_ptr<MockFeedService>>{std::make_shared<MockFeedService>(),
                                                                    std::make_shared<MockActivityFeedV2Service>(),
                                                                    std::make_shared<MockZKWMacSetupService>()}) {
        EXPECT_EQ(reader->getFeedItems(), base::Value(base::Array())) << reader->className();
    }
}

}  // namespace
}  // namespace vexotest
