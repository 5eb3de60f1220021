#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/reports/ClassicReportTestSupport.h"
#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "Stalwick/utilities/LogCapture.h"
#include "model/accounting/ZKPCustomer.h"
#include "reports/ZKPRecentCustomersAndTxnReport.h"

namespace {

using Strings = std::vector<std::string>;
using reporttest::kNow;

class ZKPRecentCustomersAndTxnReportTest : public reporttest::ClassicReportTest {};

TEST_P(ZKPRecentCustomersAndTxnReportTest, ChangedAndActiveCustomersMergeNewestFirstOnceEach) {
    customer({"inactive", "Inactive", nullptr, 0, kNow - 10});
    customer({"r1", "Recent", nullptr, 1, kNow - 100});
    customer({"both", "Both", nullptr, 1, kNow - 200});
    customer({"act", "Active", nullptr, 1, kNow - 86400 * 40});
    customer({"old", "Old", nullptr, 1, kNow - 86400 * 40});
    customer({"gone", "Gone", nullptr, 1, kNow - 5, 1});
    invoice({"1", "both", day(-1), std::nullopt, "1", "0", 0, nullptr, kNow - 200});
    invoice(
        {"2", "act", day(-1), std::nullopt, "1", "0", 0, nullptr, kNow - 86400 * 35});  // before the cut-off
    receipt("r", "act", "1", day(-1), 0, kNow - 50);
    invoice({"3", "old", day(-1), std::nullopt, "1", "0", 1, nullptr, kNow - 20});  // deleted
    Strings expected{"act", "r1", "both"};
    if (v3()) {
        customer({"p", "Purchaser"});
        customer({"att", "Attached"});
        run("INSERT INTO purchase_table_v3 (id, lastUpdateTime, deleted) VALUES ('pu', ?, 0)",
            {base::Value(kNow - 30)});
        run("INSERT INTO purchase_lineitemtable_v3 (transactionId, lineNumber, customerId) VALUES ('pu', 1, "
            "'p')",
            {});
        run("INSERT INTO attachable_table_v3 (id, lastUpdateTime) VALUES ('at', ?)",
            {base::Value(kNow - 300)});
        run("INSERT INTO attachable_association_table_v3 (attachableId, linkedEntityId, linkedEntityType) "
            "VALUES ('at', 'att', 'Customer'), ('at', 'old', 'Vendor')",
            {});
        expected = {"p", "act", "r1", "both", "att"};
    }

    ZKPRecentCustomersAndTxnReport report(false);
    EXPECT_EQ(report.recentDaysPast(), 30);
    report.generate();
    EXPECT_EQ(idsOf(report.recentCustomers()), (Strings{"inactive", "r1", "both"}));
    EXPECT_EQ(idsOf(report.allCustomersWithRecentActivity()), expected);
    EXPECT_EQ(report.txnTimestampMap().at("act"), base::Date(kNow - 50));
    EXPECT_EQ(report.txnTimestampMap().at("both"), base::Date(kNow - 200));
    EXPECT_FALSE(report.txnTimestampMap().contains("old"));
    // The inactive customer keeps its time in the map only.
    EXPECT_EQ(report.customerTimestampMap().size(), expected.size() + 1);
    EXPECT_EQ(report.customerTimestampMap().at("inactive"), base::Date(kNow - 10));
    EXPECT_EQ(report.customerTimestampMap().at("both"), base::Date(kNow - 200));

    // The window starts at a local start of day (change times are moments).
    report.setRecentDaysPast(1);
    EXPECT_EQ(report.getDateConditional(),
              "lastUpdateTime >= " + ZKPReport::secondsText(dateFromPastDays(base::Date(kNow), 1)));
    report.generate();
    EXPECT_EQ(idsOf(report.recentCustomers()), (Strings{"inactive", "r1", "both"}));
    EXPECT_EQ(report.txnTimestampMap().at("act"), base::Date(kNow - 50));
}

TEST_P(ZKPRecentCustomersAndTxnReportTest, AnActivityCustomerWithoutActivityTimeEndsTheMergeWithItsLogLine) {
    if (!v3()) GTEST_SKIP() << "the older tables list only activity customers with a time";
    customer({"r1", "Recent", nullptr, 1, kNow - 100});
    invoice({"1", "act", day(-1), std::nullopt, "1", "0", 0, nullptr, kNow - 50});
    ZKPRecentCustomersAndTxnReport report(false);
    report.generate();
    ASSERT_EQ(idsOf(report.allCustomersWithRecentActivity()), (Strings{"r1"}));
    const auto merged = report.allCustomersWithRecentActivity().front();

    // A provider that answers the activity id with a customer of another id.
    auto installed = accountingtest::FakeFinancialDataProvider::install();
    auto recent = std::make_shared<ZKPCustomer>();
    recent->setExternalId(std::string("r1"));
    recent->setLastUpdateTime(base::Date(kNow - 100));
    auto elsewhere = std::make_shared<ZKPCustomer>();
    elsewhere->setExternalId(std::string("elsewhere"));
    installed->customersById = {{"r1", recent}, {"act", elsewhere}};
    zktest::LogCapture log;
    report.generate();
    EXPECT_NE(log.text().find(std::string(ZKPRecentCustomersAndTxnReport::kMissingActivityDateMessage)),
              std::string::npos);
    EXPECT_EQ(report.recentCustomers().front(), recent);
    EXPECT_EQ(idsOf(report.customersWithRecentTxnActivity()), (Strings{"elsewhere"}));
    EXPECT_TRUE(report.txnTimestampMap().empty());
    ASSERT_EQ(report.allCustomersWithRecentActivity().size(), 1u);
    EXPECT_EQ(report.allCustomersWithRecentActivity().front(), merged);
}

INSTANTIATE_TEST_SUITE_P(Tables, ZKPRecentCustomersAndTxnReportTest, ::testing::Bool(), reporttest::tables);

}  // namespace
