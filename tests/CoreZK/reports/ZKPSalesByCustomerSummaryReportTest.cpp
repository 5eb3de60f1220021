/*
 * Tests the sales totals per customer, which add up invoices and sales receipts, both directly and
 * with the sales of all jobs below a customer. Each test writes rows through the fixture,
 * generates a report and compares its maps and grand total. A report reads the tables only when
 * generated, so a changed filter or row shows after the next generate call. The suite runs for
 * both values of its parameter, and the last test skips the V3 tables.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "CoreZK/reports/ClassicReportTestSupport.h"
#include "model/accounting/ZKPCustomer.h"
#include "reports/ZKPSalesByCustomerSummaryReport.h"

namespace {

using Totals = std::map<std::string, base::Decimal>;

class ZKPSalesByCustomerSummaryReportTest : public reporttest::ClassicReportTest {
protected:
    // Copies the totals into an ordered map, so that they can be compared with a literal and a
    // failure prints them by id.
    static Totals sorted(const ZKPSalesByCustomerSummaryReport::Totals& totals) {
        Totals out;
        for (const auto& [id, amount] : totals) out[id] = amount;
        return out;
    }
};

TEST_P(ZKPSalesByCustomerSummaryReportTest,
       SalesRollUpThroughJobsAndSalesWithoutCustomerStandOnceUnderEmpty) {
    customer({"top", "Top"});
    customer({"job", "Top:Job", "top"});
    customer({"sub", "Top:Job:Sub", "job"});
    customer({"c2", "Other"});
    invoice({"1", "sub", day(-3), day(10), "100.10"});
    invoice({"2", "job", day(-3), day(10), "10"});
    invoice({"3", "top", day(-3), day(10), "1", "0", std::nullopt});  // deleted NULL counts
    invoice({"4", "top", day(-3), day(10), "1000", "0", 1});          // deleted
    invoice({"5", "c2", day(-3), day(10), "5"});
    receipt("r1", nullptr, "7.25", day(-2));
    receipt("r2", "sub", "0.90", day(-2));
    // The last argument marks the receipt as deleted, so its 500 must not reach the 5 of c2.
    receipt("r3", "c2", "500", day(-2), 1);

    ZKPSalesByCustomerSummaryReport report(false);
    report.generate();
    // Direct sales only: sub has 100.10 from its invoice and 0.90 from its receipt, which makes
    // 101. The receipt without a customer is kept under the empty id.
    EXPECT_EQ(sorted(report.totalSalesMap()), (Totals{{"", dec("7.25")},
                                                      {"c2", dec("5")},
                                                      {"job", dec("10")},
                                                      {"sub", dec("101")},
                                                      {"top", dec("1")}}));
    // Each level adds what lies below it: job has 10 + 101 = 111 and top has 1 + 111 = 112. The
    // empty id has no parent and keeps its 7.25.
    EXPECT_EQ(sorted(report.totalSalesWithJobsMap()), (Totals{{"", dec("7.25")},
                                                              {"c2", dec("5")},
                                                              {"job", dec("111")},
                                                              {"sub", dec("101")},
                                                              {"top", dec("112")}}));
    // The grand total adds the direct sales: 7.25 + 5 + 10 + 101 + 1 = 124.25. Adding the totals
    // with jobs would count the sales of sub three times.
    EXPECT_EQ(report.getGrandTotal(), dec("124.25"));
    EXPECT_EQ(report.salesForCustomerWithId(std::string("")), dec("7.25"));
    EXPECT_EQ(report.salesForCustomerWithJobsWithId(std::string("")), dec("7.25"));

    // Getters look customers up by their external id; absent ones read zero.
    auto top = std::make_shared<ZKPCustomer>();
    top->setExternalId(std::string("top"));
    EXPECT_EQ(report.salesForCustomer(top), dec("1"));
    EXPECT_EQ(report.salesForCustomerWithJobs(top), dec("112"));
    EXPECT_EQ(report.salesForCustomerWithJobs(nullptr), base::Decimal());
    EXPECT_EQ(report.salesForCustomerWithId(std::nullopt), base::Decimal());
    EXPECT_EQ(report.salesForCustomerWithJobsWithId(std::string("nobody")), base::Decimal());
}

TEST_P(ZKPSalesByCustomerSummaryReportTest, SumsAreExactDecimals) {
    // Summed as doubles and read back as text, the total keeps 15 digits: 10000000000000.0.
    customer({"c", "C"});
    invoice({"1", "c", day(-3), day(10), "5000000000000.01"});
    receipt("r", "c", "5000000000000.02", day(-2));
    ZKPSalesByCustomerSummaryReport report(false);
    report.generate();
    // The exact sum has 16 significant digits, one more than such a text would keep. It is
    // compared as text so that a lost last digit shows.
    EXPECT_EQ(report.salesForCustomerWithId(std::string("c")).toString(), "10000000000000.03");
    EXPECT_EQ(report.getGrandTotal().toString(), "10000000000000.03");
}

TEST_P(ZKPSalesByCustomerSummaryReportTest, TheDateFilterBoundsBothSourcesInclusively) {
    customer({"c", "C"});
    invoice({"1", "c", day(-10), std::nullopt, "1"});
    invoice({"2", "c", day(-5), std::nullopt, "2"});
    receipt("r", "c", "4", day(0));
    receipt("late", "c", "8", day(1));
    ZKPSalesByCustomerSummaryReport report(false);
    report.setDateFilter(std::make_shared<ZKPReportDateFilter>(day(-5), day(0)));
    report.generate();
    // Invoice 2 lies on the lower bound and receipt r on the upper one, and both count: 2 + 4 = 6.
    // Invoice 1 is too early and the receipt named late is a day too late.
    EXPECT_EQ(sorted(report.totalSalesMap()), (Totals{{"c", dec("6")}}));
    report.setDateFilter(std::make_shared<ZKPReportDateFilter>(std::nullopt, day(-5)));
    report.generate();
    // With only an upper bound, invoices 1 and 2 give 1 + 2 = 3 and both receipts fall outside.
    EXPECT_EQ(sorted(report.totalSalesMap()), (Totals{{"c", dec("3")}}));
    // Each generation replaces the previous results.
    ASSERT_TRUE(
        manager->executeSQLUpdate(v3() ? "DELETE FROM invoice_table_v3" : "DELETE FROM invoice_table"));
    // The filter up to day -5 still applies, so with the invoices gone neither receipt is left to
    // count. Any total still present would come from the previous run.
    report.generate();
    EXPECT_TRUE(report.totalSalesMap().empty());
    EXPECT_TRUE(report.totalSalesWithJobsMap().empty());
    EXPECT_EQ(report.getGrandTotal(), base::Decimal());
}

TEST_P(ZKPSalesByCustomerSummaryReportTest, ACycleInTheJobLinksEndsTheRollUp) {
    customer({"a", "A", "b"});
    customer({"b", "B", "a"});
    invoice({"1", "a", day(-1), std::nullopt, "1"});
    invoice({"2", "b", day(-1), std::nullopt, "2"});
    ZKPSalesByCustomerSummaryReport report(false);
    report.generate();
    // Each customer is an ancestor of the other, so each gets 1 + 2 = 3. Its own sales are not
    // added again when the walk comes back to it.
    EXPECT_EQ(sorted(report.totalSalesWithJobsMap()), (Totals{{"a", dec("3")}, {"b", dec("3")}}));
    if (!v3()) {
        // The older provider links the two cached jobs to each other as parents: unlinked here so that they
        // can go.
        for (const char* id : {"a", "b"}) {
            if (auto job =
                    ZKPFinancialDataProvider::_sharedInstance()->getCustomerDetailById(std::string(id)))
                job->setParent(nullptr);
        }
    }
}

TEST_P(ZKPSalesByCustomerSummaryReportTest, OlderTablesCountACustomerFoundUnderBothItsIdsOnce) {
    if (v3()) GTEST_SKIP() << "the V3 tables key a customer by one id";
    // This customer has the external id c7 and the internal id int-7, and the two sales below name
    // one of them each.
    customer({"c7", "Seven", nullptr, 1, reporttest::kNow, 0, "int-7"});
    invoice({"1", "c7", day(-1), std::nullopt, "100"});
    receipt("r", "int-7", "50", day(-1));
    ZKPSalesByCustomerSummaryReport report(false);
    report.generate();
    // The direct map keeps the ids as the sales rows hold them, so one customer has two entries
    // here.
    EXPECT_EQ(sorted(report.totalSalesMap()), (Totals{{"c7", dec("100")}, {"int-7", dec("50")}}));
    // With jobs, both ids lead to the same customer: 100 + 50 = 150 under the external id, with no
    // second entry for int-7.
    EXPECT_EQ(sorted(report.totalSalesWithJobsMap()), (Totals{{"c7", dec("150")}}));
}

INSTANTIATE_TEST_SUITE_P(Tables, ZKPSalesByCustomerSummaryReportTest, ::testing::Bool(), reporttest::tables);

}  // namespace
