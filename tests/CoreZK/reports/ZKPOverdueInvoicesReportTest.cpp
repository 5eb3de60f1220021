#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/reports/ClassicReportTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "model/accounting/ZKPCustomer.h"
#include "reports/ZKPOverdueInvoicesReport.h"

namespace {

using Strings = std::vector<std::string>;

class ZKPOverdueInvoicesReportTest : public reporttest::ClassicReportTest {};

TEST_P(ZKPOverdueInvoicesReportTest, TotalsTheMostOverdueInvoiceAndTheCustomersMostDaysFirst) {
    customer({"a", "A"});
    customer({"b", "B"});
    customer({"c", "C"});
    for (const char* zone : {"UTC", "Pacific/Kiritimati"}) {
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(zone));
        run(v3() ? "DELETE FROM invoice_table_v3" : "DELETE FROM invoice_table", {});
        invoice({"1", "a", day(-30), day(-1), "9", "4.50"});
        invoice({"2", "a", day(-30), day(-7), "9", "2.25"});
        invoice({"3", "a", day(-30), day(0), "9", "100"});  // due today: not overdue
        invoice({"4", "b", day(-30), day(-20), "9", "1"});
        invoice({"5", "c", day(-30), day(-3), "9", "0"});      // paid
        invoice({"6", "c", day(-30), day(-3), "9", "5", 1});   // deleted
        invoice({"7", nullptr, day(-30), day(-3), "9", "3"});  // no customer: skipped
        ZKPOverdueInvoicesReport report(false);
        report.generate();
        EXPECT_EQ(report.totalOverdueDict(),
                  (ZKPOverdueInvoicesReport::Amounts{{"a", dec("6.75")}, {"b", dec("1")}}))
            << zone;
        EXPECT_EQ(report.mostOverdueAmountsDict(),
                  (ZKPOverdueInvoicesReport::Amounts{{"a", dec("2.25")}, {"b", dec("1")}}));
        EXPECT_EQ(report.daysOverdueDict(), (ZKPOverdueInvoicesReport::Days{{"a", 7}, {"b", 20}})) << zone;
        EXPECT_EQ(report.grandTotal(), dec("7.75"));
        EXPECT_EQ(idsOf(report.allOverdueCustomers()), (Strings{"b", "a"}));
        EXPECT_EQ(report.mostDaysOverdue(report.allOverdueCustomers().front()), 20);
        EXPECT_EQ(report.totalAmountOverdueForCustomer(report.allOverdueCustomers().back()), dec("6.75"));
        auto c = std::make_shared<ZKPCustomer>();
        c->setExternalId(std::string("c"));
        EXPECT_EQ(report.totalAmountOverdueForCustomer(c), std::nullopt);
        EXPECT_EQ(report.amountMostOverdueForCustomer(c), std::nullopt);
        EXPECT_EQ(report.mostDaysOverdue(c), 0);
    }
}

TEST_P(ZKPOverdueInvoicesReportTest, OverdueTotalsAreExactDecimals) {
    customer({"a", "A"});
    invoice({"1", "a", day(-30), day(-1), "9", "5000000000000.01"});
    invoice({"2", "a", day(-30), day(-2), "9", "5000000000000.02"});
    ZKPOverdueInvoicesReport report(false);
    report.generate();
    auto a = std::make_shared<ZKPCustomer>();
    a->setExternalId(std::string("a"));
    EXPECT_EQ(report.totalAmountOverdueForCustomer(a).value_or(base::Decimal()).toString(),
              "10000000000000.03");
}

// Eleven invoices of 9,999,999,999,999.99 total 109999999999999.89 in the customer's row and in the grand
// total; an invoice whose balance is no decimal number drops out with a log line.
TEST_P(ZKPOverdueInvoicesReportTest, ElevenLargeInvoicesTotalExactlyAndADamagedOneDropsOut) {
    customer({"a", "A"});
    customer({"b", "B"});
    const std::string ids[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    for (const auto& id : ids) invoice({id.c_str(), "a", day(-30), day(-2), "9999999999999.99", "9999999999999.99"});
    invoice({"12", "b", day(-30), day(-2), "5", "5"});
    invoice({"13", "b", day(-30), day(-9), "NaN", "NaN"});
    zktest::LogCapture log;
    ZKPOverdueInvoicesReport report(false);
    report.generate();
    EXPECT_EQ(report.totalOverdueDict(),
              (ZKPOverdueInvoicesReport::Amounts{{"a", dec("109999999999999.89")}, {"b", dec("5")}}));
    EXPECT_EQ(report.grandTotal(), dec("109999999999999.89") + dec("5"));
    EXPECT_EQ(report.daysOverdueDict(), (ZKPOverdueInvoicesReport::Days{{"a", 2}, {"b", 2}}));
    EXPECT_NE(log.text().find("Leaving out invoice_table"), std::string::npos) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Tables, ZKPOverdueInvoicesReportTest, ::testing::Bool(), reporttest::tables);

}  // namespace
