#include "sidelook/activity/FeedItemUtil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

struct Case {
    std::optional<std::string> type;
    std::string id;
    std::optional<std::string> extra;
    std::optional<std::string> route;
};

TEST(FeedItemUtilTest, RoutesOfTheTable) {
    const Case cases[] = {
        {"Invoice", "12", "&scrollTo=activityfeed", "invoice?txnId=12&scrollTo=activityfeed"},
        {"4", "12", "", "invoice?txnId=12"},
        {"28", "7", "", "legacy?page=viewtxn&transactiontype=28&transactionid=7"},
        {"45", "8", "", "legacy?page=viewtxn&transactiontype=45&transactionid=8"},
        {"register", "5", "a=1", "register?a=1"},
        {"customercenter", "5", "&x=1", "customers"},
        {"CustomerCenter", "", std::nullopt, "customers"},
        {"vendorcenter", "9", "&x=1", "vendors"},
        {"reconcile", "5", "account=3", "reconcile?account=3"},
        {"reconcile_account", "5", "account=3", "reconcile"},
        {"9", "5", "", "bill?txnId=5"},
        {"paycheck", "3", "", "addon/payroll/viewpaycheck?txnId=3"},
        {"Bill Payment (Check)", "2", "", "billpayment?txnId=2"},
        {"15", "2", "", "billpayment?txnId=2"},
        {"memorizedtemplate", "6", "&a=b", "recurring?6&a=b"},
        {"timetracking", "6", "", "timeactivity?t=s&id=6"},
        {"homepage", "6", "&a=b", "homepage"},
        {"namedetail", "41", std::nullopt, "namedetail?nameId=41"},
        {"invoice", "12", std::nullopt, "invoice?txnId=12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FeedItemUtil::getDeepLink(c.type, c.id, c.extra), c.route) << c.type.value_or("(nil)");
    }
}

TEST(FeedItemUtilTest, MissingAndUnknownTypesGiveNoRoute) {
    EXPECT_EQ(FeedItemUtil::getDeepLink(std::nullopt, "1", ""), std::nullopt);
    EXPECT_EQ(FeedItemUtil::getDeepLink("Bill Payment(Check)", "1", ""), std::nullopt);
    EXPECT_EQ(FeedItemUtil::getDeepLink("0", "1", ""), std::nullopt);
    EXPECT_EQ(FeedItemUtil::getDeepLink("", "1", ""), std::nullopt);
}

TEST(FeedItemUtilTest, FeedRoutesMustBeRelativeRoutesOfTheApplication) {
    const std::pair<std::string_view, bool> cases[] = {
        {"invoice?txnId=12&scrollTo=activityfeed", true},
        {"legacy?page=viewtxn&transactiontype=28&transactionid=7", true},
        {"addon/payroll/viewpaycheck?txnId=3", true},
        {"customers", true},
        {"homepage#top", true},
        {"banking", true},
        {"salestax?x=1", true},
        {"https://example.org/x", false},
        {"HTTPS://example.org/invoice", false},
        {"javascript:alert(1)", false},
        {"//example.org/invoice", false},
        {"invoice?next=//example.org", false},
        {"invoice/../../x", false},
        {"invoicex?txnId=1", false},
        {"/invoice?txnId=1", false},
        {"unknownpage", false},
        {"", false},
    };
    for (const auto& [candidate, kept] : cases) {
        const auto route = FeedItemUtil::feedRoute(candidate);
        EXPECT_EQ(route.has_value(), kept) << candidate;
        if (route) {
            EXPECT_EQ(*route, candidate);
        }
    }
}

TEST(FeedItemUtilTest, OnlyHttpsAddressesAreOpenable) {
    EXPECT_TRUE(FeedItemUtil::isOpenableFeedAddress("https://example.org/help"));
    EXPECT_TRUE(FeedItemUtil::isOpenableFeedAddress("HTTPS://example.org"));
    for (const auto* address : {"http://example.org", "ftp://example.org/f", "file:///etc/passwd", "https:///x",
                                "javascript:alert(1)", "invoice?txnId=1", ""}) {
        EXPECT_FALSE(FeedItemUtil::isOpenableFeedAddress(address)) << address;
    }
}

}  // namespace
