#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreZK/reports/ClassicReportTestSupport.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPInvoice.h"
#include "reports/ZKPInvoicesByDateReport.h"

namespace {

using Strings = std::vector<std::string>;
using Balances = ZKPInvoicesByDateReport::Balances;

class ZKPInvoicesByDateReportTest : public reporttest::ClassicReportTest {};

TEST_P(ZKPInvoicesByDateReportTest, InvoicesFromTheFirstDayToBeforeTheEndDaySortIntoOpenOverdueAndPaid) {
    customer({"a", "A", nullptr, 1, reporttest::kNow, 0, "int-a"});
    customer({"b", "B"});
    for (const char* zone : {"UTC", "Pacific/Kiritimati", "Etc/GMT+12"}) {
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(zone));
        const base::Date end = day(0);
        run(v3() ? "DELETE FROM invoice_table_v3" : "DELETE FROM invoice_table", {});
        invoice({"open", "a", day(-10), day(1), "10", "4"});
        invoice({"second", "a", day(-9), base::Date(end.timeIntervalSince1970() + 1), "10", "1"});
        invoice({"atEnd", "b", day(-8), end, "10", "2"});
        invoice({"noDue", "a", day(-7), std::nullopt, "10", "8"});
        invoice({"paid", "b", day(-6), day(-6), "7.5", "0"});
        invoice({"credit", "a", day(-5), day(1), "3", "-3"});
        invoice({"endDay", "a", day(0), day(5), "100", "100"});
        invoice({"before", "a", day(-11), day(5), "100", "100"});
        invoice({"deleted", "a", day(-3), day(5), "100", "100", 1});

        ZKPInvoicesByDateReport report(false);
        report.generateReportBetweenDates(day(-10), end);
        EXPECT_EQ(idsOf(report.listOfAllInvoices()),
                  (Strings{"open", "second", "atEnd", "noDue", "paid", "credit"}))
            << zone;
        EXPECT_EQ(idsOf(report.listOfOpenInvoices()), (Strings{"open", "second"})) << zone;
        EXPECT_EQ(idsOf(report.listOfOverdueInvoices()), (Strings{"atEnd", "noDue"})) << zone;
        EXPECT_EQ(idsOf(report.listOfPaidInvoices()), (Strings{"paid"})) << zone;
        EXPECT_EQ(report.totalBalanceForAllInvoices(), dec("50.5"));
        EXPECT_EQ(report.totalBalanceForOpenInvoices(), dec("5"));
        EXPECT_EQ(report.totalBalanceForOverdueInvoices(), dec("10"));
        EXPECT_EQ(report.totalBalanceForPaidInvoices(), dec("7.5"));
        // Keyed by the customer's internal id.
        const std::string a = v3() ? "a" : "int-a";
        EXPECT_EQ(report.customerBalanceDictForAllInvoices(), (Balances{{a, dec("33")}, {"b", dec("17.5")}}));
        EXPECT_EQ(report.customerBalanceDictForOpenInvoices(), (Balances{{a, dec("5")}}));
        EXPECT_EQ(report.customerBalanceDictForOverdueInvoices(), (Balances{{a, dec("8")}, {"b", dec("2")}}));
        EXPECT_EQ(report.customerBalanceDictForPaidInvoices(), (Balances{{"b", dec("7.5")}}));
    }
}

TEST_P(ZKPInvoicesByDateReportTest, ARunReplacesThePreviousResults) {
    customer({"a", "A"});
    invoice({"1", "a", day(-3), day(1), "10", "4"});
    ZKPInvoicesByDateReport report(false);
    report.generateReportBetweenDates(day(-5), day(0));
    ASSERT_EQ(report.listOfOpenInvoices().size(), 1u);
    report.generateReportBetweenDates(day(-30), day(-20));
    EXPECT_TRUE(report.listOfAllInvoices().empty());
    EXPECT_TRUE(report.listOfOpenInvoices().empty());
    EXPECT_TRUE(report.customerBalanceDictForOpenInvoices().empty());
    EXPECT_EQ(report.totalBalanceForOpenInvoices(), base::Decimal());
    EXPECT_EQ(report.totalBalanceForAllInvoices(), base::Decimal());
}

INSTANTIATE_TEST_SUITE_P(Tables, ZKPInvoicesByDateReportTest, ::testing::Bool(), reporttest::tables);

}  // namespace
