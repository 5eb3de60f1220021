/*
 * Checks that the report lists pending, undeleted estimates by ascending date with their customers
 * filled in, for both values of the suite's table parameter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreZK/reports/ClassicReportTestSupport.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEstimate.h"
#include "reports/ZKPActionableEstimatesReport.h"

namespace {

using Strings = std::vector<std::string>;

class ZKPActionableEstimatesReportTest : public reporttest::ClassicReportTest {};

TEST_P(ZKPActionableEstimatesReportTest, ThePendingEstimatesOldestFirstWithTheirCustomers) {
    customer({"a", "Acme"});
    // The later estimate is inserted first, so insertion order cannot pass for date order.
    estimate("late", "a", day(-1), "Pending", "30");
    estimate("early", "a", day(-5), "Pending", "12.5");
    // This one and the next are older than both expected estimates; if status or the deleted flag
    // were ignored, they would head the list.
    estimate("accepted", "a", day(-6), "Accepted", "1");
    estimate("deleted", "a", day(-7), "Pending", "1", 1);
    ZKPActionableEstimatesReport report(false);
    report.pendingEstimates();
    ASSERT_EQ(idsOf(report.listOfActionableEstimates()), (Strings{"early", "late"}));
    const auto& estimate = *report.listOfActionableEstimates().front();
    EXPECT_EQ(estimate.estimateNumber(), "Eearly");
    EXPECT_EQ(estimate.status(), "Pending");
    EXPECT_EQ(estimate.totalAmount(), dec("12.5"));
    EXPECT_EQ(estimate.txnDate(), day(-5));
    EXPECT_EQ(estimate.dueDate(), std::nullopt);
    EXPECT_EQ(estimate.customer()->name(), "Acme");
}

INSTANTIATE_TEST_SUITE_P(Tables, ZKPActionableEstimatesReportTest, ::testing::Bool(), reporttest::tables);

}  // namespace
