/*
 * Checks how the activity feed request is put together from stored company data, user defaults,
 * configuration and the clock, and how the JSON answer becomes activity records. The query has two
 * halves: filterCriteria with the first launch day and a since date, and an exclusionSet that
 * gains banking when banking is not wanted today. Dates come from the virtual clock, so tests move
 * time by advancing it. The record tests send a scripted list through the service and look at
 * dates, defaults, letter case and the refusal of a wrong shape.
 */
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/Archiver.h"
#include "base/Calendar.h"
#include "base/Unarchiver.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "zkcloud_mac/zkw/services/vexoTestSupport.h"
#include "zkw/activityFeed/v1/VexoActivityItem.h"
#include "zkw/services/VexoServiceFormatter.h"

namespace vexotest {
namespace {

constexpr const char* kFeedPath = "/vexoOAuthService/activityfeed/zkwmacfeed";
// The groups left out when the configuration names none. The banking group is not part of it,
// because the service appends that one depending on the day.
constexpr const char* kDefaultGroups =
    "exclusionSet=ipd:export:activity_log:attachment:subscription:lists:setup:paid_invoice:drytests:"
    "invoice_summary_activities:obill_activities:core:chat";

// Rounds down to whole seconds before scaling, so 1425489072.345 becomes 1425489072000 and the
// last three digits are zero.
std::string ms(base::Date date) { return std::to_string(static_cast<long long>(std::floor(date.timeIntervalSince1970()) * 1000)); }

class ZKWMacActivityFeedServiceTest : public VexoServiceTest {
protected:
    std::shared_ptr<ZKWMacActivityFeedService> feed = std::make_shared<ZKWMacActivityFeedService>();
    // The virtual clock's day is a Tuesday in the test's zone: banking is not asked for by default.
    void SetUp() override {
        VexoServiceTest::SetUp();
        // Tuesday being 3 means that Sunday counts as 1. A fatal failure here keeps the test body
        // from running, since the expected banking exclusions depend on this weekday.
        ASSERT_EQ(ZKWMacActivityFeedService::getDayOfWeek(), 3);
    }
};

TEST_F(ZKWMacActivityFeedServiceTest, FirstRequestWritesTheFirstLaunchDayAndAsksForThirtyDays) {
    service.reply("GET", kFeedPath, json("[]"));
    auto recorder = call(feed);
    ASSERT_EQ(recorder->responses.size(), 1u);
    const base::Date midnight = startOfDay(base::Clock::now());
    // Storing the first launch day is a side effect of making the request; nothing in the test
    // wrote it.
    EXPECT_EQ(shell->context->readUserCompanyData("FirstTimeLaunchDate"), base::Value(midnight));
    auto request = service.lastRequest(kFeedPath);
    ASSERT_TRUE(request);
    // The whole target is compared, so the order of the parameters and of the excluded groups is
    // fixed too.
    EXPECT_EQ(request->target, std::string(kFeedPath) + "?filterCriteria=FirstTimeLaunchDate-" + ms(midnight) +
                                   ":since-" + ms(dateFromPastDays(base::Clock::now(), 30)) + "&" + kDefaultGroups +
                                   ":banking");
    // The same call seeds the days on which banking is asked for, 2 and 5, Monday and Thursday.
    // Today is 3 and not among them, which is why the query above ends in banking.
    EXPECT_EQ(base::UserDefaults::standard().arrayForKey(kDaysOfWeekToCheckForDTX),
              std::optional<base::Array>(base::Array{base::Value(std::int64_t(2)), base::Value(std::int64_t(5))}));

    // A later day keeps the first launch day; a finished refresh shortens the window to fifteen days.
    base::Clock::advance(3 * 86400);
    ASSERT_TRUE(shell->context->writeUserCompanyData(base::Value(base::Clock::now()), "FeedLastUpdatedDate"));
    const std::string query = feed->getQueryParams();
    // Only the part before the first ampersand matters here. The clock is three days further on,
    // so the unchanged midnight shows that the first launch day was read back and not written
    // anew.
    EXPECT_EQ(query.substr(0, query.find('&')), "filterCriteria=FirstTimeLaunchDate-" + ms(midnight) + ":since-" +
                                                    ms(dateFromPastDays(base::Clock::now(), 15)));
}

TEST_F(ZKWMacActivityFeedServiceTest, ShowOlderAsksSinceTheFirstOfJanuary2013) {
    // This date alone would give the fifteen-day window, so the test also shows that the
    // older-items setting takes precedence over it.
    ASSERT_TRUE(shell->context->writeUserCompanyData(base::Value(base::Clock::now()), "FeedLastUpdatedDate"));
    ConfigurationPreferencesController::setShowOlderActivityItems(true);
    const std::string query = feed->getQueryParams();
    const auto since = VexoServiceFormatter::dateFromString("2013-01-01");
    ASSERT_TRUE(since);
    EXPECT_EQ(*since, startOfDay(*since));
    EXPECT_NE(query.find(":since-" + ms(*since) + "&"), std::string::npos) << query;
}

TEST_F(ZKWMacActivityFeedServiceTest, ExclusionsFollowTheConfigurationAndTheBankingDays) {
    struct Case {
        const char* name;
        // Without a value the key is left out of the section and the default groups apply. An
        // empty list is a value of its own and excludes nothing.
        std::optional<base::Value> configured;
        base::Array days;
        bool bankingSeenToday;
        std::string expected;
    };
    const base::Value tuesday(std::int64_t(3));
    // Banking is appended unless today is among the days and no banking item has been seen today.
    // With a and b configured and no days at all, the result is a:b:banking. Names are escaped one
    // by one before they are joined, so the colon inside x:y becomes %3A and cannot be taken for a
    // separator.
    const std::vector<Case> cases{
        {"default, not a banking day", std::nullopt, {base::Value(std::int64_t(2))}, false, std::string(kDefaultGroups) + ":banking"},
        {"default, banking day", std::nullopt, {tuesday}, false, kDefaultGroups},
        {"banking already seen today", std::nullopt, {tuesday}, true, std::string(kDefaultGroups) + ":banking"},
        {"configured", zkwtest::textList({"a", "b"}), {tuesday}, false, "exclusionSet=a:b"},
        {"configured, not a banking day", zkwtest::textList({"a", "b"}), {}, false, "exclusionSet=a:b:banking"},
        {"configured empty", base::Value(base::Array{}), {tuesday}, false, "exclusionSet="},
        {"configured names are escaped", zkwtest::textList({"a&b=c", "d e", "x:y"}), {tuesday}, false, "exclusionSet=a%26b%3Dc:d%20e:x%3Ay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        base::Dictionary section;
        if (c.configured) section.set("FEED_V1_EXCLUSIONS", *c.configured);
        configure(std::nullopt, base::Dictionary{{"ZKWMacActivityFeedService", base::Value(section)}});
        base::UserDefaults::standard().setObject(base::Value(c.days), kDaysOfWeekToCheckForDTX);
        // The null value written for the other cases removes the date left by the third one, which
        // would otherwise add banking to the fourth.
        ASSERT_TRUE(shell->context->writeUserCompanyData(
            c.bankingSeenToday ? base::Value(base::Clock::now()) : base::Value(), "LatestBankingActivityDate"));
        EXPECT_EQ(feed->getExclusionFilters(), c.expected);
    }
}

TEST_F(ZKWMacActivityFeedServiceTest, RecordsAreMadeOfEachElement) {
    // The four elements cover a text date with an offset, a number in milliseconds, a date under
    // dateTime instead of activityDate, and an object with no members.
    service.reply("GET", kFeedPath, json(R"([
        {"activityType": "Banking", "filterType": "ALERT", "activityDate": "2015-03-04T10:11:12.345-07:00",
         "activityId": "a1", "completed": true, "nlsDescription": "Tom &amp; Jerry"},
        {"activityType": "invoice", "activityDate": 1425463872000},
        {"dateTime": "2015-03-04T17:11:12Z"},
        {}
    ])"));
    auto recorder = call(feed);
    ASSERT_EQ(recorder->responses.size(), 1u);
    const auto* items = recorder->responses[0]->model().asArray();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 4u);
    auto item = [&](std::size_t i) { return (*items)[i].asObjectOf<VexoActivityItem>(); };
    const base::Date expected(1425489072);  // 2015-03-04T17:11:12Z
    EXPECT_EQ(item(0)->activityType(), "banking");
    EXPECT_EQ(item(0)->filterType(), "alert");
    // 10:11:12 at seven hours behind UTC is 17:11:12 UTC; the fraction .345 is not kept.
    EXPECT_EQ(item(0)->activityDate(), expected);
    EXPECT_TRUE(item(0)->isCompleted());
    EXPECT_FALSE(item(0)->isAttention());
    EXPECT_EQ(item(0)->nlsDescription(), base::Value("Tom & Jerry"));
    EXPECT_EQ(item(1)->activityDate(), base::Date(1425463872));
    EXPECT_EQ(item(1)->filterType(), "");
    EXPECT_EQ(item(2)->activityDate(), expected);
    // An element without a date takes the current time. The exact comparison works because the
    // virtual clock stands still between the call and this line.
    EXPECT_EQ(item(3)->activityDate(), base::Clock::now());

    // Archived and read back.
    auto archive = base::Archiver::archivedData((*items)[0]);
    ASSERT_TRUE(archive);
    auto back = base::Unarchiver::unarchivedObjectOfClass<VexoActivityItem>(*archive);
    ASSERT_TRUE(back && *back);
    EXPECT_EQ((*back)->activityType(), "banking");
    EXPECT_EQ((*back)->activityDate(), expected);
    EXPECT_EQ((*back)->properties(), item(0)->properties());
}

TEST_F(ZKWMacActivityFeedServiceTest, AWrongShapeFailsTheWholeAnswer) {
    // A dictionary in place of the list, a number among the objects, and a type that is not text.
    // One bad element is enough to lose the good ones beside it.
    for (const char* body : {R"({"a": 1})", R"([{"activityType": "x"}, 3])", R"([{"activityType": 7}])"}) {
        SCOPED_TRACE(body);
        service.reply("GET", kFeedPath, json(body));
        auto recorder = call(feed);
        ASSERT_EQ(recorder->errors.size(), 1u);
        EXPECT_EQ(recorder->errors[0].code(), -1001);
    }
}

TEST_F(ZKWMacActivityFeedServiceTest, MockCallWithoutResourceMakesOneRecordOfTheMessage) {
    auto recorder = std::make_shared<Recorder>();
    feed->callMockService(recorder);
    ASSERT_EQ(recorder->responses.size(), 1u) << "answered before the call returns";
    EXPECT_TRUE(recorder->responses[0]->isFromMockService());
    ASSERT_EQ(recorder->responses[0]->model().asArray()->size(), 1u);
    // A mock answer is delivered but not written to the cache.
    EXPECT_FALSE(feed->loadCachedServiceResponse());
}

}  // namespace
}  // namespace vexotest
