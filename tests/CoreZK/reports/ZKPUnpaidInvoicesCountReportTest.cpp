/*
 * Tests the counts of unpaid invoices per customer, split into upcoming and overdue by due date,
 * and the overdue counts that include jobs. Each test writes V3 rows, generates a report and
 * compares its maps. A customer with nothing to count has no map entry, and the getters then
 * return 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreZK/reports/ClassicReportTestSupport.h"
#include "model/accounting/ZKPCustomer.h"
#include "reports/ZKPUnpaidInvoicesCountReport.h"

namespace {

using Counts = ZKPUnpaidInvoicesCountReport::Counts;

class ZKPUnpaidInvoicesCountReportTest : public reporttest::ClassicReportTest {};

// The counts read the V3 invoices whatever the flag says.
TEST_P(ZKPUnpaidInvoicesCountReportTest, DueTodayIsUpcomingAndDueYesterdayOverdueInEveryZone) {
    customer({"c", "C"}, true);
    // The zones reach from UTC+14 to UTC-12, since the sign in Etc names is reversed. The rows are
    // written anew after each change of zone.
    for (const char* zone : {"UTC", "Pacific/Kiritimati", "Etc/GMT+12"}) {
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(zone));
        run("DELETE FROM invoice_table_v3", {});
        invoice({"today", "c", day(-5), day(0), "10", "10"}, true);
        invoice({"later", "c", day(-5), day(3), "10", "10"}, true);
        invoice({"yesterday", "c", day(-5), day(-1), "10", "10"}, true);
        invoice({"paid", "c", day(-5), day(-1), "10", "0"}, true);
        invoice({"gone", "c", day(-5), day(-1), "10", "10", 1}, true);
        ZKPUnpaidInvoicesCountReport report(false);
        report.generate();
        // The invoices due today and later make 2 upcoming, and yesterday's makes 1 overdue. The
        // one with a zero balance and the deleted one count nowhere.
        EXPECT_EQ(report.numUpcomingInvoicesMap(), (Counts{{"c", 2}})) << zone;
        EXPECT_EQ(report.numOverdueInvoicesMap(), (Counts{{"c", 1}})) << zone;
    }
}

TEST_P(ZKPUnpaidInvoicesCountReportTest, InvoicesWithoutDueDateAddToTheUpcomingCount) {
    customer({"c", "C"}, true);
    invoice({"1", "c", day(-5), std::nullopt, "10", "10"}, true);
    invoice({"2", "c", day(-5), std::nullopt, "10", "10"}, true);
    invoice({"3", "c", day(-5), day(4), "10", "10"}, true);
    ZKPUnpaidInvoicesCountReport report(false);
    report.generate();
    // Two invoices without a due date and one due in four days make 3, so neither group may
    // replace the other's count.
    EXPECT_EQ(report.numUpcomingInvoicesMap(), (Counts{{"c", 3}}));
    EXPECT_TRUE(report.numOverdueInvoicesMap().empty());
}

TEST_P(ZKPUnpaidInvoicesCountReportTest, OverdueCountsRollUpToEveryAncestorAndACycleEnds) {
    customer({"top", "Top"}, true);
    customer({"job", "Top:Job", "top"}, true);
    customer({"sub", "Top:Job:Sub", "job"}, true);
    customer({"a", "A", "b"}, true);
    customer({"b", "B", "a"}, true);
    invoice({"1", "sub", day(-9), day(-2), "1", "1"}, true);
    invoice({"2", "sub", day(-9), day(-3), "1", "1"}, true);
    invoice({"3", "job", day(-9), day(-2), "1", "1"}, true);
    invoice({"4", "a", day(-9), day(-2), "1", "1"}, true);
    invoice({"5", "top", day(-9), day(2), "1", "1"}, true);
    ZKPUnpaidInvoicesCountReport report(false);
    report.generate();
    EXPECT_EQ(report.numOverdueInvoicesMap(), (Counts{{"sub", 2}, {"job", 1}, {"a", 1}}));
    // The 2 of sub are added to the 1 of job, which gives 3, and top gets the same 3 without an
    // overdue invoice of its own. In the cycle, the one invoice of a counts once for a and once
    // for b.
    EXPECT_EQ(report.numOverdueInvoicesWithJobsMap(),
              (Counts{{"sub", 2}, {"job", 3}, {"top", 3}, {"a", 1}, {"b", 1}}));

    auto top = std::make_shared<ZKPCustomer>();
    top->setExternalId(std::string("top"));
    EXPECT_EQ(report.numOverdueInvoicesForCustomerWithJobs(top), 3);
    EXPECT_EQ(report.numOverdueInvoicesForCustomer(top), 0);
    EXPECT_EQ(report.numUpcomingInvoicesForCustomer(top), 1);
    // A customer without an external id cannot match an entry and reads 0, as a null customer does
    // below.
    EXPECT_EQ(report.numUpcomingInvoicesForCustomer(std::make_shared<ZKPCustomer>()), 0);
    EXPECT_EQ(report.numOverdueInvoicesForCustomerWithJobs(nullptr), 0);
}

INSTANTIATE_TEST_SUITE_P(Tables, ZKPUnpaidInvoicesCountReportTest, ::testing::Bool(), reporttest::tables);

}  // namespace
